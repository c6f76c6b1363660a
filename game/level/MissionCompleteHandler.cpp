/*
 * Does the work of the result screen at the moment it is enabled: silences the level, plays the
 * jingle, pays the reward, advances progress and starts the count-ups. OnCreate first looks up the
 * selection and the placement manager that OnEnable reads. The amount stays in getRewardedAmount,
 * where WonReward reads it, and OnDisable hides panels held by the placement manager.
 */
#include "game/level/MissionCompleteHandler.h"

#include "game/audio/GamePlaySoundHandler.h"
#include "game/core/Cash.h"
#include "game/core/StoredCounters.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/ResultCounting.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr int kCashStep = 500;      // the cash label rises by this per step
constexpr float kJingleVolume = 0.6f;
constexpr int kFinalLevel = 100;
// Both tables are indexed by environment number - 1; mode 0 uses the first, mode 2 the second.
constexpr const char* kCampaignKeys[] = {"Env_1", "Env_2", "Env_3", "Env_4"};
constexpr const char* kMeleeKeys[] = {"Env_21", "Env_22", "Env_23", "Env_24"};
}  // namespace

void MissionCompleteHandler::OnCreate() {
  GetEngine().ProvideBy<LevelReward>(*this, *this);
  Engine& engine = GetEngine();
  if (Entity* holder = engine.Objects().FindWithTag("MainDataHolder"))
    statsHolder.Reset(holder->GetComponent<UserStatsHolder>());
  if (!statsHolder) LogLine("MissionCompleteHandler.statsHolder: no object tagged \"MainDataHolder\"");
  LPM.Reset(engine.Objects().FindComponent<LevelPlacementManager>(true));
}

// Only winning the frontier level counts, so replaying an earlier one changes nothing. In campaign
// a stored 7 advances on winning level 7; in melee a stored 6 does, since 6 + 1 is 7.
void MissionCompleteHandler::AdvanceProgress(Engine& engine, int mode, int env, int level) {
  if (env < 1 || env > 4) return;
  SettingsStore& store = engine.Store();
  const char* const* keys = nullptr;
  // The range check above keeps env - 1 inside the four-entry tables.
  if (mode == 0 && level == store.GetInt(kCampaignKeys[env - 1]))
    keys = kCampaignKeys;
  else if (mode == 2 && level == static_cast<long long>(store.GetInt(kMeleeKeys[env - 1])) + 1)
    keys = kMeleeKeys;
  if (!keys) return;
  for (int i = 0; i < 4; ++i) AddToCounter(store, keys[i], 1, kProgressRange, "MissionCompleteHandler");
}

void MissionCompleteHandler::PlayJingle(GamePlaySoundHandler* handler) {
  if (!handler) {
    LogLine("MissionCompleteHandler.soundHandler: no GamePlaySoundHandler; no jingle");
    return;
  }
  handler->PlayJingle(1, kJingleVolume);
}

