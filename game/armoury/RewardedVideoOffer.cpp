/*
 * Turns a watched video into one of six rewards, chosen by Index. OnStart makes sure an ad service
 * exists and copies the match type; a press hands the service a callback, and RewardAfterAd does
 * the granting when it runs. Cash goes through the shared AddCash into the settings store, while
 * health, the mission reward and the menu reward go through the component that owns them. When
 * that component is absent, the case logs and grants nothing.
 */
#include "game/armoury/RewardedVideoOffer.h"

#include "game/core/Cash.h"
#include "game/core/LevelReward.h"
#include "game/core/MainMenuScreen.h"
#include "game/core/UserStatsHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/services/AdsService.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr float kHealthReward = 50;
}

void RewardedVideoOffer::OnStart() {
  // The selection's match type, even from a holder whose scene is gone.
  if (const UserStatsHolder* h = UserStatsHolder::Instance.Last(GetEngine())) TDMID = h->tdmID;
  // An offer on screen needs the ad network; a scene without the service starts it here so
  // that a video is loading by the time the player presses.
  AdsService::Ensure(GetEngine());
}

void RewardedVideoOffer::ShowRewardedVideo() {
  if (!AdsService::Instance.IsLive(GetEngine())) {
    LogLine("RewardedVideoOffer: no ad service in the game; nothing shown");
    return;
  }
  // The callback may run long after the press, when the scene has changed. It holds a Ref and
  // tests it, because a captured raw this could dangle by then.
  Ref<RewardedVideoOffer> me(this);
  AdsService::Instance.Get(GetEngine())->ShowRewardedVideo(this, [me] {
    if (me) me->RewardAfterAd();
  });
}

// The outpost:: qualifier is needed: inside the class the plain name finds this one-argument
// member and hides the free function.
void RewardedVideoOffer::AddCash(int amount) { outpost::AddCash(GetEngine().Store(), amount, "RewardedVideoOffer"); }

// For a button at popup/panel/button this hides popup. The second step is taken only when a parent
// exists, so an object at the root ends in the log line.
void RewardedVideoOffer::CloseGrandparent() {
  Entity* parent = GetEntity()->Parent();
  Entity* popup = parent ? parent->Parent() : nullptr;
  if (popup)
    popup->SetActive(false);
  else
    LogLine("RewardedVideoOffer: " + GetEntity()->Path() + " has no object two levels up to close");
}

void RewardedVideoOffer::AddHealth() {
  // Through the damage handler's own setter, so that a player brought back from 0 is alive
  // again for the framework too (its team marker up, its next death reported).
  Entity* player = playerHandler.get();
  auto* handler = player ? player->GetComponent<PlayerDamageHandler>() : nullptr;
  if (!handler) {
    LogLine("RewardedVideoOffer: playerHandler has no PlayerDamageHandler; no health given");
    return;
  }
  // Adds to the current value: a player at 30 is set to 80, one at 0 to 50.
  handler->SetHealth(handler->CurrentHealth + kHealthReward);
}

void RewardedVideoOffer::RewardAfterAd() {
  SettingsStore& store = GetEngine().Store();
  auto say = [](const Ref<Text>& t, const std::string& s) {
    if (Text* p = t.get()) p->SetText(s);
  };
  // Each case pays first and updates the widgets afterwards; the text and panel references are
  // optional, and an unset one is skipped without affecting the reward.
  switch (Index) {
    case 0:
      AddCash(1000);
      say(coinsText, std::to_string(store.GetInt("currentCash")));
      break;
    case 1:
      AddCash(500);
      say(coinsText, std::to_string(store.GetInt("currentCash")));
      CloseGrandparent();
      break;
    case 2: {
      const LevelReward* screen = GetEngine().Find<LevelReward>();
      // Without a result screen the optional stays empty, which keeps "no screen" apart from a
      // reward of 0.
      std::optional<int> reward = screen ? std::optional<int>(screen->WonReward()) : std::nullopt;
      if (!reward) {
        LogLine("RewardedVideoOffer: Index 2 needs a MissionCompleteHandler with getRewardedAmount; nothing granted");
        break;
      }
      // Only the extra half is paid here while the texts show the total: a reward of 300 adds 300
      // and displays 600.
      AddCash(*reward);
      say(coinsText, std::to_string(*reward * 2));
      say(panelText, std::to_string(*reward * 2));
      if (Entity* e = doublePanel.get()) e->SetActive(false);
      if (Entity* e = CoinsPanel.get()) e->SetActive(true);
      // Disables the button on this object, so the same mission reward can't be doubled again by
      // another press.
      if (Button* b = GetComponent<Button>()) b->interactable = false;
      break;
    }
    case 3:
      // The pop-up closes and time resumes even if AddHealth found no handler, so the game does
      // not stay paused behind the offer.
      AddHealth();
      CloseGrandparent();
      GetEngine().GetTime().timeScale = 1;
      break;
    case 4: {
      static constexpr int kByMatchType[] = {2000, 4000, 6000};
      // TDMID indexes the table directly, so it must be checked first. It stays 0 when OnStart
      // found no holder, which selects 2000.
      if (TDMID < 0 || TDMID > 2) {
        LogLine("RewardedVideoOffer: TDMID " + std::to_string(TDMID) + " is no match type 0 to 2; nothing granted");
        break;
      }
      AddCash(kByMatchType[TDMID]);
      // Shows the amount won, unlike cases 0 and 1, which show the new balance.
      say(coinsText, std::to_string(kByMatchType[TDMID]));
      break;
    }
    case 5:
      if (MainMenuScreen* menu = GetEngine().Find<MainMenuScreen>())
        menu->AddRewardedCash();
      else
        LogLine("RewardedVideoOffer: Index 5 needs the main menu (MainMenuManager); nothing granted");
      break;
    default:
      LogLine("RewardedVideoOffer: Index " + std::to_string(Index) + " is no reward kind 0 to 5; nothing granted");
  }
}

void RewardedVideoOffer::Reflect(ClassBuilder<RewardedVideoOffer>& c) {
  c.Field("Index", &RewardedVideoOffer::Index);
  c.Field("coinsText", &RewardedVideoOffer::coinsText);
  c.Field("panelText", &RewardedVideoOffer::panelText);
  c.Field("CoinsPanel", &RewardedVideoOffer::CoinsPanel);
  c.Field("doublePanel", &RewardedVideoOffer::doublePanel);
  c.Field("playerHandler", &RewardedVideoOffer::playerHandler);
  c.State("TDMID", &RewardedVideoOffer::TDMID);
  c.Op("ShowRewardedVideo", &RewardedVideoOffer::ShowRewardedVideo);
  c.Op("RewardAfterAd", &RewardedVideoOffer::RewardAfterAd);
}

}  // namespace outpost
