/*
 * Runs a campaign level from its layout to its closing screen. OnStart shows the layout for the
 * level number and sets the enemies and bombs left; OnUpdate refreshes the counter and the timer
 * until both are 0. It then calls MissionCompleted once, after a delay, which starts the victory
 * and dance sequence. The sequence's end and the skip button both lead to FinishDance, and from
 * there the level number picks a reward, rating, note or final panel. The panel buttons store
 * their result and go on to the mission-complete screen.
 */
#include "game/level/LevelPlacementManager.h"

#include <algorithm>

#include "game/core/UserStatsHolder.h"
#include "game/core/StoredCounters.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdsService.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr float kCompleteDelay = 1.0f;   // s of game time from the last kill to the sequence
constexpr float kVictorySeconds = 2.0f;  // s of game time between the victory voice and the dance
// Finishing this level shows the final screen instead of the usual one.
constexpr int kFinalLevel = 100;

void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}

bool In(std::initializer_list<int> list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
}  // namespace

// OnStart sets mainMenuData, but OnCreate already needs the number, so until then it comes from
// the live holder. With neither, the level is 0, which has no layout and no table entry.
int LevelPlacementManager::LevelNumber() const {
  if (mainMenuData) return mainMenuData->selectedLevelID;
  return UserStatsHolder::Instance.IsLive(GetEngine()) ? UserStatsHolder::Instance.Get(GetEngine())->selectedLevelID : 0;
}

int LevelPlacementManager::Mode() const {
  if (mainMenuData) return mainMenuData->modeID;
  return UserStatsHolder::ModeOf(GetEngine());
}

// Levels count from 1 and the table from 0, so level 1 reads entry 0. With 30 entries, level 0 and
// level 31 both get the fallback. Level and size are part of the log key, so each such case is
// reported once.
int LevelPlacementManager::TableAt(const std::vector<int>& table, const char* name, int fallback) const {
  int level = LevelNumber();
  if (level < 1 || level > static_cast<int>(table.size())) {
    GetEngine().LogOnce("LevelPlacementManager." + std::string(name) + "#" + std::to_string(level) + "/" +
                             std::to_string(table.size()),
                         "LevelPlacementManager." + std::string(name) + ": no entry for level " +
                             std::to_string(level) + " (the table has " + std::to_string(table.size()) +
                             "); using " + std::to_string(fallback));
    return fallback;
  }
  return table[static_cast<size_t>(level - 1)];
}

void LevelPlacementManager::OnCreate() {
  Random& random = GetEngine().GetRandom();
  // Drawn once and kept, so that the music switched on for the dance is the same entry that is
  // switched off after it.
  randomSound2 = random.Range(0, static_cast<int>(danceSounds.size()));
  // The draw gives 0 or 1 and the division drops the half: level 7 has 3 + 3, so 6 or 7 enemies,
  // and level 1 has 3 or 4.
  totalEnemies = random.Range(0, 2) + LevelNumber() / 2 + 3;
  remainingEnemy = 10;  // keeps the mission from completing before the start below
}

void LevelPlacementManager::OnEnable() {
  Show(gunPanel, false);
  Show(reward1, false);
  Show(reward2, false);
  Show(performancePanel, false);
  // While this is set, OnUpdate hides the reward panels each frame; it is cleared when the level
  // is won.
  shouldFalse = true;
}

void LevelPlacementManager::OnStart() {
  // The number is kept for the closing screen, so a later change of the selected level does not
  // change which panel this one earns.
  rateUsIndex = LevelNumber();
  if (Entity* holder = GetEngine().Objects().FindWithTag("MainDataHolder"))
    mainMenuData.Reset(holder->GetComponent<UserStatsHolder>());
  else
    LogLine("LevelPlacementManager.mainMenuData: no object tagged \"MainDataHolder\"");
  const int level = LevelNumber();
  // Level 1 is child 0. The test for 1 comes first because level 0 would turn into a huge index
  // when cast to size_t.
  if (Entity* layout = level >= 1 ? GetEntity()->Child(static_cast<size_t>(level - 1)) : nullptr)
    layout->SetActive(true);
  else
    LogLine("LevelPlacementManager: " + GetEntity()->Path() + " has no layout child for level " +
            std::to_string(level) + " (" + std::to_string(GetEntity()->Children().size()) +
            " children); no layout shown");
  // The real count replaces the placeholder from OnCreate, and from here on the level can be
  // completed.
  remainingEnemy = totalEnemies;
  // A level without an entry has no bombs, so its kills alone decide.
  remainingBomb = TableAt(bombInLevel, "bombInLevel", 0);
  if (levelIndex) levelIndex->SetText("Level: " + std::to_string(level));
}