void MissionCompleteHandler::OnEnable() {
  Engine& engine = GetEngine();
  SettingsStore& store = engine.Store();
  // Stopping every source has to come before the jingle, which it would otherwise cut off. Without
  // a live level manager the sources are stopped one by one.
  if (LevelManagerScript::instance.IsLive(GetEngine()))
    LevelManagerScript::instance.Get(GetEngine())->StopAllAudioSource();
  else
    for (AudioSource* s : FindAllAudioSources(engine)) s->Stop();
  Entity* handlerObject = soundHandler ? soundHandler.get() : engine.Objects().FindWithTag("GP_SoundManager");
  GamePlaySoundHandler* handler = handlerObject ? handlerObject->GetComponent<GamePlaySoundHandler>() : nullptr;
  PlayJingle(handler);

  const int level = statsHolder ? statsHolder->selectedLevelID : 0;
  // Level 1 reads entry 0. A missing selection gives level 0, which fails this test and pays
  // nothing.
  if (level >= 1 && level <= static_cast<int>(RewardedAmount.size())) {
    getRewardedAmount = RewardedAmount[static_cast<size_t>(level - 1)];
  } else {
    // Clears the amount of an earlier opening, so WonReward does not report it for this level.
    getRewardedAmount = 0;
    LogLine("MissionCompleteHandler.RewardedAmount: no entry for level " + std::to_string(level) + " (" +
            std::to_string(RewardedAmount.size()) + " entries); no reward paid");
  }
  // The full reward is added before the count-up starts, so what is paid does not depend on how
  // far the label gets.
  AddCash(store, getRewardedAmount, "MissionCompleteHandler");

  if (crossHair) crossHair->SetActive(false);
  // The callback runs after OnEnable has returned, so it holds a Ref and checks it at each coin
  // instead of keeping the raw pointer.
  Ref<GamePlaySoundHandler> handlerRef(handler);
  auto coin = [handlerRef] {
    if (GamePlaySoundHandler* h = handlerRef.get()) h->PlayRandomCoinEffect();
  };
  StartSequence(result_counting::CountUp(cashTM, getRewardedAmount, kCashStep, "MissionCompleteHandler.cashTM", coin));

  // The final level has no successor, so progress stays as it is too. Without a selection the mode
  // and environment are unknown, and progress is skipped as well.
  if (level == kFinalLevel) {
    if (btnNext) btnNext->SetActive(false);
  } else if (statsHolder) {
    AdvanceProgress(engine, statsHolder->modeID, statsHolder->selectedEnvID, level);
  }

  // Looks again in case OnCreate found no manager. By now cash and progress are done, so returning
  // early loses only the time and the two counts.
  if (!LPM) LPM.Reset(engine.Objects().FindComponent<LevelPlacementManager>(true));
  if (!LPM) {
    LogLine("MissionCompleteHandler.LPM: no LevelPlacementManager; time, kills and headshots not shown");
    return;
  }
  if (TimerTM) TimerTM->SetText(result_counting::TimeText(*LPM));
  StartSequence(result_counting::CountUp(killedEnemyCount, LPM->KilledEnemies, 1,
                                         "MissionCompleteHandler.killedEnemyCount"));
  StartSequence(result_counting::CountUp(headshotEnemyCount, LPM->headShots, 1,
                                         "MissionCompleteHandler.headshotEnemyCount"));
}

void MissionCompleteHandler::OnDisable() {
  LevelPlacementManager* lpm = LPM.get();
  if (!lpm) return;
  for (Entity* e : {lpm->gunPanel.get(), lpm->reward1.get(), lpm->reward2.get(), lpm->performancePanel.get()})
    if (e) e->SetActive(false);
}

// The strings are the names by which lookups such as level_seams::GetField find these members, so
// they must survive a member's renaming. State marks values the code sets itself, Field those
// configured from outside.
void MissionCompleteHandler::Reflect(ClassBuilder<MissionCompleteHandler>& c) {
  c.Field("RewardedAmount", &MissionCompleteHandler::RewardedAmount);
  c.State("getRewardedAmount", &MissionCompleteHandler::getRewardedAmount);
  c.Field("cashTM", &MissionCompleteHandler::cashTM);
  c.Field("TimerTM", &MissionCompleteHandler::TimerTM);
  c.Field("killedEnemyCount", &MissionCompleteHandler::killedEnemyCount);
  c.Field("headshotEnemyCount", &MissionCompleteHandler::headshotEnemyCount);
  c.Field("crossHair", &MissionCompleteHandler::crossHair);
  c.Field("btnNext", &MissionCompleteHandler::btnNext);
  c.Field("soundHandler", &MissionCompleteHandler::soundHandler);
  c.State("statsHolder", &MissionCompleteHandler::statsHolder);
  c.State("LPM", &MissionCompleteHandler::LPM);
}

}  // namespace outpost
