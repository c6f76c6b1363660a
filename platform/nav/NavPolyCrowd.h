#pragma once
// Agents walking on a NavPolyMesh, for a build without the navigation library's crowd (the
// web build's NavCrowd forwards here). The rules are NavCrowd's (platform/nav/NavCrowd.h): a
// destination is planned at once (path, remaining distance and end known straight away), an
// unreachable one becomes the reachable point nearest it, an agent within its stopping
// distance of the end stops there and is marked arrived, a stopped agent keeps its path, a
// warp plans again from where it lands, a removed agent's id never comes back to life.
//
// Each agent follows the corners of its path with its speed and acceleration, keeps apart
// from the agents around it (a push away from neighbours, a sidestep to the right for one
// coming at it, overlaps resolved after the move) and slides along walls. Without a mesh
// (no surface file for the level) the ground is taken as open: paths are straight lines.
#include <cstdint>
#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavPolyMesh.h"

namespace outpost {

class NavPolyCrowd {
 public:
  // `mesh` (nullptr: open ground) must outlive the crowd.
  NavPolyCrowd(const NavPolyMesh* mesh, int maxAgents, float maxAgentRadius);

  NavAgentId Add(Vec3 position, const NavAgentParams& params);
  void Remove(NavAgentId id);
  bool IsValid(NavAgentId id) const { return Find(id) != nullptr; }
  int AgentCount() const { return count_; }
  void SetParams(NavAgentId id, const NavAgentParams& params);
  const NavAgentParams* Params(NavAgentId id) const;
  bool SetDestination(NavAgentId id, Vec3 target);
  void ResetPath(NavAgentId id);
  void SetStopped(NavAgentId id, bool stopped);
  bool IsStopped(NavAgentId id) const;
  bool Warp(NavAgentId id, Vec3 position);
  void Update(float dt);

  Vec3 Position(NavAgentId id) const;
  Vec3 Velocity(NavAgentId id) const;
  Vec3 PathEnd(NavAgentId id) const;
  bool HasPath(NavAgentId id) const;
  bool IsPathPartial(NavAgentId id) const;
  bool HasArrived(NavAgentId id) const;
  float RemainingDistance(NavAgentId id) const;
  std::vector<Vec3> PathCorners(NavAgentId id) const;

 private:
  struct Agent {
    uint32_t generation = 1;
    bool live = false;
    NavAgentParams params;
    Vec3 position{};
    Vec3 velocity{};
    Vec3 wanted{};  // this update's velocity before the move
    uint32_t poly = NavPolyMesh::kNone;
    bool hasDestination = false;
    bool arrived = false;
    bool stopped = false;
    bool partial = false;
    Vec3 requested{};
    Vec3 end{};
    std::vector<uint32_t> corridor;  // polygons from the agent's own to the end's
    mutable float remaining = 0;
    mutable uint64_t remainingAt = ~0ull;  // the update count it was measured at
  };
  Agent* Find(NavAgentId id);
  const Agent* Find(NavAgentId id) const { return const_cast<NavPolyCrowd*>(this)->Find(id); }
  bool Place(Vec3 p, Vec3& onMesh, uint32_t& poly) const;
  bool Plan(Agent& a, Vec3 target);
  // Keeps the corridor starting at the agent's polygon after it moved.
  void FollowCorridor(Agent& a);
  float Remaining(const Agent& a) const;
  float Radius(const Agent& a) const;
  Vec3 Move(Agent& a, Vec3 to);

  const NavPolyMesh* mesh_;
  float maxRadius_;
  std::vector<Agent> agents_;
  int count_ = 0;
  uint64_t updates_ = 0;
  // Scratch of one call.
  mutable std::vector<Vec3> corners_;
};

}  // namespace outpost