void LevelPlacementManager::OnUpdate() {
  // Mode 4 shows a bare kill count and leaves here, so it has no voices, no timer and no
  // completion.
  if (Mode() == 4) {
    if (enemies) enemies->SetText(std::to_string(KilledEnemies));
    return;
  }
  if (enemies) enemies->SetText(std::to_string(KilledEnemies) + " / " + std::to_string(totalEnemies));
  if (shouldFalse) {
    Show(gunPanel, false);
    Show(rewardPanel, false);
    Show(reward2Panel, false);
    Show(performancePanel, false);
  }
  if (KilledEnemies == 1) KillVoice(audios1, 0, "audios1");
  if (KilledEnemies == 3) KillVoice(audios2, 1, "audios2");
  if (KilledEnemies == 5) KillVoice(audios3, 1, "audios3");
  // Enemies and bombs must both be at 0. MissionComplete later sets remainingEnemy to 10, which
  // leads back into this branch, and completed_ then keeps the timer at its final value.
  if (remainingEnemy != 0 || remainingBomb != 0) {
    if (!completed_) AdvanceTimer(GetEngine().GetTime().deltaTime);
    return;
  }
  completed_ = true;
  // If this stayed set, the next frame would hide the panel that the closing screen opens.
  shouldFalse = false;
  // The level stays at 0 and 0 for the whole delay, so without the first test each of those frames
  // would ask for another call. dancing_ covers the time after the call has come.
  if (!IsInvoking("MissionCompleted") && !dancing_) Invoke("MissionCompleted", kCompleteDelay);
}

// The draw runs from firstIndex to the last entry: three voices with a first index of 1 give entry
// 1 or 2, never 0. A list with no entry at or after firstIndex is logged once and stays silent.
void LevelPlacementManager::KillVoice(const std::vector<Ref<Entity>>& list, int firstIndex, const char* name) {
  const int n = static_cast<int>(list.size());
  if (n <= firstIndex) {
    GetEngine().LogOnce("LevelPlacementManager." + std::string(name) + "/" + std::to_string(n),
                         "LevelPlacementManager." + std::string(name) + ": " + std::to_string(n) +
                             " voices, the draw starts at index " + std::to_string(firstIndex) + "; no voice");
    return;
  }
  Show(list[static_cast<size_t>(GetEngine().GetRandom().Range(firstIndex, n))], true);
}

// Seconds at 59.99 plus a frame of 0.02 give one more minute and 0 seconds. The hour follows one
// call later: the 60th minute is reached in the first branch, and the next call turns it into an
// hour.
void LevelPlacementManager::AdvanceTimer(float dt) {
  secondsCount += dt;
  if (secondsCount >= 60.0f) {
    // The part of the frame past the minute is dropped, as the timer always has.
    ++minuteCount;
    secondsCount = 0;
  } else if (minuteCount >= 60) {
    minuteCount = 0;
    ++hourCount;
  }
}

void LevelPlacementManager::MissionCompleted() {
  // Set before the sequence starts, because FinishDance and OnSkip do nothing without it.
  dancing_ = true;
  // The handle is kept so that OnSkip can stop the sequence.
  danceSequence_ = StartSequence(MissionComplete());
}

// The index is tested again here since an empty list leaves nothing to pick. The caller gets null
// for that and for an unset entry.
Entity* LevelPlacementManager::DanceMusic() {
  if (randomSound2 < 0 || randomSound2 >= static_cast<int>(danceSounds.size())) {
    GetEngine().LogOnce("LevelPlacementManager.danceSounds/" + std::to_string(danceSounds.size()),
                         "LevelPlacementManager.danceSounds: no entry " + std::to_string(randomSound2) + " of " +
                             std::to_string(danceSounds.size()) + "; no dance music");
    return nullptr;
  }
  return danceSounds[static_cast<size_t>(randomSound2)].get();
}

Sequence LevelPlacementManager::MissionComplete() {
  Show(winVO, true);
  for (auto& e : deactivate) Show(e, false);
  remainingEnemy = 10;  // the per-frame check no longer sees a finished level
  // Both waits below count game time, so a stopped or slowed clock would hold up the dance.
  GetEngine().GetTime().timeScale = 1;
  if (Entity* music = DanceMusic()) music->SetActive(true);
  co_await Wait(kVictorySeconds);  // game time
  for (auto& e : objects) Show(e, false);
  Show(ui, false);
  Show(dance, true);
  // The dance object is already shown here; this leaves only the equipped model in it.
  ChooseDanceModel();
  Show(skip, true);
  co_await Wait(duration);  // game time
  FinishDance();
}

