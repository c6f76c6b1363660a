#pragma once
// The physics world: colliders (static, kinematic or dynamic; solid or trigger), layers,
// queries, rigid-body forces and trigger overlap tracking. Bullet does the work behind this
// interface; nothing of Bullet shows here.
//
// Colliders are named by ids with generations: a destroyed collider's id tests invalid, and
// a slot reused later gets a new generation. Each collider carries an opaque `user` value
// that comes back in hits and events.
//
// Triggers never call anyone: overlaps are measured after each Step, and the transitions
// (enter, stay, exit) wait in an event list that the caller takes with TakeEvents(). Exits
// caused by removing, disabling or changing a collider are added to that list at once.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/geometry/TriangleMesh.h"

namespace outpost {

struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no collider
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ColliderId&) const = default;
  auto operator<=>(const ColliderId&) const = default;
};

constexpr int kLayerCount = 32;
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }
// Queries with no length limit reach this far, in metres.
constexpr float kUnlimitedDistance = 10000.0f;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Hull, Mesh };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box, metres
  float radius = 0.5f;                 // sphere and capsule, metres
  float height = 2.0f;                 // capsule: full height, caps included, metres
  int axis = 1;                        // capsule: 0 along x, 1 along y, 2 along z
  Vec3 center{};                       // offset from the collider's origin, in its own space
  std::vector<Vec3> points;            // hull: the convex hull of these points
  std::shared_ptr<const TriangleMesh> mesh;  // mesh: static or kinematic colliders only

  static ShapeDesc Box(Vec3 halfExtents, Vec3 center = {});
  static ShapeDesc Sphere(float radius, Vec3 center = {});
  static ShapeDesc Capsule(float radius, float height, int axis = 1, Vec3 center = {});
};

// Static colliders stay where they are put (they may be moved, but push nothing); kinematic
// ones are moved by their owner and push dynamic bodies; dynamic ones are simulated.
enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

// How AddForce is read: a force (N) or acceleration (m/s²) over the next step, or an impulse
// (N·s) or velocity change (m/s) at once.
enum class ForceMode : uint8_t { Force, Impulse, VelocityChange, Acceleration };

struct ColliderDesc {
  ShapeDesc shape;
  Vec3 position{};
  Quat rotation{};
  BodyKind kind = BodyKind::Static;
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;
  // Level geometry sets this false: it blocks and is hit, but takes no part in trigger events.
  bool triggerEvents = true;
  // Dynamic bodies.
  float mass = 1.0f;             // kg
  float linearDamping = 0.0f;    // fraction of velocity lost per second
  float angularDamping = 0.05f;
  float friction = 0.5f;
  float restitution = 0.0f;
  bool useGravity = true;
  uint64_t user = 0;
};

struct QueryFilter {
  LayerMask layers = kAllLayers;
  bool hitTriggers = false;
  // Static colliders only (level geometry, fixed props): every moving shape (soldiers'
  // hit boxes, character capsules, simulated bodies) is passed over before any shape test.
  bool staticOnly = false;
  ColliderId ignore;  // typically the caster's own collider
  // Colliders for which this answers true are passed over (a shooter's own body parts).
  bool (*skip)(uint64_t user, const void* context) = nullptr;
  const void* skipContext = nullptr;
  // Sweeps only: skip surfaces the shape moves away from or along (normal · motion >= 0),
  // so a shape resting against a wall can slide off it.
  bool ignoreBackfacing = false;
};

struct PhysicsHit {
  ColliderId collider;
  uint64_t user = 0;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;  // metres from the query's origin along its direction
};

struct Penetration {
  ColliderId collider;
  Vec3 normal{};     // unit, pointing out of the other collider towards the tested shape
  float depth = 0;   // metres, > 0
};

struct TriggerEvent {
  enum Kind : uint8_t { Enter, Stay, Exit };
  Kind kind = Enter;
  ColliderId trigger;  // the trigger collider (when both are triggers, the lower id)
  ColliderId other;
  uint64_t triggerUser = 0;
  uint64_t otherUser = 0;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Colliders. Create returns an invalid id (and says why in `error`) for a shape that
  // cannot be built: sizes not above zero, values not finite, a mesh with no triangles.
  ColliderId Create(const ColliderDesc& desc, std::string* error = nullptr);
  void Destroy(ColliderId id);
  bool IsValid(ColliderId id) const;
  size_t ColliderCount() const;
  // With no collider left, starts the simulation anew (the layer rules, query masks and gravity
  // stay): what Bullet keeps between bodies (broadphase, pair cache, slot order) then never
  // carries one level's history into the next, so a level plays the same however it was
  // reached (a replay starts it fresh). Does nothing while any collider lives.
  void RestartIfEmpty();

