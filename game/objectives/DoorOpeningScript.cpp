/*
 * Runs a door that opens once no enemy remains and its zone has been occupied long enough.
 * OnUpdate enables the zone when the enemy count runs out, the first stay callback starts Drain,
 * and Drain empties the progress bar, disables the zone, triggers the door's animation and waits
 * in Open before showing the level complete screen. The flags draining_ and progressionDone keep a
 * single drain running and make the finished state final; leaving early refills the bar and stops
 * the drain.
 */
#include "game/objectives/DoorOpeningScript.h"

#include <algorithm>

#include "game/level/LevelPlacementManager.h"
#include "game/objectives/CampaignObjectives.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace outpost {

namespace {
constexpr const char* kWho = "DoorOpeningScript";
}  // namespace

void DoorOpeningScript::OnCreate() {
  if (HideOutsideCampaign(*this, kWho)) return;
  if (Entity* e = GetEngine().Objects().FindWithTag("LevelPlacementManager"))
    levelManager.Reset(e->GetComponent<LevelPlacementManager>());
  if (!levelManager)
    GetEngine().LogOnce("DoorOpeningScript.levelManager",
                        "DoorOpeningScript: no LevelPlacementManager tagged \"LevelPlacementManager\"; the door stays shut");
  if (!Zone())
    GetEngine().LogOnce("DoorOpeningScript.zone/" + GetEntity()->Path(),
                        "DoorOpeningScript: " + GetEntity()->Path() + " has no BoxCollider; the door cannot be worked");
}

Collider* DoorOpeningScript::Zone() const { return GetComponent<BoxCollider>(); }

void DoorOpeningScript::OnUpdate() {
  // allEnemyDie latches: without it the next update would enable the zone again after Drain has
  // disabled it.
  if (allEnemyDie || !levelManager || levelManager->remainingEnemy > 0) return;
  if (Collider* zone = Zone()) zone->SetEnabled(true);
  allEnemyDie = true;
}

void DoorOpeningScript::OnTriggerEnter(Collider&) {
  LogLine("entered");
  if (Level6_UI && !Level6_UI->ActiveSelf()) Level6_UI->SetActive(true);
  isPlayerExit = false;
}

void DoorOpeningScript::OnTriggerStay(Collider&) {
  LogLine("staying");
  // Stay callbacks repeat while the zone is occupied, so draining_ is set before the sequence
  // starts and lets only the first one through.
  if (!draining_ && !progressionDone) {
    draining_ = true;
    drain_ = StartSequence(Drain());
  }
}

void DoorOpeningScript::OnTriggerExit(Collider&) {
  LogLine("exit");
  if (progressionDone) return;
  if (progressBar) progressBar->SetFillAmount(1);
  isPlayerExit = true;
  // The drain under way ends here rather than at its next step, so coming straight back in
  // starts a fresh one.
  if (draining_) StopSequence(drain_);
  draining_ = false;
  ShowObject(Level6_UI, false);
}

Sequence DoorOpeningScript::Drain() {
  const double start = GetEngine().GetTime().time;
  const double due = start + kDrainSeconds;
  co_await Wait(kFirstStep);  // game time
  for (;;) {
    const double now = GetEngine().GetTime().time;
    // The tolerance lets a frame that falls short of due by rounding alone end the drain instead
    // of costing one more frame.
    if (now + 1e-7 >= due) break;
    // u runs from 0 at the first step to 1 at due and is squared below, so the bar empties slowly
    // at first and then faster: halfway, at u = 0.5, the fill is 1 - 0.25 = 0.75.
    const double u = (now - start - kFirstStep) / (kDrainSeconds - kFirstStep);
    if (progressBar) progressBar->SetFillAmount(static_cast<float>(1.0 - std::clamp(u * u, 0.0, 1.0)));
    co_await NextFrame{};
  }
  draining_ = false;
  if (progressBar) progressBar->SetFillAmount(0);
  // Set before the zone is disabled, so an exit raised by the disabling would meet the early
  // return in OnTriggerExit and leave the bar empty.
  progressionDone = true;
  if (Collider* zone = Zone()) zone->SetEnabled(false);
  if (Animator* animator = door ? door->GetComponent<Animator>() : nullptr)
    animator->SetTrigger("isOpen");
  else
    GetEngine().LogOnce("DoorOpeningScript.door/" + GetEntity()->Path(),
                        "DoorOpeningScript.door: no Animator on the door of " + GetEntity()->Path() +
                            "; it opens without its animation");
  co_await Open();
}

Sequence DoorOpeningScript::Open() {
  co_await Wait(kCompleteSeconds);  // game time
  ShowObject(levelCompleteScreen, true);
}

void DoorOpeningScript::Reflect(ClassBuilder<DoorOpeningScript>& c) {
  c.Field("progressBar", &DoorOpeningScript::progressBar);
  c.Field("Level6_UI", &DoorOpeningScript::Level6_UI);
  c.Field("door", &DoorOpeningScript::door);
  c.State("levelManager", &DoorOpeningScript::levelManager);
  c.Field("levelCompleteScreen", &DoorOpeningScript::levelCompleteScreen);
  c.State("progressionDone", &DoorOpeningScript::progressionDone);
  c.State("isPlayerExit", &DoorOpeningScript::isPlayerExit);
  c.State("allEnemyDie", &DoorOpeningScript::allEnemyDie);
}

}  // namespace outpost