// Reached from the end of the sequence and from OnSkip. The flag is cleared at once, so whichever
// comes second returns and the closing screen opens a single time.
void LevelPlacementManager::FinishDance() {
  if (!dancing_) return;
  dancing_ = false;
  Show(ui, true);
  Show(dance, false);
  Show(skip, false);
  if (Entity* music = DanceMusic()) music->SetActive(false);
  ShowMissionCompleteScreen();
}

void LevelPlacementManager::OnSkip() {
  if (!dancing_) return;
  // The sequence is stopped first, or it would go on with its remaining steps after the dance has
  // been put away.
  StopSequence(danceSequence_);
  FinishDance();
}

void LevelPlacementManager::ChooseDanceModel() {
  const int c = GetEngine().Store().GetInt("Equiped");
  // A stored number outside 0 to 4 names no model, so all are left as they are.
  if (c < 0 || c > 4) return;
  // The equipped model is not switched on, only the others off: with 2 stored, models 0, 1, 3 and
  // 4 are hidden.
  for (size_t i = 0; i < models.size(); ++i)
    if (static_cast<int>(i) != c) Show(models[i], false);
}

// The tagged object comes first. If there is none, or it lacks the component, the search goes
// through the components, and only that search heeds includeInactive.
LevelPlacementManager* LevelPlacementManager::Find(Engine& engine, bool includeInactive) {
  if (Entity* tagged = engine.Objects().FindWithTag("LevelPlacementManager"))
    if (auto* lpm = tagged->GetComponent<LevelPlacementManager>()) return lpm;
  return engine.Objects().FindComponent<LevelPlacementManager>(includeInactive);
}

// The percentages are fixed texts, not worked out from play. Levels not listed give an empty text,
// which the caller takes as no note.
std::string LevelPlacementManager::PerformanceNote(int level) {
  switch (level) {
    case 6: return "Great! You are doing better than 15% players.";
    case 23: return "Awesome! You are playing better than 33% players.";
    case 39: return "Awesome! You are playing better than 49% players.";
    case 52: return "Awesome! You are playing better than 28% players.";
    case 71: return "Awesome! You are playing better than 70% players.";
    case 87: return "Awesome! You are playing better than 61% players.";
    case 98: return "Awesome! You are playing better than 95% players.";
    default: return {};
  }
}

void LevelPlacementManager::ShowCompleteScreen() { Show(missionCompleteScreenObject, true); }

// The first matching branch wins, and a level stands in one list at most, so a number added to one
// must not be in another. Level 7 opens rewardPanel, 8 reward2Panel, 15 the rating, 23 a note, and
// 9 matches nothing and gets the plain screen.
void LevelPlacementManager::ShowMissionCompleteScreen() {
  SettingsStore& store = GetEngine().Store();
  const int n = rateUsIndex;
  // Shared by the levels of the second list and by level 2 once its gun offer has been answered.
  auto grenadeReward = [&] {
    store.SetInt("Reward1", 1);
    Show(rewardPanel, true);
  };
  if (In({1, 4, 8, 14, 19, 28, 33, 38, 43, 48, 53, 59, 66, 72, 79, 84, 89, 94, 99}, n)) {
    store.SetInt("Reward2", 1);
    Show(reward2Panel, true);
  } else if (In({3, 7, 13, 18, 22, 27, 31, 36, 41, 46, 51, 57, 63, 68, 73, 78, 82, 88, 93, 97}, n)) {
    grenadeReward();
  } else if (n == 2) {
    // The gun is offered in mode 0 only, and only while GunUnlocked is 0. Accepting and ignoring
    // both store 2, so playing level 2 again brings the grenade reward.
    if (Mode() != 0)
      ShowCompleteScreen();
    else if (store.GetInt("GunUnlocked") == 0)
      Show(gunPanel, true);
    else
      grenadeReward();
  } else if (In({5, 11, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95}, n)) {
    // StarPrefs turns 1 with a rating of four or five stars; from then on these levels go straight
    // to the complete screen.
    if (store.GetInt("StarPrefs") == 0) {
      Show(rateUsPanel, true);
      if (AdsService::Instance.IsLive(GetEngine())) AdsService::Instance.Get(GetEngine())->HideSmallBanner();
    } else {
      ShowCompleteScreen();
    }
  } else if (std::string note = PerformanceNote(n); !note.empty()) {
    Show(performancePanel, true);
    // performanceText refers to an object, so its Text has to be fetched and may be missing; the
    // panel is shown either way.
    Text* label = performanceText ? performanceText->GetComponent<Text>() : nullptr;
    if (label)
      label->SetText(note);
    else
      LogLine("LevelPlacementManager.performanceText: no Text to show the note on");
  } else if (n == kFinalLevel) {
    Show(finalMissionComplete, true);
  } else {
    ShowCompleteScreen();
  }
}

