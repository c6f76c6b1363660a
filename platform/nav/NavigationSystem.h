#pragma once
// The engine's navigation: a navigation mesh for each scene with level geometry, built from
// its walkable objects while the scene loads (or read from the cache folder, keyed by the
// geometry's hash), and a crowd of NavMeshAgent components on the active scene's mesh,
// moved at every physics step.
//
// Installed per engine by InstallPhysicsModules (platform/physics/PhysicsModules.h).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace outpost {

class Engine;
class NavMeshAgent;
class Scene;

class NavigationSystem : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  static constexpr const char* kServiceName = "navigation module";
  SystemId Id() const override { return SystemId::Navigation; }

  // Where built meshes are kept: "<cache folder>/navcache" (EngineConfig::cacheDir), else
  // "<save folder>/navcache", none with neither. Empty: no cache.
  void SetCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
  const std::string& CacheDir() const { return cacheDir_; }

  void FixedStep(Engine& engine, float dt) override;
  void SceneLoading(Engine& engine, Scene& scene, std::vector<std::string>& errors) override;
  void SceneUnloaded(Engine& engine, Scene& scene) override;

  // The active scene's mesh and crowd, or nullptr.
  const NavMesh* Mesh() const;
  NavCrowd* Crowd();
  // How the active scene's mesh was made: read from the cache, and in how many milliseconds.
  bool MeshFromCache() const;
  double MeshMilliseconds() const;

  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial = nullptr) const;

  // Where the player is, told every frame by the player: agents near it avoid each other at
  // full quality, far ones more cheaply (NavCrowd::SetAvoidanceFocus). Not told for a second
  // of game time, every agent goes back to full quality.
  void SetAvoidanceFocus(Vec3 point);
  // The mesh point nearest `point` within `searchRadius` metres (sideways; twice that up and down).
  bool NearestPoint(Vec3 point, float searchRadius, Vec3& onMesh) const;

  // Used by NavMeshAgent.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool Plan(NavMeshAgent& agent);
  void ResetPath(NavMeshAgent& agent);
  void ApplySettings(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, Vec3 position);
  static NavCrowd* CrowdOf(const NavMeshAgent& agent);

 private:
  struct World {
    uint64_t serial = 0;
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<NavCrowd> crowd;
    bool fromCache = false;
    double milliseconds = 0;
  };
  World* Current() const;
  // Puts the agent into the current world if it is not in it; false when there is none.
  bool Attach(NavMeshAgent& agent);
  void Place(NavMeshAgent& agent, float dt);

  Engine& engine_;
  Vec3 focus_{};
  double focusTime_ = -1e9;
  std::string cacheDir_;
  std::unordered_map<const Scene*, std::unique_ptr<World>> worlds_;
  uint64_t nextSerial_ = 1;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshAgent*> stepAgents_;  // the step's copy of agents_, kept for its memory
};

}  // namespace outpost
