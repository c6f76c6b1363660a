/*
 * Keeps a captain's list of followers, works out their places behind it and spreads sightings of
 * enemies through the squad. The bond is stored on both sides, so SetMembers, AddMember and
 * RemoveMember update the list together with the member's own captain reference. OnUpdate works on
 * a timer: it first drops the fallen, then shares targets. FormationPlace skips the fallen by
 * itself, so the ranks close up even between two ticks.
 */
#include "platform/ai/SquadCaptain.h"

#include <algorithm>

#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierPerception.h"
#include "platform/ai/SquadMember.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"

namespace outpost {

void SquadCaptain::OnStart() {
  for (auto& m : members)
    if (SquadMember* member = m.get()) member->captain.Reset(this);
}

namespace {
// A follower whose soldier fell (or is gone) keeps no place in the formation.
bool Fallen(const Ref<SquadMember>& m) {
  const SquadMember* s = m.get();
  if (!s || !s->IsAlive()) return true;
  const auto* team = s->GetComponentInParent<TeamMember>();
  // A follower without a TeamMember above it counts as standing for as long as it is alive.
  return team && team->down;
}
}  // namespace

void SquadCaptain::OnUpdate() {
  double now = GetEngine().GetTime().time;
  if (now < nextShare_) return;
  // Counted from now rather than from the old deadline, so a long frame is not followed by a burst
  // of shares: at an interval of 0.5, an update at 10.2 sets the next one to 10.7.
  nextShare_ = now + shareInterval;
  // Squads that take new followers as the old ones fall (a team match's respawns) would
  // otherwise push every new one further back.
  std::erase_if(members, Fallen);
  ShareTargets();
}

void SquadCaptain::SetMembers(const std::vector<SquadMember*>& list) {
  // A member that meanwhile points to another captain keeps that one.
  for (auto& m : members)
    if (SquadMember* member = m.get(); member && member->captain.get() == this) member->captain.Reset();
  members.clear();
  for (SquadMember* member : list) AddMember(member);
}

void SquadCaptain::AddMember(SquadMember* member) {
  if (!member || member->GetEntity() == GetEntity()) return;
  // Set before the search for duplicates, so a member already listed still gets its captain set
  // again.
  member->captain.Reset(this);
  for (auto& m : members)
    if (m.get() == member) return;
  members.emplace_back(member);
}

void SquadCaptain::RemoveMember(SquadMember* member) {
  // Empty references go in the same pass, so a null member merely tidies the list.
  std::erase_if(members, [member](const Ref<SquadMember>& m) { return !m || m.get() == member; });
  if (member && member->captain.get() == this) member->captain.Reset();
}

bool SquadCaptain::CanLead() const {
  if (!IsRunning()) return false;
  if (const auto* team = GetComponentInParent<TeamMember>(); team && team->down) return false;
  const auto* brain = GetComponent<SoldierBrain>();
  return !brain || !brain->IsStopped();
}

bool SquadCaptain::FormationPlace(const SquadMember& member, Vec3& place) const {
  // Places of the live members, in list order: two columns behind the captain.
  int slot = 0;
  for (const auto& m : members) {
    const SquadMember* s = m.get();
    // The fallen use up no slot, but the member asked about still gets its answer when it has
    // fallen itself.
    if (Fallen(m) && s != &member) continue;
    if (s == &member) {
      const Entity& lead = *GetEntity();
      Vec3 back = lead.Forward();
      // Without the height the places stay level with the captain when it is tilted.
      back.y = 0;
      back = Normalized(back) * -1.0f;
      Vec3 right = Cross(Vec3::Up(), back) * -1.0f;
      // Even slots go left, odd ones right. Slot 3 gives row 2 on the right: at a spacing of 2.5
      // that is 5 metres behind and 1.25 to the side, which leaves 2.5 between the columns.
      int row = slot / 2 + 1;
      float side = slot % 2 == 0 ? -1.0f : 1.0f;
      place = lead.Position() + back * (spacing * static_cast<float>(row)) + right * (side * spacing * 0.5f);
      return true;
    }
    ++slot;
  }
  return false;
}

void SquadCaptain::ShareTargets() {
  std::vector<SoldierPerception*> minds;
  // The captain's own perception goes in first, so its sighting wins over those of the members.
  if (auto* own = GetComponentInChildren<SoldierPerception>(true)) minds.push_back(own);
  for (auto& m : members)
    if (SquadMember* member = m.get())
      if (auto* p = member->GetComponentInChildren<SoldierPerception>(true); p && p->IsRunning()) minds.push_back(p);
  // The first mind that sees an enemy tells every mind that sees none.
  for (SoldierPerception* source : minds) {
    if (!source->TargetVisible()) continue;
    TeamMember* enemy = source->Target();
    for (SoldierPerception* other : minds)
      if (other != source && !other->TargetVisible()) other->Inform(enemy, source->LastSeenPosition());
    return;
  }
}

void SquadCaptain::Reflect(ClassBuilder<SquadCaptain>& c) {
  c.Field("members", &SquadCaptain::members);
  c.Field("spacing", &SquadCaptain::spacing);
  c.Field("shareInterval", &SquadCaptain::shareInterval);
  c.Op("ShareTargets", &SquadCaptain::ShareTargets);
}

}  // namespace outpost
