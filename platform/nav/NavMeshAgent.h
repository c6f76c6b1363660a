#pragma once
// Moves its object over the active scene's navigation mesh, with local avoidance of other
// agents. The object's position is the agent's feet on the mesh. A destination is planned as
// soon as it is set; one that cannot be reached leads to the reachable point nearest it. On
// coming within `stoppingDistance` of the end of its path the agent stops (HasArrived).
// Switching the component off takes the agent off the mesh; moving the object from code puts
// the agent where the object is.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavCrowd.h"

namespace outpost {

class NavigationSystem;

class NavMeshAgent : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  float speed = 3.5f;             // m/s
  float angularSpeed = 120.0f;    // degrees per second the object turns towards its heading
  float acceleration = 8.0f;      // m/s²
  float stoppingDistance = 0.0f;  // metres short of the end of the path at which it stops
  float radius = 0.5f;            // metres kept from other agents and walls
  float height = 2.0f;            // metres
  bool obstacleAvoidance = true;  // steer around other agents
  bool updatePosition = true;     // the agent moves its object
  bool updateRotation = true;     // and turns it to face where it goes

  Vec3 destination{};      // the place asked for (set it, or call SetDestination)
  bool isStopped = false;  // halts where it is and keeps its path
  Vec3 velocity{};         // of the last step, m/s

  // Plans the path now. False when the agent is not on a navigation mesh or no mesh is near
  // `target`.
  bool SetDestination(Vec3 target);
  void ResetPath();
  void SetStopped(bool stopped);
  // Puts the agent (and its object) on the mesh point nearest `position`.
  bool Warp(Vec3 position);

  bool IsOnNavMesh() const;
  bool HasPath() const;
  bool HasArrived() const;
  bool IsPathPartial() const;
  // Metres left along the path now (0 with none; the state "remainingDistance", measured when
  // read: walking the whole path is the dearest part of an agent's step); where the path ends;
  // its corners from here.
  float RemainingDistance() const;
  Vec3 PathEnd() const;
  std::vector<Vec3> PathCorners() const;

  static void Reflect(ClassBuilder<NavMeshAgent>& c);

 private:
  friend class NavigationSystem;
  NavAgentId id_;
  uint64_t world_ = 0;  // serial of the navigation world the agent is in, 0: none
  Vec3 requested_{};
  bool hasRequest_ = false;
  NavAgentParams applied_;
  bool appliedStopped_ = false;
  Vec3 placed_{};
  uint32_t placement_ = 0;
};

}  // namespace outpost
