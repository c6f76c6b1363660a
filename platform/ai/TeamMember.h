#pragma once
// Marks an object as a fighter of a side. Soldiers choose their targets among the live team
// members of every other team: team 0 is the player's side, any other number an enemy side.
// The player object carries one too (team 0), so soldiers of other teams shoot at it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

class TeamMember : public Component {
 public:
  int team = 1;                     // side number; 0 = the player's side
  Vec3 aimOffset{0.0f, 1.3f, 0.0f};  // point shooters aim at, metres from the object's origin
  bool down = false;                // out of the fight (dead); set by whoever owns the health

  // The point shooters aim at, in world space.
  Vec3 AimPoint() const;
  bool IsHostileTo(const TeamMember& other) const { return team != other.team; }
  // Alive, running and not down: a valid target.
  bool CanBeTargeted() const;
  void SetDown(bool d) { down = d; }

  // Who hurt it lately: a shot of the object `shooterId` landed at game time `time`.
  void NoteHitBy(uint64_t shooterId, double time);
  // A shot of `shooterId` landed at `since` or later.
  bool HitBySince(uint64_t shooterId, double since) const;

  // Every team member of the loaded scenes that can be targeted, in a stable order.
  static std::vector<TeamMember*> Fighters(Engine& engine);
  // The same into `out` (cleared first), which keeps its memory for the next call.
  static void Fighters(Engine& engine, std::vector<TeamMember*>& out);

  static void Reflect(ClassBuilder<TeamMember>& c);

 private:
  struct Hit {
    uint64_t shooter = 0;
    double time = -1e9;
  };
  std::array<Hit, 4> hitBy_{};  // the last few shooters that landed a shot, each once
};

}  // namespace outpost