// The common ending of the reward, cup and note buttons. The counters are raised by the callers
// that give something.
void LevelPlacementManager::Collect() {
  if (collectSound) collectSound->Play();
  ShowCompleteScreen();
}

void LevelPlacementManager::OnCollect() {
  Collect();
  SettingsStore& store = GetEngine().Store();
  // Two are added to the stored stock, with kStockRange as the range the counter is given.
  AddToCounter(store, "GrenadeCounter", 2, kStockRange, "LevelPlacementManager.OnCollect");
}

void LevelPlacementManager::OnCollectHealth() {
  Collect();
  SettingsStore& store = GetEngine().Store();
  AddToCounter(store, "KitCounter", 2, kStockRange, "LevelPlacementManager.OnCollectHealth");
}

void LevelPlacementManager::OnCup() { Collect(); }
void LevelPlacementManager::OnPerformanceOk() { Collect(); }

// Takes the offer: besides marking it as answered, this stores the gun as owned and selected,
// which OnIgnore leaves out.
void LevelPlacementManager::OnFamasUnlock() {
  SettingsStore& store = GetEngine().Store();
  store.SetInt("GunUnlocked", 2);
  store.SetInt("EW", 3);  // the Famas becomes the armoury's selection
  store.SetInt("4Famas_F1", 1);
  Show(gunPanel, false);
  ShowCompleteScreen();
}

void LevelPlacementManager::OnIgnore() {
  Show(gunPanel, false);
  // Marks the offer as answered, so declining it is final.
  GetEngine().Store().SetInt("GunUnlocked", 2);
  ShowCompleteScreen();
}

// Stars count from 0, so id 2 lights three of them. With id 3 or 4 the rating is stored and the
// link opens; with 0 to 2 the feedback panel is shown and nothing is stored.
void LevelPlacementManager::RateUsButton(int id) {
  if (id < 0 || id > 4) {
    LogLine("LevelPlacementManager.RateUsButton: star " + std::to_string(id) + " is outside 0..4; ignored");
    return;
  }
  starIndex = id;
  // Shows each star up to the chosen one. A list that is too short is logged, and the rating still
  // counts.
  for (int i = 0; i <= id; ++i) {
    if (i < static_cast<int>(stars.size()))
      Show(stars[static_cast<size_t>(i)], true);
    else
      GetEngine().LogOnce("LevelPlacementManager.stars/" + std::to_string(stars.size()),
                           "LevelPlacementManager.stars: " + std::to_string(stars.size()) +
                               " stars, star " + std::to_string(i) + " not shown");
  }
  if (id >= 3) {
    GetEngine().Store().SetInt("StarPrefs", 1);
    OnYes();
  } else {
    Show(feebackpanel, true);
  }
}

// Also the last step of a high rating in RateUsButton, which stores StarPrefs first; called on its
// own it stores nothing.
void LevelPlacementManager::OnYes() {
  GetEngine().App().OpenURL(rateUsLink);
  Show(rateUsPanel, false);
  ShowCompleteScreen();
}

// Closes the rating without storing StarPrefs, so the panel comes back at the next level that asks
// for it.
void LevelPlacementManager::OK() {
  Show(rateUsPanel, false);
  ShowCompleteScreen();
}

void LevelPlacementManager::OnNo() { OK(); }

