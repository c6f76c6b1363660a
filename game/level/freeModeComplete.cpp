/*
 * Fills the result panel in two steps: OnCreate copies the run's counts, the stored best and the
 * match type, then OnStart compares them, updates the store and pays the cash. The copies are not
 * refreshed, so kills counted after creation do not show. The buttons reload the scene, load the
 * main menu or hide an object; moving on hands the next match type to the reloaded scene through
 * UserStatsHolder.
 */
#include "game/level/freeModeComplete.h"

#include "game/core/Cash.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelPlacementManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
void Show(const Ref<Text>& label, int n) {
  if (label) label->SetText(std::to_string(n));
}
}  // namespace

int freeModeComplete::RewardFor(int matchType) {
  switch (matchType) {
    case 0: return 1000;
    case 1: return 2000;
    case 2: return 3000;
    default: return 0;
  }
}

void freeModeComplete::OnCreate() {
  BestKillss = GetEngine().Store().GetInt("KilledEnemies");
  if (LPM) {
    CurrentKills = LPM->KilledEnemies;
    headShots = LPM->headShots;
  } else {
    LogLine("freeModeComplete.LPM: no LevelPlacementManager configured; the run counts 0 kills");
  }
  // Without a live holder the run counts as match type 0, which pays 1000.
  modeID = UserStatsHolder::Instance.IsLive(GetEngine()) ? UserStatsHolder::Instance.Get(GetEngine())->tdmID : 0;
}

void freeModeComplete::OnStart() {
  SettingsStore& store = GetEngine().Store();
  // Strictly greater, so equalling the best writes nothing. BestKillss still holds the value read
  // in OnCreate, before this run is stored.
  if (CurrentKills > BestKillss) {
    const int n = headShots > CurrentKills ? headShots : CurrentKills;
    Show(TotalKills, n);
    Show(BestKills, n);
    store.SetInt("KilledEnemies", CurrentKills);
  } else if (headShots > CurrentKills) {
    Show(TotalKills, headShots);
    Show(BestKills, headShots);
  } else {
    // With 6 kills, 2 headshots and a best of 10, the labels read 6 and 10.
    Show(TotalKills, CurrentKills);
    Show(BestKills, BestKillss);
  }
  Show(Headshots, headShots);
  // A run pays only for a fight: standing still until the soldiers win would otherwise
  // earn the match type's cash in half a minute. The label then says nothing was paid.
  if (CurrentKills < 1) {
    Show(Reward, 0);
    return;
  }
  // A match type outside 0 to 2 gives 0: no cash is added and the Reward label keeps the text it
  // had.
  if (const int reward = RewardFor(modeID); reward > 0) {
    AddCash(store, reward, "freeModeComplete");
    Show(Reward, reward);
  }
}

void freeModeComplete::ReloadLevel() {
  Engine& engine = GetEngine();
  Scene* s = engine.Scenes().ActiveScene();
  if (!s) return;
  // A scene with a negative build index cannot be loaded by number, so it is loaded by name.
  if (s->BuildIndex() >= 0)
    engine.Scenes().LoadScene(s->BuildIndex());
  else
    engine.Scenes().LoadScene(s->Name());
}

void freeModeComplete::restart() { ReloadLevel(); }

void freeModeComplete::Home() { GetEngine().Scenes().LoadScene("MainMenu"); }

void freeModeComplete::Next() {
  // Match type 2 is the last step and leads to the menu; a value outside 0 to 2 does nothing.
  if (modeID == 2) {
    GetEngine().Scenes().LoadScene("MainMenu");
  } else if (modeID == 0 || modeID == 1) {
    // Has to be written before the reload, since the next panel reads the match type from the
    // holder in OnCreate.
    if (UserStatsHolder::Instance.IsLive(GetEngine())) UserStatsHolder::Instance.Get(GetEngine())->tdmID = modeID + 1;
    ReloadLevel();
  }
}

void freeModeComplete::closebtn() {
  if (ObjectToOff) ObjectToOff->SetActive(false);
  // Runs even without an ObjectToOff, so closing puts game time back to normal speed either way.
  GetEngine().GetTime().timeScale = 1;
}

void freeModeComplete::Reflect(ClassBuilder<freeModeComplete>& c) {
  c.Field("TotalKills", &freeModeComplete::TotalKills);
  c.Field("BestKills", &freeModeComplete::BestKills);
  c.Field("Headshots", &freeModeComplete::Headshots);
  c.Field("Reward", &freeModeComplete::Reward);
  c.Field("LPM", &freeModeComplete::LPM);
  c.Field("ObjectToOff", &freeModeComplete::ObjectToOff);
  c.State("CurrentKills", &freeModeComplete::CurrentKills);
  c.State("BestKillss", &freeModeComplete::BestKillss);
  c.State("headShots", &freeModeComplete::headShots);
  c.State("modeID", &freeModeComplete::modeID);
  c.Op("restart", &freeModeComplete::restart);
  c.Op("Home", &freeModeComplete::Home);
  c.Op("Next", &freeModeComplete::Next);
  c.Op("closebtn", &freeModeComplete::closebtn);
}

}  // namespace outpost
