#pragma once
// Line of sight for every eye of an engine (the soldiers' looks, the autopilot's), shared and
// spread over the frames, so its cost follows the fight rather than its square:
//   - a line is cast against static level geometry only (walls, crates, terrain): the cast
//     passes over every moving shape (soldiers' hit boxes, the player's capsule) without
//     testing it. Where a body in between matters (a soldier does not see, nor shoot, through
//     a mate), the asker adds BodyInTheWay, a cheap test of upright capsules;
//   - an answer is kept per viewer, target and part (head, body...) for `freshSeconds`;
//   - at most `budgetPerFrame` lines are cast per frame. A question past the budget gets the
//     answer last known (none yet: not seen) and is marked deferred, so its asker asks again
//     in the next frame. Askers ask nearest first, so the budget goes to what matters most.
// Per engine: `engine.Get<SightService>()`.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace outpost {

class Engine;
class Entity;
class TeamMember;

class SightService {
 public:
  float freshSeconds = 0.1f;  // game seconds an answer is reused
  int budgetPerFrame = 48;     // fresh casts per frame

  // Nothing static between `from` and `to` as `viewer` sees `part` (head, body...) of
  // `target`, other than their own colliders (and those of the objects under them).
  // `deferred` (optional) is set when the answer is an old one (or none) because this
  // frame's casts are used up.
  bool Clear(Engine& engine, const Entity& viewer, const Entity& target, uint32_t part, Vec3 from, Vec3 to,
             bool* deferred = nullptr);

  // One cast now, outside the cache and the budget: nothing static between the points but
  // the colliders of `viewer` and `target` (either may be null) and the objects under them.
  static bool StaticLineClear(Engine& engine, Vec3 from, Vec3 to, const Entity* viewer = nullptr,
                              const Entity* target = nullptr);
  // A fighter's body for BodyInTheWay: where its feet are, and its object.
  struct Body {
    Vec3 feet{};
    const Entity* object = nullptr;
    int team = 0;
  };
  // The bodies of those of `members` that can be targeted, into `out` (cleared first): made
  // once per look, then tested against each of its lines.
  static void Bodies(const std::vector<TeamMember*>& members, std::vector<Body>& out);
  // One of `bodies` of `team` (kAnyTeam: of any side) stands across the segment from `from`
  // to `to` (an upright capsule of 0.35 m radius and 1.8 m from its feet), other than the
  // objects `a` and `b` and those under them.
  static constexpr int kAnyTeam = -2147483647 - 1;
  static bool BodyInTheWay(const std::vector<Body>& bodies, Vec3 from, Vec3 to, int team, const Entity* a,
                           const Entity* b);

  // Counts since the engine started, for benchmarks and tests.
  uint64_t Casts() const { return casts_; }
  uint64_t Reused() const { return reused_; }
  uint64_t DeferredCount() const { return deferred_; }

 private:
  struct Entry {
    uint64_t viewer = 0, target = 0;  // viewer 0: a free slot
    uint32_t part = 0;
    bool clear = false;
    double time = -1e9;  // game time of the cast
  };
  Entry* Find(uint64_t viewer, uint64_t target, uint32_t part);
  Entry& Insert(uint64_t viewer, uint64_t target, uint32_t part);
  // Copies the entries younger than `keepSeconds` into a table of `capacity` slots.
  void Rebuild(size_t capacity, double now, double keepSeconds);

  std::vector<Entry> table_, spare_;
  size_t used_ = 0;
  uint64_t frame_ = ~0ull;
  int castsThisFrame_ = 0;
  double nextPurge_ = 0;
  uint64_t casts_ = 0, reused_ = 0, deferred_ = 0;
};

}  // namespace outpost
