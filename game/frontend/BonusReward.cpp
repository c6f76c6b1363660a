/*
 * Runs a timed gift from the device clock. Each update adds the claim period to the stored claim
 * time and either locks the button and shows the countdown or opens it for a claim. ClaimPrize
 * stores a new claim time, which sends the next update back to the countdown, then pays the cash
 * and drops the loot. The state lies in the settings store under "1stTime" and "LastClaimed", so
 * it outlives this object.
 */
#include "game/frontend/BonusReward.h"

#include <cmath>

#include "game/core/Cash.h"
#include "game/frontend/MainMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace outpost {

void BonusReward::OnUpdate() { CheckReward(); }

double BonusReward::PreciseNow() const {
  Engine& engine = GetEngine();
  double whole = static_cast<double>(engine.Clock().Now());
  if (!engine.Clock().IsSimulated()) return whole;
  // A simulated clock moves with the run's real time, so its second turns with it.
  double rt = engine.GetTime().realtimeSinceStartup;
  return whole + (rt - std::floor(rt));
}

void BonusReward::SetClickable(bool on) {
  // Without a Button on this object the caption still runs; only the locking is skipped.
  if (Button* b = GetComponent<Button>()) b->interactable = on;
}

void BonusReward::CheckReward() {
  SettingsStore& store = GetEngine().Store();
  const double now = PreciseNow();
  const auto nowText = DeviceClock::Format(GetEngine().Clock().Now());
  std::string last = store.GetString("LastClaimed");
  // The first run needs some date to count from. The claim stays open all the same, because
  // "1stTime" is set only in ClaimPrize.
  if (last.empty()) {
    store.SetString("LastClaimed", nowText);
    last = nowText;
  }
  auto lastTime = DeviceClock::Parse(last);
  if (!lastTime) {
    // A damaged date must not lock the button for ever: start the period again from now.
    if (!loggedBadDate_) LogLine("BonusReward: stored LastClaimed \"" + last + "\" is not a date; reset to now");
    loggedBadDate_ = true;
    store.SetString("LastClaimed", nowText);
    lastTime = GetEngine().Clock().Now();
  }
  // The period is in minutes and the clock in seconds: 1440 * 60 gives 86400. Converting to double
  // before multiplying keeps a long period from overflowing an int.
  const double next = static_cast<double>(*lastTime) + static_cast<double>(timeToClaim) * 60.0;
  const double left = next - now;
  Text* caption = t.get();
  // Both conditions are needed to lock the button: a first claim has no wait, and exactly 0
  // seconds left already opens it.
  if (store.GetInt("1stTime") != 0 && left > 0) {
    SetClickable(false);
    const long long whole = static_cast<long long>(std::floor(left));
    // Each part is cut to its own unit without leading zeros: 86399 seconds read 23:59:59, and
    // 3725 read 1:2:5.
    if (caption)
      caption->SetText(std::to_string(whole / 3600 % 24) + ":" + std::to_string(whole / 60 % 60) + ":" +
                       std::to_string(whole % 60));
  } else {
    if (caption) caption->SetText("Claim Now!");
    SetClickable(true);
  }
}

void BonusReward::ClaimPrize() {
  SettingsStore& store = GetEngine().Store();
  // The claim is recorded before anything is paid, so an early return further down cannot leave it
  // open.
  store.SetInt("1stTime", 1);
  SetClickable(false);
  store.SetString("LastClaimed", DeviceClock::Format(GetEngine().Clock().Now()));
  // The gift itself: cash, counted up where the player sees the balance.
  if (MainMenuManager* menu = MainMenuManager::Instance.Get(GetEngine())) {
    // Just one branch handles the cash: a live menu takes it with its count-up, otherwise a
    // positive amount goes straight to the store.
    menu->AddCashCounted(rewardCash, cashStep, "BonusReward");
  } else if (rewardCash > 0) {
    LogLine("BonusReward: no main menu to count the cash up on; " + std::to_string(rewardCash) + " cash stored");
    AddCash(store, rewardCash, "BonusReward");
  }
  Entity* loot = lootPrefab.get();
  // The cash has been dealt with by now, so missing loot data costs only the drop. The test for an
  // empty list must also come before the random index is drawn.
  if (!loot || lootTramsforms.empty()) {
    LogLine(std::string("BonusReward: ") + (!loot ? "lootPrefab is not set" : "lootTramsforms is empty") +
            "; no loot dropped");
    return;
  }
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(lootTramsforms.size()));
  Entity* spot = lootTramsforms[static_cast<size_t>(i)].get();
  if (!spot) {
    LogLine("BonusReward: lootTramsforms element " + std::to_string(i) + " is gone; no loot dropped");
    return;
  }
  // The blueprint may sit hidden in the scene; its copy is shown where it lands.
  if (Entity* copy = GetEngine().Objects().Spawn(*loot, spot->Position(), spot->Rotation())) copy->SetActive(true);
}

void BonusReward::Reflect(ClassBuilder<BonusReward>& c) {
  c.Field("t", &BonusReward::t);
  c.Field("lootPrefab", &BonusReward::lootPrefab);
  c.Field("lootTramsforms", &BonusReward::lootTramsforms);
  c.Field("timeToClaim", &BonusReward::timeToClaim);
  c.Field("rewardCash", &BonusReward::rewardCash);
  c.Field("cashStep", &BonusReward::cashStep);
  c.Op("CheckReward", &BonusReward::CheckReward);
  c.Op("ClaimPrize", &BonusReward::ClaimPrize);
}

}  // namespace outpost
