/*
 * Keeps one World (mesh, crowd and serial) per scene and moves the registered agents through the
 * active scene's crowd. SceneLoading makes a world and SceneUnloaded drops it without touching the
 * agents: each agent holds the serial of the world it joined, and CrowdOf yields nothing once that
 * differs from the current one. Attach then puts such an agent into the new crowd and plans its
 * pending request again. A step first carries object moves, settings and destinations into the
 * crowd, then updates it, then copies the results back to the objects.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/geometry/LevelGeometry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsSystem.h"

namespace outpost {

namespace {
constexpr int kMaxAgents = 512;
constexpr float kMaxAgentRadius = 2.0f;

NavAgentParams ParamsOf(const NavMeshAgent& a) {
  NavAgentParams p;
  p.radius = a.radius;
  p.height = a.height;
  p.speed = a.speed;
  p.acceleration = a.acceleration;
  p.stoppingDistance = a.stoppingDistance;
  p.avoidance = a.obstacleAvoidance;
  return p;
}

// Exact comparison is enough: both sides are copies of the same component fields, so any
// difference is a real edit.
bool Same(const NavAgentParams& a, const NavAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.speed == b.speed && a.acceleration == b.acceleration &&
         a.stoppingDistance == b.stoppingDistance && a.avoidance == b.avoidance;
}
}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : engine_(engine) {
  if (!engine.Config().cacheDir.empty())
    cacheDir_ = engine.Config().cacheDir + "/navcache";
  else if (!engine.Config().dataDir.empty())
    cacheDir_ = engine.Config().dataDir + "/navcache";
}

// Agents may outlive the system; with world_ at 0, which no world has as its serial, CrowdOf gives
// them nullptr.
NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* a : agents_) {
    a->id_ = {};
    a->world_ = 0;
  }
}

NavigationSystem::World* NavigationSystem::Current() const {
  auto it = worlds_.find(engine_.Scenes().ActiveScene());
  return it == worlds_.end() || !it->second->crowd ? nullptr : it->second.get();
}

const NavMesh* NavigationSystem::Mesh() const {
  World* w = Current();
  return w ? w->mesh.get() : nullptr;
}

NavCrowd* NavigationSystem::Crowd() {
  World* w = Current();
  return w ? w->crowd.get() : nullptr;
}

bool NavigationSystem::MeshFromCache() const {
  World* w = Current();
  return w && w->fromCache;
}

double NavigationSystem::MeshMilliseconds() const {
  World* w = Current();
  return w ? w->milliseconds : 0;
}

// An agent's id means something only in the crowd that issued it, so every use of id_ outside
// Attach's callers goes through this serial check.
NavCrowd* NavigationSystem::CrowdOf(const NavMeshAgent& agent) {
  NavigationSystem* nav = agent.GetEngine().Find<NavigationSystem>();
  if (!nav || !agent.world_) return nullptr;
  World* w = nav->Current();
  return w && w->serial == agent.world_ ? w->crowd.get() : nullptr;
}

bool NavigationSystem::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* partial) const {
  const NavMesh* m = Mesh();
  if (!m) {
    corners.clear();
    return false;
  }
  return m->FindPath(from, to, corners, partial);
}

bool NavigationSystem::NearestPoint(Vec3 point, float searchRadius, Vec3& onMesh) const {
  const NavMesh* m = Mesh();
  // The floor keeps the search box from being empty or inverted for a zero or negative radius; a
  // radius of 3 searches half extents or sizes of 3, 6, 3 as NavMesh takes them.
  float r = std::max(searchRadius, 0.01f);
  return m && m->NearestPoint(point, {r, 2 * r, r}, onMesh);
}

void NavigationSystem::SceneLoading(Engine& engine, Scene& scene, std::vector<std::string>& errors) {
  // Dropped before any early return, so a reload that fails or has no geometry leaves no old world
  // behind.
  worlds_.erase(&scene);
  const Json& section = scene.Section("geometry");
  if (section.is_null()) return;
  LevelGeometry level;
  std::vector<std::string> faults;
  std::string file = scene.SourceFile().empty() ? scene.Name() : scene.SourceFile();
  if (!LevelGeometry::Parse(section, file, level, faults)) {
    // The physics system reports the same faults when it is installed.
    if (!engine.Find<PhysicsSystem>()) errors.insert(errors.end(), faults.begin(), faults.end());
    return;
  }
  TriangleMesh triangles = level.NavigationTriangles();
  if (triangles.indices.empty()) return;
  auto w = std::make_unique<World>();
  w->mesh = std::make_unique<NavMesh>();
  auto start = std::chrono::steady_clock::now();
  std::string error;
  // A failed build is only logged, not added to errors; the scene then simply has no world.
  if (!w->mesh->Build(triangles, level.navigation, cacheDir_, error)) {
    LogLine("Navigation: scene \"" + scene.Name() + "\" has no navigation mesh: " + error);
    return;
  }
  w->milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  w->fromCache = w->mesh->LoadedFromCache();
  w->crowd = std::make_unique<NavCrowd>(*w->mesh, kMaxAgents, kMaxAgentRadius);
  // A fresh serial even for the same scene, so agents of its previous world are seen as outsiders
  // and join again.
  w->serial = nextSerial_++;
  worlds_[&scene] = std::move(w);
}

void NavigationSystem::SceneUnloaded(Engine&, Scene& scene) {
  // Agents still in that world (on objects that survive the load) join the next one.
  worlds_.erase(&scene);
}

void NavigationSystem::Register(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  agents_.push_back(&agent);
  Attach(agent);
}

// The crowd's entry must go before world_ is cleared, since CrowdOf needs it. If the agent's world
// is already gone, only the handles are reset.
void NavigationSystem::Unregister(NavMeshAgent& agent) {
  std::erase(agents_, &agent);
  if (NavCrowd* crowd = CrowdOf(agent)) crowd->Remove(agent.id_);
  agent.id_ = {};
  agent.world_ = 0;
  agent.velocity = {};
}

// Cheap when the agent is already in the current world, so it can be called every step. If the
// crowd refuses the agent, world_ stays 0 and the next step tries again.
bool NavigationSystem::Attach(NavMeshAgent& agent) {
  World* w = Current();
  if (!w || !agent.GetEntity()) return false;
  if (agent.world_ == w->serial && w->crowd->IsValid(agent.id_)) return true;
  Entity& e = *agent.GetEntity();
  agent.applied_ = ParamsOf(agent);
  agent.id_ = w->crowd->Add(e.Position(), agent.applied_);
  if (!agent.id_) {
    agent.world_ = 0;
    return false;
  }
  agent.world_ = w->serial;
  agent.appliedStopped_ = false;
  if (agent.isStopped) ApplySettings(agent);
  agent.placed_ = e.Position();
  agent.placement_ = e.PlacementVersion();
  // id_ and world_ must be set by now: Plan calls Attach again, which has to return at its early
  // check instead of adding a second agent.
  if (agent.hasRequest_) Plan(agent);
  return true;
}

// The request is recorded before attaching, so one made while there is no world is kept and
// planned when Attach succeeds later.
bool NavigationSystem::Plan(NavMeshAgent& agent) {
  agent.requested_ = agent.destination;
  agent.hasRequest_ = true;
  if (!Attach(agent)) return false;
  NavCrowd& crowd = *Current()->crowd;
  return crowd.SetDestination(agent.id_, agent.destination);
}

// requested_ is left alone, so the destination still in the field is not taken for a new one at
// the next step.
void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  agent.hasRequest_ = false;
  if (NavCrowd* crowd = CrowdOf(agent)) crowd->ResetPath(agent.id_);
}

void NavigationSystem::ApplySettings(NavMeshAgent& agent) {
  NavCrowd* crowd = CrowdOf(agent);
  if (!crowd) return;
  NavAgentParams p = ParamsOf(agent);
  if (!Same(p, agent.applied_)) {
    crowd->SetParams(agent.id_, p);
    agent.applied_ = p;
  }
  if (agent.isStopped != agent.appliedStopped_) {
    crowd->SetStopped(agent.id_, agent.isStopped);
    agent.appliedStopped_ = agent.isStopped;
  }
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vec3 position) {
  if (!Attach(agent)) return false;
  NavCrowd& crowd = *Current()->crowd;
  if (!crowd.Warp(agent.id_, position)) return false;
  if (Entity* e = agent.GetEntity()) {
    // The object takes the position the crowd reports, which need not be the one asked for.
    // Recording it below keeps FixedStep from seeing this as an outside move.
    e->SetPosition(crowd.Position(agent.id_));
    agent.placed_ = e->Position();
    agent.placement_ = e->PlacementVersion();
  }
  return true;
}

void NavigationSystem::Place(NavMeshAgent& agent, float dt) {
  NavCrowd* crowd = CrowdOf(agent);
  Entity* e = agent.GetEntity();
  if (!crowd || !e) return;
  Vec3 v = crowd->Velocity(agent.id_);
  agent.velocity = v;
  if (agent.updatePosition) e->SetPosition(crowd->Position(agent.id_));
  float flat = std::sqrt(v.x * v.x + v.z * v.z);
  // Below 0.1 m/s the heading is too unsteady to turn to, so the object keeps its yaw.
  if (agent.updateRotation && flat > 0.1f) {
    // Yaw towards the heading, at most angularSpeed degrees a second.
    float want = std::atan2(v.x, v.z) * kRadToDeg;
    float have = e->Rotation().EulerAngles().y;
    // The short way round: from 350 to 10 degrees the difference of -340 becomes 20. At 120
    // degrees a second and a 0.02 s step, 2.4 of them are turned now.
    float delta = std::remainder(want - have, 360.0f);
    float most = std::max(agent.angularSpeed, 0.0f) * dt;
    e->SetRotation(Quat::Euler(0, have + Clamp(delta, -most, most), 0));
  }
  // Taken after the writes above, so the next step warps only for moves made by other code.
  agent.placed_ = e->Position();
  agent.placement_ = e->PlacementVersion();
}

void NavigationSystem::SetAvoidanceFocus(Vec3 point) {
  focus_ = point;
  focusTime_ = engine_.GetTime().time;
}

void NavigationSystem::FixedStep(Engine&, float dt) {
  World* w = Current();
  if (!w) return;
  // A copy: attaching or planning may add or remove agents.
  stepAgents_.assign(agents_.begin(), agents_.end());
  for (NavMeshAgent* a : stepAgents_) {
    if (!Attach(*a)) continue;
    Entity& e = *a->GetEntity();
    // Moved by code (a teleport, a respawn): the agent goes where its object is.
    if (e.PlacementVersion() != a->placement_ || !(e.Position() == a->placed_)) {
      w->crowd->Warp(a->id_, e.Position());
      a->placed_ = e.Position();
      a->placement_ = e.PlacementVersion();
    }
    ApplySettings(*a);
    // A destination written straight into the field (scene data, the console) is planned here.
    if (!(a->destination == a->requested_)) Plan(*a);
  }
  if (engine_.GetTime().time - focusTime_ <= 1.0)
    w->crowd->SetAvoidanceFocus(focus_);
  else
    w->crowd->ClearAvoidanceFocus();
  w->crowd->Update(dt);
  // Agents that could not attach are skipped inside Place, where CrowdOf returns nullptr.
  for (NavMeshAgent* a : agents_) Place(*a, dt);
}

}  // namespace outpost
