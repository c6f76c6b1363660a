#pragma once
// The leader of a squad. Its members follow it in two columns behind it, `spacing` metres
// apart, and every enemy one of them knows of is passed to the others.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

class SquadMember;

class SquadCaptain : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  std::vector<Ref<SquadMember>> members;  // the followers
  float spacing = 2.5f;                   // metres between formation places
  float shareInterval = 0.5f;             // seconds between passing on targets

  // Replaces the squad (each member's captain becomes this one).
  void SetMembers(const std::vector<SquadMember*>& list);
  void AddMember(SquadMember* member);
  void RemoveMember(SquadMember* member);
  // The formation place of a member, in world space; false when it is not in this squad.
  bool FormationPlace(const SquadMember& member, Vec3& place) const;
  // The captain can lead: alive and its brain not stopped.
  bool CanLead() const;
  // Passes the enemies known to the captain and the members on to the others now.
  void ShareTargets();

  static void Reflect(ClassBuilder<SquadCaptain>& c);

 private:
  double nextShare_ = 0;
};

}  // namespace outpost