  void SetEnabled(ColliderId id, bool enabled);
  bool IsEnabled(ColliderId id) const;
  void SetTrigger(ColliderId id, bool isTrigger);
  bool IsTrigger(ColliderId id) const;
  void SetLayer(ColliderId id, int layer);
  int Layer(ColliderId id) const;
  bool SetShape(ColliderId id, const ShapeDesc& shape, std::string* error = nullptr);
  uint64_t User(ColliderId id) const;

  // Placement. A kinematic collider moved with SetTransform sweeps there in the next step
  // (pushing dynamic bodies on its way); Teleport jumps with no push. A dynamic body keeps
  // its velocity either way.
  void SetTransform(ColliderId id, Vec3 position, Quat rotation);
  void Teleport(ColliderId id, Vec3 position, Quat rotation);
  Vec3 Position(ColliderId id) const;
  Quat Rotation(ColliderId id) const;

  // Rigid bodies. Switching to kinematic keeps the body where it is and stops it; switching
  // to dynamic starts it at rest from where it is.
  void SetKind(ColliderId id, BodyKind kind);
  BodyKind Kind(ColliderId id) const;
  void SetMass(ColliderId id, float mass);
  void SetUseGravity(ColliderId id, bool use);
  void SetDamping(ColliderId id, float linear, float angular);
  Vec3 LinearVelocity(ColliderId id) const;
  Vec3 AngularVelocity(ColliderId id) const;  // radians per second
  void SetLinearVelocity(ColliderId id, Vec3 v);
  void SetAngularVelocity(ColliderId id, Vec3 w);
  void AddForce(ColliderId id, Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(ColliderId id, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from `center`: `force` scaled by 1 - distance / radius (nothing beyond the
  // radius; no fall-off when radius is 0), where distance runs from the centre to the
  // body's centre of mass. The push points from the centre lowered by `upwardsModifier`
  // metres, so a positive modifier lifts what it throws.
  void AddExplosionForce(ColliderId id, float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  bool IsSleeping(ColliderId id) const;
  void WakeUp(ColliderId id);

  void SetGravity(Vec3 g);
  Vec3 Gravity() const;

  // Layers. Two colliders touch (or overlap as trigger and other) only when their layers
  // collide. Every pair collides until told otherwise; the matrix is symmetric.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  LayerMask CollisionMask(int layer) const;
  // The layers that queries made on behalf of a collider of `layer` reach when the caller
  // gives no mask of its own (every layer unless told otherwise).
  void SetQueryMask(int layer, LayerMask mask);
  LayerMask QueryMask(int layer) const;

  // One fixed step of `dt` seconds, then the trigger overlaps are measured.
  void Step(float dt);
  uint64_t StepCount() const;

  // The events since the last call, oldest first.
  void TakeEvents(std::vector<TriggerEvent>& out);
  bool HasEvents() const;
  // Triggers overlapping `id` now (or what `id` overlaps, when it is a trigger).
  std::vector<ColliderId> Overlapping(ColliderId id) const;

  // Queries. Ray and line casts and sweeps return the closest hit.
  bool RayCast(Vec3 origin, Vec3 direction, float maxDistance, PhysicsHit& hit, const QueryFilter& filter = {}) const;
  bool LineCast(Vec3 from, Vec3 to, PhysicsHit& hit, const QueryFilter& filter = {}) const;
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, PhysicsHit& hit,
                  const QueryFilter& filter = {}) const;
  // A convex shape (box, sphere, capsule, hull) swept from `from` to `to` at `rotation`.
  bool ShapeCast(const ShapeDesc& shape, Quat rotation, Vec3 from, Vec3 to, PhysicsHit& hit,
                 const QueryFilter& filter = {}) const;
  // Colliders whose shapes overlap the sphere, each once, in id order.
  void OverlapSphere(Vec3 center, float radius, std::vector<ColliderId>& out, const QueryFilter& filter = {}) const;
  // How far a convex shape placed at `position` sinks into each solid it overlaps.
  void Penetrations(const ShapeDesc& shape, Vec3 position, Quat rotation, std::vector<Penetration>& out,
                    const QueryFilter& filter = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace outpost