void LevelPlacementManager::Reflect(ClassBuilder<LevelPlacementManager>& c) {
  c.State("mainMenuData", &LevelPlacementManager::mainMenuData);
  c.Field("enemyToSpawnAtFirst", &LevelPlacementManager::enemyToSpawnAtFirst);
  c.Field("EnemiesInlevel", &LevelPlacementManager::EnemiesInlevel);
  c.Field("bossInLevel", &LevelPlacementManager::bossInLevel);
  c.Field("bombInLevel", &LevelPlacementManager::bombInLevel);
  c.Field("bossCutSceneId", &LevelPlacementManager::bossCutSceneId);
  c.Field("helicopterCutSceneId", &LevelPlacementManager::helicopterCutSceneId);
  c.Field("rotationCutSceneId", &LevelPlacementManager::rotationCutSceneId);
  c.Field("goons", &LevelPlacementManager::goons);
  c.Field("boss", &LevelPlacementManager::boss);
  c.State("totalEnemies", &LevelPlacementManager::totalEnemies);
  c.State("remainingEnemy", &LevelPlacementManager::remainingEnemy);
  c.State("KilledEnemies", &LevelPlacementManager::KilledEnemies);
  c.State("headShots", &LevelPlacementManager::headShots);
  c.State("remainingBomb", &LevelPlacementManager::remainingBomb);
  c.Field("enemies", &LevelPlacementManager::enemies);
  c.Field("levelIndex", &LevelPlacementManager::levelIndex);
  c.Field("audios1", &LevelPlacementManager::audios1);
  c.Field("audios2", &LevelPlacementManager::audios2);
  c.Field("audios3", &LevelPlacementManager::audios3);
  c.Field("ui", &LevelPlacementManager::ui);
  c.Field("dance", &LevelPlacementManager::dance);
  c.Field("skip", &LevelPlacementManager::skip);
  c.Field("objects", &LevelPlacementManager::objects);
  c.Field("deactivate", &LevelPlacementManager::deactivate);
  c.Field("winVO", &LevelPlacementManager::winVO);
  c.Field("danceSounds", &LevelPlacementManager::danceSounds);
  c.State("randomSound2", &LevelPlacementManager::randomSound2);
  c.Field("models", &LevelPlacementManager::models);
  c.Field("duration", &LevelPlacementManager::duration);
  c.State("shouldFalse", &LevelPlacementManager::shouldFalse);
  c.Field("missionCompleteScreenObject", &LevelPlacementManager::missionCompleteScreenObject);
  c.Field("finalMissionComplete", &LevelPlacementManager::finalMissionComplete);
  c.Field("rewardPanel", &LevelPlacementManager::rewardPanel);
  c.Field("reward2Panel", &LevelPlacementManager::reward2Panel);
  c.Field("gunPanel", &LevelPlacementManager::gunPanel);
  c.Field("performancePanel", &LevelPlacementManager::performancePanel);
  c.Field("performanceText", &LevelPlacementManager::performanceText);
  c.Field("reward1", &LevelPlacementManager::reward1);
  c.Field("reward2", &LevelPlacementManager::reward2);
  c.Field("rateUsPanel", &LevelPlacementManager::rateUsPanel);
  c.Field("feebackpanel", &LevelPlacementManager::feebackpanel);
  c.Field("stars", &LevelPlacementManager::stars);
  c.State("starIndex", &LevelPlacementManager::starIndex);
  c.State("rateUsIndex", &LevelPlacementManager::rateUsIndex);
  c.Field("collectSound", &LevelPlacementManager::collectSound);
  c.Field("rateUsLink", &LevelPlacementManager::rateUsLink);
  c.State("secondsCount", &LevelPlacementManager::secondsCount);
  c.State("minuteCount", &LevelPlacementManager::minuteCount);
  c.State("hourCount", &LevelPlacementManager::hourCount);
  // OnUpdate calls this one by name through Invoke and IsInvoking, so this string and the two
  // there must stay the same.
  c.Op("MissionCompleted", &LevelPlacementManager::MissionCompleted);
  c.Op("ShowMissionCompleteScreen", &LevelPlacementManager::ShowMissionCompleteScreen);
  c.Op("OnSkip", &LevelPlacementManager::OnSkip);
  c.Op("OnCollect", &LevelPlacementManager::OnCollect);
  c.Op("OnCollectHealth", &LevelPlacementManager::OnCollectHealth);
  c.Op("OnCup", &LevelPlacementManager::OnCup);
  c.Op("OnPerformanceOk", &LevelPlacementManager::OnPerformanceOk);
  c.Op("OnFamasUnlock", &LevelPlacementManager::OnFamasUnlock);
  c.Op("OnIgnore", &LevelPlacementManager::OnIgnore);
  c.Op("RateUsButton", &LevelPlacementManager::RateUsButton);
  c.Op("OnYes", &LevelPlacementManager::OnYes);
  c.Op("OK", &LevelPlacementManager::OK);
  c.Op("OnNo", &LevelPlacementManager::OnNo);
}

}  // namespace outpost
