#pragma once
// The engine's physics: one PhysicsWorld fed by the collider, rigid body and character mover
// components and by each scene's level geometry, stepped at the engine's fixed step.
//
// Each physics step (after the components' OnFixedUpdate):
//   1. colliders follow their objects (placement, scale, layer, trigger flag, shape);
//      an object marked teleported jumps, any other move sweeps
//   2. character movers walk and fall
//   3. the world steps; dynamic bodies then move their objects
//   4. trigger enter / stay / exit go to the running components of both objects
// An overlap that ends because a collider is switched off, its object deactivated or
// destroyed, reports its exit at once, while both objects can still be read; a zone switched
// off lets go of everything inside it. Each transition is reported exactly once.
//
// Installed per engine by InstallPhysicsModules (platform/physics/PhysicsModules.h).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/geometry/LevelGeometry.h"
#include "platform/physics/PhysicsWorld.h"

namespace outpost {

class CapsuleMover;
class CharacterMover;
class Collider;
class Component;
class Engine;
class Entity;
class Rigidbody;
class Scene;

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;  // metres from the origin
  Collider* collider = nullptr;  // nullptr for level geometry
  Entity* entity = nullptr;      // the collider's object; nullptr for level geometry
  Rigidbody* rigidbody = nullptr;
  const GeometryObject* geometry = nullptr;  // the level geometry object hit
  std::string_view surface;  // the level geometry's impact kind; empty for a collider
};

struct QueryOptions {
  LayerMask layers = kAllLayers;
  bool hitTriggers = false;
  const Entity* ignore = nullptr;  // colliders on this object and the objects under it are passed over
  bool staticOnly = false;         // level geometry and static colliders only (QueryFilter::staticOnly)
};

class PhysicsSystem : public EngineSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static constexpr const char* kServiceName = "physics module";
  SystemId Id() const override { return SystemId::Physics; }

  PhysicsWorld& World() { return world_; }
  const PhysicsWorld& World() const { return world_; }

  void FixedStep(Engine& engine, float dt) override;
  void SceneLoading(Engine& engine, Scene& scene, std::vector<std::string>& errors) override;
  void SceneLoaded(Engine& engine, Scene& scene) override;
  void SceneUnloaded(Engine& engine, Scene& scene) override;

  // Queries. Unlimited rays reach kUnlimitedDistance.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const QueryOptions& options = {}) const;
  bool Linecast(Vec3 from, Vec3 to, RaycastHit& hit, const QueryOptions& options = {}) const;
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  const QueryOptions& options = {}) const;
  // Collider components overlapping the sphere, each once (level geometry is not listed).
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, const QueryOptions& options = {}) const;

  // The level geometry of the active scene, or nullptr.
  const LevelGeometry* Geometry() const;

  // Used by the components.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Refresh(Collider& collider);  // its shape changed
  void RefreshBodies(Entity& entity);  // a rigid body on `entity` came or went
  void ApplyBody(Rigidbody& body);     // its kinematic flag or mass changed
  bool MoveCharacter(CharacterMover& mover, Vec3 displacement);
  uint8_t LastMoveFlags(const CharacterMover& mover) const;
  void TeleportCharacter(CharacterMover& mover);
  bool SetCharacterHeight(CharacterMover& mover, float height);
  float CharacterHeight(const CharacterMover& mover) const;

 private:
  enum class Role { Static, Follower, Body, Mover };
  struct Record;
  struct Delivery;
  struct SceneGeometry;

  Record* RecordOf(const Collider& c);
  const Record* RecordOf(const Collider& c) const;
  Role RoleOf(Collider& c) const;
  BodyKind KindOf(const Record& r) const;
  ColliderDesc DescOf(Collider& c, const Record& r, std::string& error) const;
  void ApplyRole(Record& r, Role role);
  void SyncRecord(Record& r, float dt);
  void PlaceMoverObject(Record& r);
  Collider* ColliderOfUser(uint64_t user) const;
  const GeometryObject* GeometryOfUser(uint64_t user) const;
  bool FillHit(const PhysicsHit& in, RaycastHit& out) const;
  struct IgnoreContext {
    const PhysicsSystem* self = nullptr;
    const Entity* ignore = nullptr;
  };
  QueryFilter FilterOf(const QueryOptions& options, IgnoreContext& context) const;
  static bool SkipIgnored(uint64_t user, const void* context);
  // Takes the world's pending events and delivers them.
  void DeliverPending();
  void Deliver(std::vector<Delivery>& deliveries);

  Engine& engine_;
  PhysicsWorld world_;
  std::vector<std::unique_ptr<Record>> records_;
  std::vector<int> freeRecords_;
  std::unordered_map<const Scene*, std::unique_ptr<SceneGeometry>> scenes_;
  struct GeometryRef {
    const GeometryObject* object = nullptr;
  };
  std::vector<GeometryRef> geometryUsers_;
  std::vector<TriggerEvent> events_;  // scratch
  // Kept for their memory: the step's trigger deliveries, and the receiving object's
  // components while its handlers run (Scratch.h).
  std::vector<Delivery> deliveryShelf_;
  std::vector<std::shared_ptr<Component>> componentShelf_;
  int delivering_ = 0;
};

}  // namespace outpost
