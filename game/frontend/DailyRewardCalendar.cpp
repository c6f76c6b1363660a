/*
 * Turns the claim and refresh events of the DailyRewards kit into stored rewards and overlay
 * changes. OnCreate finds the kit, OnEnable subscribes to both events and OnDisable drops them
 * again. A claim runs through OnClaimDay in a fixed order: notice, "Days" count, ApplyReward,
 * overlays. OnStart uses the stored "Days" to put back the claimed marks of the running week.
 */
#include "game/frontend/DailyRewardCalendar.h"

#include <algorithm>

#include "game/core/Cash.h"
#include "game/core/StoredCounters.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DailyRewards.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr int kDays = DailyRewards::kDays;
}

void DailyRewardCalendar::OnCreate() {
  // A calendar that starts hidden is created when it is first opened; hiding its own panel
  // then would close it again at once, so only a separate canvas object is hidden.
  Entity* c = canvas.get();
  bool holdsCalendar = false;
  // Walks from this object up to the root, so the canvas counts as holding the calendar when it is
  // the calendar's own object or an ancestor at any depth.
  for (Entity* e = GetEntity(); e && c; e = e->Parent()) holdsCalendar = holdsCalendar || e == c;
  if (c && !holdsCalendar) c->SetActive(false);
  if (!kit) kit.Reset(GetEngine().Objects().FindComponent<DailyRewards>(true));
  if (!kit) LogLine("DailyRewardCalendar: no DailyRewards kit in the scene; the calendar does nothing");
  coins = GetEngine().Store().GetInt("RewardCoins");
}

void DailyRewardCalendar::OnEnable() {
  DailyRewards* k = kit.get();
  if (!k) return;
  claimConnection_ = k->onClaim.Subscribe(this, [this](int day) { OnClaimDay(day); });
  refreshConnection_ = k->onRefresh.Subscribe(this, [this] { OnKitRefresh(); });
  // The kit on the same object shows its state in its own enable step, which may come first:
  // a day that opened while the calendar was closed is marked here.
  OnKitRefresh();
}

void DailyRewardCalendar::OnDisable() {
  if (DailyRewards* k = kit.get()) {
    k->onClaim.Unsubscribe(claimConnection_);
    k->onRefresh.Unsubscribe(refreshConnection_);
  }
  // Back to 0, the fields' starting value, so no old subscription id is kept after the kit has
  // dropped it.
  claimConnection_ = refreshConnection_ = 0;
}

void DailyRewardCalendar::OnStart() {
  if (DailyRewards* k = kit.get()) k->Refresh();
  // "Days" counts every claim ever made; the calendar starts over after each seventh, so the
  // days of the running week are the count past the last whole week.
  int days = std::max(GetEngine().Store().GetInt("Days"), 0) % kDays;
  // With "Days" at 9, 9 % 7 gives 2 and days 1 and 2 are marked. At 7 or 14 the remainder is 0 and
  // nothing is marked, which matches the fresh calendar OnClaimDay leaves after day 7. The lower
  // bound of 0 keeps a negative count from giving a negative remainder.
  for (int d = 1; d <= days; ++d) {
    Overlay(claimedImg, d, true, "claimedImg");
    Overlay(lockedImg, d, false, "lockedImg");
    Overlay(availableImg, d, false, "availableImg");
  }
}

// Days count from 1 and the lists from 0, so day 7 is element 6. A list too short for the day is
// logged under the field's name; an unset element is passed over silently.
void DailyRewardCalendar::Overlay(const std::vector<Ref<Entity>>& list, int day, bool on, const char* field) {
  if (day < 1 || day > static_cast<int>(list.size())) {
    LogLine(std::string("DailyRewardCalendar: ") + field + " has no day " + std::to_string(day) + "; skipped");
    return;
  }
  if (Entity* e = list[static_cast<size_t>(day - 1)].get()) e->SetActive(on);
}

