/*
 * Turns the state of a level's devices into one autopilot goal at a time. Gather collects the
 * devices once the level's layout is up; from then on Step notes sites being planted, gives way to
 * an intro, reads the weapon's rounds, lets Aim choose a device and Unstick check the walk to it.
 * Device goals pass through Send, which keeps the device in goal_ so that the choice holds and its
 * time can be limited. Watch gathers and counts without steering, and Counts reads the outcome
 * from what has become of the gathered devices.
 */
#include "game/autoplay/ObjectivePlanner.h"

#include <algorithm>

#include "game/level/LevelPlacementManager.h"
#include "game/objectives/BombAdjuster.h"
#include "game/objectives/BombTriggerScript.h"
#include "game/objectives/CutSceneManagerSM.h"
#include "game/objectives/DoorOpeningScript.h"
#include "game/objectives/KeyCollectionScript.h"
#include "game/objectives/LootScript.h"
#include "game/objectives/NavigationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/Autopilot.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"

namespace outpost {

namespace {

using autopilot::GoalKind;

bool Shown(const Component* c) { return c && c->GetEntity() && c->GetEntity()->ActiveInHierarchy(); }

// The path of the widget of `kind` on `holder` or below it ("" when none).
template <class W>
std::string WidgetPath(const Ref<Entity>& holder) {
  Entity* e = holder.get();
  W* w = e ? e->GetComponentInChildren<W>(true) : nullptr;
  return w ? w->GetEntity()->Path() : std::string();
}

// Height is left out, so a device above or below the player's feet still measures as near.
float FlatDistance(Vec3 a, Vec3 b) { return Length(Vec3{a.x - b.x, 0, a.z - b.z}); }

}  // namespace

void ObjectivePlanner::Gather() {
  // The lists are filled once; a device created under the layout afterwards is not in them.
  if (gathered_) return;
  LevelPlacementManager* lpm = LevelPlacementManager::Find(engine_, false);
  if (!lpm || !lpm->IsRunning()) return;
  const int level = lpm->LevelNumber();
  // Level numbers start at 1 and children at 0, so level 3 is child 2.
  Entity* layout = level >= 1 ? lpm->GetEntity()->Child(static_cast<size_t>(level - 1)) : nullptr;
  // gathered_ is still false here, so a layout not switched on yet is looked for again next frame.
  if (!layout || !layout->ActiveSelf()) return;
  gathered_ = true;
  // The list's element type picks the component to search for. The lists hold Refs because devices
  // can vanish during play, and a Ref then reads as null.
  auto gather = [&](auto& into) {
    using T = std::remove_pointer_t<decltype(into.front().get())>;
    for (T* c : engine_.Objects().FindComponents<T>(true))
      if (c->GetEntity()->IsSelfOrUnder(layout)) into.emplace_back(c);
  };
  gather(sites_);
  gather(zones_);
  gather(doors_);
  gather(keys_);
  gather(crates_);
}

// Returns false while the intro's skip button is showing, which ends Step's frame there.
bool ObjectivePlanner::Intro(Autopilot* pilot) {
  CutSceneManagerSM* director = CutSceneManagerSM::instacne.Get(engine_);
  Entity* skip = director ? director->skip.get() : nullptr;
  if (skip && skip->ActiveInHierarchy()) {
    const double now = engine_.GetTime().time;
    if (introSeen_ < 0) introSeen_ = now;
    // A player watching the intro does nothing else.
    if (pilot && pilot->Enabled()) {
      // pilotHeld_ is set only when the autopilot was on, so one that was already off is not
      // switched on after the intro.
      pilot->SetEnabled(false);
      pilotHeld_ = true;
    }
    // Time counts from the first sight of the button: seen at 12 s, it is pressed from 13 s on.
    // Without an autopilot the intro is never skipped.
    if (skipIntros_ && pilot && now - introSeen_ >= kSkipAfterSeconds)
      if (auto* b = skip->GetComponent<Button>()) b->Press();
    return false;
  }
  if (pilotHeld_ && pilot) {
    pilot->SetEnabled(true);
    pilotHeld_ = false;
  }
  return true;
}

void ObjectivePlanner::Rounds(bool act) {
  LevelPlacementManager* lpm = LevelPlacementManager::Find(engine_, false);
  Entity* player = engine_.Objects().FindWithTag("Player");
  WeaponHolder* holder = player ? player->GetComponent<WeaponHolder>() : nullptr;
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  // Reset before the early returns, so a blade, a throw or a gun still being drawn counts as fully
  // stocked and sends nobody to a crate.
  lowRounds_ = false;
  roundsShare_ = 1;
  if (!def || def->kind != WeaponKind::Gun || def->magazine <= 0 || holder->IsEquipping()) return;
  const WeaponAmmo* ammo = holder->AmmoOf(def->name);
  if (!ammo) return;
  const int rounds = ammo->inMagazine + ammo->reserve;
  // With a magazine of 30 and a reserve of 90 the full stock is 120; 36 rounds left give 0.3,
  // which is low, and 60 give 0.5, which only earns a crate close by.
  roundsShare_ = static_cast<float>(rounds) / static_cast<float>(std::max(1, def->magazine + def->reserve));
  lowRounds_ = roundsShare_ <= kLowRounds;
  if (rounds > 0 || !lpm || lpm->remainingEnemy <= 0) return;
  // Set before `act` is looked at, so Watch records it too, and it is never cleared.
  ranDry_ = true;
  if (!act) return;
  // Nothing left in this one: the next weapon, as a player's thumb would.
  const double now = engine_.GetTime().time;
  if (now < nextSwitch_) return;
  // The deadline moves on even if no button can be pressed below; the next try comes a second
  // later with the other direction.
  nextSwitch_ = now + 1;
  // The previous one first: the next button walks past the last weapon owned and stops there,
  // on the empty one.
  const char* call = switches_++ % 2 == 0 ? "SwtichingWeaponsScript.PWeapon" : "SwtichingWeaponsScript.NWeapon";
  // The button is found by the operation bound to it, not by its place in the scene, and the first
  // one that can be pressed is used.
  for (Button* b : engine_.Objects().FindComponents<Button>())
    for (const Binding& binding : b->onClick)
      if (binding.call == call && b->CanPress()) {
        b->Press();
        return;
      }
}

// Gives 0 when there is no player, no weapon in hand or no ammo record for it.
int ObjectivePlanner::RoundsLeft() const {
  Entity* player = engine_.Objects().FindWithTag("Player");
  WeaponHolder* holder = player ? player->GetComponent<WeaponHolder>() : nullptr;
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  const WeaponAmmo* ammo = def ? holder->AmmoOf(def->name) : nullptr;
  return ammo ? ammo->inMagazine + ammo->reserve : 0;
}

void ObjectivePlanner::Send(Autopilot& pilot, Entity* device, Vec3 point, const std::string& widget, int kind,
                            bool urgent) {
  const double now = engine_.GetTime().time;
  // A new device starts its own clock and sidestep count; the same device keeps both, even across
  // a step aside.
  if (device != goal_.get()) {
    goal_.Reset(device);
    goalSince_ = now;
    sidesteps_ = 0;
    walkSince_ = -1;
    LogLine("ObjectivePlanner: to " + device->Path());
  } else if (now - goalSince_ > kGiveUpSeconds) {
    LeaveAlone(pilot, now);
    return;
  }
  const auto k = static_cast<GoalKind>(kind);
  // A goal that already stands is not given again unless its widget, kind or urgency changed or
  // the point moved by a centimetre or more.
  if (pilot.hasGoal && pilot.goalKind == k && pilot.goalUrgent == urgent && pilot.goalWidget == widget &&
      FlatDistance(pilot.goal, point) < 0.01f)
    return;
  pilot.GoTo(point, widget, k, urgent);
}

void ObjectivePlanner::LeaveAlone(Autopilot& pilot, double now) {
  // Not reached: left alone for as long, the soldiers first.
  LogLine("ObjectivePlanner: left alone " + goal_->Path());
  // Must come before goal_ is reset, as the entry copies it. A device left at 100 s can be chosen
  // again from 160 s.
  leftAlone_.emplace_back(goal_, now + kGiveUpSeconds);
  goal_.Reset();
  walkSince_ = -1;
  pilot.ClearGoal();
}

void ObjectivePlanner::Unstick(Autopilot& pilot, double now) {
  Entity* player = pilot.GetEntity();
  // Only the two walking states run the clock; any other status, such as while a finger is held on
  // a control, starts it afresh.
  const bool walking = goal_ && pilot.hasGoal && (pilot.status == "walking" || pilot.status == "breaking off");
  if (!player || !walking) {
    walkSince_ = -1;
    return;
  }
  const Vec3 at = player->Position();
  // The mark moves along whenever the player gets more than half a metre from it, so being stuck
  // means staying within that circle for the whole of kStuckSeconds.
  if (walkSince_ < 0 || FlatDistance(at, walkFrom_) > kStuckMetres) {
    walkFrom_ = at;
    walkSince_ = now;
    return;
  }
  if (now - walkSince_ < kStuckSeconds) return;
  walkSince_ = -1;
  // Three stalls each earn a step aside; the fourth gives the device up.
  if (++sidesteps_ > kSidesteps) {
    LeaveAlone(pilot, now);
    return;
  }
  // A metre back and two to the side, the sides taking turns.
  Vec3 ahead{pilot.goal.x - at.x, 0, pilot.goal.z - at.z};
  // Standing right on the goal gives no direction, so a fixed one stands in and the division by
  // zero is avoided.
  const float length = Length(ahead);
  ahead = length > 0.01f ? ahead * (1.0f / length) : Vec3{0, 0, 1};
  const float side = sidesteps_ % 2 == 1 ? 1.0f : -1.0f;
  // With the goal along +z, the first step aside goes 1 m back and 2 m towards -x, the second 1 m
  // back and 2 m towards +x.
  const Vec3 aside = at - ahead + Vec3{-ahead.z, 0, ahead.x} * (2.0f * side);
  // Goes straight to the autopilot, not through Send, so goal_ still names the device and its time
  // keeps running.
  pilot.GoTo(aside, "", GoalKind::Press, pilot.goalUrgent);
  sidestepUntil_ = now + kSidestepSeconds;
}

// The order of the checks is the priority: the first device that fits is sent and the rest are not
// looked at.
void ObjectivePlanner::Aim(Autopilot& pilot) {
  const double now = engine_.GetTime().time;
  // Done before any choice, so a device whose time is up can be picked in this same frame.
  std::erase_if(leftAlone_, [&](const auto& p) { return !p.first || now >= p.second; });
  auto alone = [&](const Entity* e) {
    return std::any_of(leftAlone_.begin(), leftAlone_.end(), [&](const auto& p) { return p.first.get() == e; });
  };
  Entity* player = pilot.GetEntity();
  const Vec3 at = player ? player->Position() : Vec3{};
  // The one of a list that `usable` accepts which it is already going to, else the nearest.
  auto nearest = [&](auto& list, auto usable) {
    decltype(list.front().get()) best = nullptr;
    float bestDistance = 0;
    for (auto& r : list) {
      auto* c = r.get();
      if (!c || !Shown(c) || alone(c->GetEntity()) || !usable(*c)) continue;
      // Returning the present device at once keeps the player from turning back and forth between
      // two at nearly equal distances.
      if (c->GetEntity() == goal_.get()) return c;
      const float d = FlatDistance(c->GetEntity()->Position(), at);
      if (!best || d < bestDistance) {
        best = c;
        bestDistance = d;
      }
    }
    return best;
  };
  auto any = [](const auto&) { return true; };

  // Low on rounds, any crate; fairly low, one close by.
  auto worth = [&](const LootScript& c) {
    // At a share of 0.5 a crate 10 m away is worth the walk and one 15 m away is not; at 0.3
    // distance no longer matters.
    return lowRounds_ || (roundsShare_ < kTopUpRounds && FlatDistance(c.GetEntity()->Position(), at) < kTopUpMetres);
  };
  if (roundsShare_ < 1)
    if (LootScript* crate = nearest(crates_, worth)) {
      // Low on rounds it breaks off the fight for the crate.
      Send(pilot, crate->GetEntity(), crate->GetEntity()->Position(), "", static_cast<int>(GoalKind::Press), lowRounds_);
      return;
    }
  if (KeyCollectionScript* key = nearest(keys_, any)) {
    Send(pilot, key->GetEntity(), key->GetEntity()->Position(), "", static_cast<int>(GoalKind::Press));
    return;
  }
  if (NavigationManager* chain = NavigationManager::instance.Get(engine_); chain && chain->IsRunning())
    if (Entity* waypoint = chain->CurrentTarget(); waypoint && !alone(waypoint)) {
      // A waypoint at a detonation zone that has not opened waits for the bomb.
      const bool early = std::any_of(zones_.begin(), zones_.end(), [&](const Ref<BombTriggerScript>& z) {
        return z && !z->GetEntity()->ActiveSelf() && FlatDistance(z->GetEntity()->Position(), waypoint->Position()) < 2.5f;
      });
      // Passing over an early waypoint lets the search go on to the bomb sites below instead of
      // waiting beside the closed zone.
      if (!early) {
        Send(pilot, waypoint, waypoint->Position(), "", static_cast<int>(GoalKind::Press));
        return;
      }
    }
  // A site being planted keeps the finger on it; else the nearest one not begun.
  BombAdjuster* site = nearest(sites_, [](const BombAdjuster& s) { return s.Planting(); });
  // A site in planting is kept only while the autopilot is really holding; otherwise the choice is
  // made anew among the sites not planting.
  if (!site || !pilot.holding) site = nearest(sites_, [](const BombAdjuster& s) { return !s.Planting(); });
  if (site) {
    Send(pilot, site->GetEntity(), site->GetEntity()->Position(), WidgetPath<HoldButton>(site->level_UI),
         static_cast<int>(GoalKind::Hold));
    return;
  }
  if (BombTriggerScript* zone = nearest(zones_, [](const BombTriggerScript& z) { return !z.Detonated(); })) {
    Send(pilot, zone->GetEntity(), zone->GetEntity()->Position(), WidgetPath<Button>(zone->bombTriggerUI),
         static_cast<int>(GoalKind::Press));
    return;
  }
  // The door is a goal only once its allEnemyDie is set, and no longer after its progression is
  // done.
  if (DoorOpeningScript* door = nearest(doors_, [](const DoorOpeningScript& d) {
        return d.allEnemyDie && !d.progressionDone;
      })) {
    Send(pilot, door->GetEntity(), door->GetEntity()->Position(), "", static_cast<int>(GoalKind::Stay));
    return;
  }
  // The autopilot's goal is cleared only if the planner had set one for a device.
  if (goal_) {
    goal_.Reset();
    pilot.ClearGoal();
  }
}

void ObjectivePlanner::Step(Autopilot* pilot) {
  Gather();
  // Runs before the early returns, so a planting is noted even in a frame where nothing else
  // happens; Counts depends on this list. Each site enters it once.
  for (auto& r : sites_)
    if (BombAdjuster* s = r.get(); s && s->Planting() &&
                                   std::none_of(planting_.begin(), planting_.end(), [&](auto& p) { return p.get() == s; }))
      planting_.emplace_back(s);
  // Intro has to run before Enabled is asked, because it is what switches the autopilot back on. A
  // frame in which game time stands still is passed over.
  if (!Intro(pilot) || !pilot || !pilot->Enabled() || engine_.GetTime().deltaTime <= 0) return;
  Rounds();
  const double now = engine_.GetTime().time;
  // Aim must not run during a step aside: it would see a different point in the autopilot and send
  // the device again, cutting the step short.
  if (sidestepUntil_ >= 0) {
    if (now < sidestepUntil_) return;  // the step aside is walked
    sidestepUntil_ = -1;
    pilot->ClearGoal();  // Aim sends the goal again
  }
  Aim(*pilot);
  Unstick(*pilot, now);
}

// Follows the same gathering and planting notes as Step, so both give comparable counts, but sets
// no goal and presses nothing.
void ObjectivePlanner::Watch() {
  Gather();
  for (auto& r : sites_)
    if (BombAdjuster* s = r.get(); s && s->Planting() &&
                                   std::none_of(planting_.begin(), planting_.end(), [&](auto& p) { return p.get() == s; }))
      planting_.emplace_back(s);
  const CutSceneManagerSM* director = CutSceneManagerSM::instacne.Get(engine_);
  const Entity* skip = director ? director->skip.get() : nullptr;
  if ((skip && skip->ActiveInHierarchy()) || engine_.GetTime().deltaTime <= 0) return;
  Rounds(false);
}

ObjectiveCounts ObjectivePlanner::Counts() const {
  ObjectiveCounts n;
  // A site begun but not finished still exists and adds nothing.
  for (const auto& s : planting_) n.bombsPlanted += s ? 0 : 1;  // a planted site is gone
  for (const auto& d : doors_) n.doorsOpened += d && d->progressionDone ? 1 : 0;
  // A key counts when it is still there but switched off, whereas a crate counts when its object
  // is gone.
  for (const auto& k : keys_) n.keys += k && !k->GetEntity()->ActiveSelf() ? 1 : 0;
  for (const auto& c : crates_) n.crates += c ? 0 : 1;
  if (NavigationManager* chain = NavigationManager::instance.Get(engine_)) n.waypoints = chain->passTargerts;
  return n;
}

// Reads "watched" from the moment the staged scene starts, and "skipped" once the director's flag
// is set, so the answer is final only after the intro.
std::optional<std::string> ObjectivePlanner::Intro() const {
  const CutSceneManagerSM* director = CutSceneManagerSM::instacne.Get(engine_);
  if (!director || !director->StagedSceneStarted()) return std::nullopt;
  return std::string(director->skipped ? "skipped" : "watched");
}

}  // namespace outpost
