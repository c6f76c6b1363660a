#pragma once
// Agents walking on a NavMesh with local avoidance (Detour's crowd). A destination is
// planned at once when it is set, so its path, remaining distance and end point are known
// straight away; a destination that cannot be reached (or lies off the mesh) becomes the
// reachable point nearest it. An agent that comes within its stopping distance of the end
// of its path stops there and is marked arrived.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {

class NavMesh;

struct NavAgentId {
  int index = -1;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const NavAgentId&) const = default;
};

struct NavAgentParams {
  float radius = 0.5f;            // metres
  float height = 2.0f;            // metres
  float speed = 3.5f;             // metres per second
  float acceleration = 8.0f;      // metres per second squared
  float stoppingDistance = 0.0f;  // metres short of the end at which it stops
  bool avoidance = true;          // steer around other agents
};

class NavCrowd {
 public:
  // `mesh` must outlive the crowd.
  explicit NavCrowd(const NavMesh& mesh, int maxAgents = 256, float maxAgentRadius = 1.5f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Puts an agent on the mesh point nearest `position`. Invalid when the crowd is full or
  // no mesh is near.
  NavAgentId Add(Vec3 position, const NavAgentParams& params);
  void Remove(NavAgentId id);
  bool IsValid(NavAgentId id) const;
  int AgentCount() const;

  void SetParams(NavAgentId id, const NavAgentParams& params);
  const NavAgentParams* Params(NavAgentId id) const;
  // False when no mesh is near `target` or no path leaves the agent's polygon.
  bool SetDestination(NavAgentId id, Vec3 target);
  void ResetPath(NavAgentId id);
  // A stopped agent halts where it is and keeps its path; unstopped, it walks on.
  void SetStopped(NavAgentId id, bool stopped);
  bool IsStopped(NavAgentId id) const;
  // Jumps to the mesh point nearest `position`; a destination is planned again from there.
  bool Warp(NavAgentId id, Vec3 position);

  // Moves every agent by `dt` seconds.
  void Update(float dt);

  // Avoidance by distance to the point that matters (where the player is): full quality
  // within 15 m, cheaper out to 30 m, the cheapest out to 45 m, and farther only keeping
  // apart from the others. However many stand near, only the 16 nearest avoid at full quality,
  // the 48 nearest above the cheapest and the 96 nearest at all, so a crowd round the point
  // costs what a small one does. Beyond the first band an agent looks for a shortcut along its path on one update in
  // four, and beyond the second it searches for neighbours within half the reach. Without a
  // focus every agent avoids at full quality.
  void SetAvoidanceFocus(Vec3 point);
  void ClearAvoidanceFocus();

  Vec3 Position(NavAgentId id) const;
  Vec3 Velocity(NavAgentId id) const;
  // Where the path ends: the destination, or the reachable point nearest it.
  Vec3 PathEnd(NavAgentId id) const;
  bool HasPath(NavAgentId id) const;
  bool IsPathPartial(NavAgentId id) const;
  bool HasArrived(NavAgentId id) const;
  // Metres left along the path (0 with no destination); after arriving, the distance to the end.
  float RemainingDistance(NavAgentId id) const;
  // The path's corners from the agent's position to its end.
  std::vector<Vec3> PathCorners(NavAgentId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace outpost