void DailyRewardCalendar::OnKitRefresh() {
  DailyRewards* k = kit.get();
  int day = k ? k->AvailableDay() : 0;
  // AvailableDay gives 0 when no day is open, and the overlays then stay as they are.
  if (day == 0) return;
  Overlay(lockedImg, day, false, "lockedImg");
  Overlay(availableImg, day, true, "availableImg");
}

void DailyRewardCalendar::OnClaimDay(int day) {
  DailyRewards* k = kit.get();
  const DailyRewardDay* reward = k ? k->Reward(day) : nullptr;
  if (Entity* p = panelReward.get()) p->SetActive(true);
  if (Image* img = imageReward.get(); img && reward) img->SetSprite(reward->sprite);
  // Stands before the count and the payment, so a day such as 0 or 8 neither raises "Days" nor
  // pays anything.
  if (day < 1 || day > kDays) {
    LogLine("DailyRewardCalendar: day " + std::to_string(day) + " is not a day 1 to 7; no reward");
    return;
  }
  SettingsStore& store = GetEngine().Store();
  AddToCounter(store, "Days", 1, kTallyRange, "DailyRewardCalendar");
  // The kit's record supplies only the picture and the message. What is paid comes from the table
  // in ApplyReward, so changing a day's prize means changing both.
  if (reward) {
    std::string message = "You got " + std::to_string(reward->amount) + " " + reward->unit + "!";
    if (Text* t = textReward.get()) t->SetText(message);
    if (Text* t = dailychellangeText.get()) t->SetText(message);
  } else {
    LogLine("DailyRewardCalendar: the kit has no reward record for day " + std::to_string(day) + "; no message");
  }
  ApplyReward(day);
  Overlay(claimedImg, day, true, "claimedImg");
  Overlay(availableImg, day, false, "availableImg");
  // Has to follow the two Overlay calls above: run earlier, it would leave day 7 marked claimed in
  // the new week.
  if (day == kDays) {
    if (k) k->Reset();
    for (int d = 1; d <= kDays; ++d) {
      Overlay(lockedImg, d, true, "lockedImg");
      Overlay(claimedImg, d, false, "claimedImg");
    }
  }
}

// Cash days add to the balance each week. Days 4 and 7 set a flag to 1, so claiming them again in
// a later week changes nothing.
void DailyRewardCalendar::ApplyReward(int day) {
  SettingsStore& store = GetEngine().Store();
  auto cash = [&store](int amount) { AddCash(store, amount, "DailyRewardCalendar"); };
  switch (day) {
    case 1: cash(500); break;
    case 2: cash(700); break;
    case 3: cash(1000); break;
    case 4: store.SetInt("isM249", 1); break;
    case 5: cash(1500); break;
    case 6: cash(2000); break;
    case 7: store.SetInt("isAK47", 1); break;
    default: break;
  }
}

void DailyRewardCalendar::Reflect(ClassBuilder<DailyRewardCalendar>& c) {
  c.Field("kit", &DailyRewardCalendar::kit);
  c.Field("canvas", &DailyRewardCalendar::canvas);
  c.Field("lockedImg", &DailyRewardCalendar::lockedImg);
  c.Field("availableImg", &DailyRewardCalendar::availableImg);
  c.Field("claimedImg", &DailyRewardCalendar::claimedImg);
  c.Field("panelReward", &DailyRewardCalendar::panelReward);
  c.Field("imageReward", &DailyRewardCalendar::imageReward);
  c.Field("textReward", &DailyRewardCalendar::textReward);
  c.Field("dailychellangeText", &DailyRewardCalendar::dailychellangeText);
  c.Field("medKit", &DailyRewardCalendar::medKit);
  c.Field("vest", &DailyRewardCalendar::vest);
  c.Field("grenade", &DailyRewardCalendar::grenade);
  c.Field("coin", &DailyRewardCalendar::coin);
  c.Field("medKits", &DailyRewardCalendar::medKits);
  c.Field("vests", &DailyRewardCalendar::vests);
  c.Field("grenades", &DailyRewardCalendar::grenades);
  c.Field("coins", &DailyRewardCalendar::coins);
  c.Op("OnClaimDay", &DailyRewardCalendar::OnClaimDay);
}

}  // namespace outpost
