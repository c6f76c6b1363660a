#include "game/enemies/EnemyDeathHandling.h"

#include <string>
#include <vector>

#include "game/core/UserStatsHolder.h"
#include "game/enemies/AIHealthEvents.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemySpawnerTDM.h"
#include "game/enemies/MyCustomID.h"
#include "game/enemies/MyEnemySpawner.h"
#include "game/level/LevelPlacementManager.h"
#include "game/core/TeamCounters.h"
#include "game/core/StoredCounters.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

namespace {
constexpr const char* kWho = "EnemyDeathHandling";
constexpr int kPlayerSlot = 4;      // playersPoints slot of the player
constexpr int kCompanionSlots = 4;  // playersPoints slots 0..3 are companions

template <class T>
T* OnSoldier(Entity& soldier) {
  if (T* t = soldier.GetComponentInChildren<T>(true)) return t;
  return soldier.GetComponentInParent<T>();
}

LevelPlacementManager* LevelPlacement(Engine& engine) { return LevelPlacementManager::Find(engine); }

// Removes the soldier (or the listed object it lies under) from a list of objects.
void RemoveFrom(std::vector<Ref<Entity>>& list, Entity& soldier) {
  std::erase_if(list, [&](const Ref<Entity>& e) { return e && soldier.IsSelfOrUnder(e.get()); });
}

// Adds 1 to entry `slot` of a list of kills; returns the new value (0 when it has no such entry).
int AddToSlot(Engine& engine, std::vector<int>& list, const char* field, int slot) {
  if (slot < 0 || slot >= static_cast<int>(list.size())) {
    engine.LogOnce(std::string(kWho) + "/" + field + "#" + std::to_string(slot),
                   std::string(kWho) + ": EnemySpawnerTDM." + field + " has no slot " + std::to_string(slot) +
                       "; the kill is not credited there");
    return 0;
  }
  return ++list[static_cast<size_t>(slot)];
}

// Plays entry `index` of a list of announcements.
void Play(Engine& engine, const std::vector<Ref<AudioSource>>& list, const char* field, int index) {
  AudioSource* source = index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get()
                                                                           : nullptr;
  if (!source) {
    engine.LogOnce(std::string(kWho) + "/" + field + "#" + std::to_string(index),
                   std::string(kWho) + ": EnemySpawnerTDM." + field + " has no audio source at " +
                       std::to_string(index) + "; announcement skipped");
    return;
  }
  source->Play();
}

// A soldier of team `t` died in a team match: the other side scores.
void ScoreTeamDeath(Engine& engine, EnemySpawnerTDM* match, int t) {
  engine.Get<AIHealthEvents>().OnTDMEnemyDeathEvent.Raise(t);
  Random& random = engine.GetRandom();
  TeamCounters& counters = engine.Get<TeamCounters>();
  auto play = [&](bool own, int index) {
    if (match) Play(engine, own ? match->playerAudios : match->audios, own ? "playerAudios" : "audios", index);
  };
  if (t != 0) {
    ++counters.playerPoints;
    SettingsStore& store = engine.Store();
    if (store.GetInt("Score") == 1) {  // the player's bullet hit an enemy since the last credited kill
      store.SetInt("Score", 0);
      if (!match) return;
      ++match->points;
      const int streak = ++match->streakPoints;
      const int own = AddToSlot(engine, match->playersPoints, "playersPoints", kPlayerSlot);
      if (streak == 2) ++match->doubleKill;
      if (streak == 3) ++match->tripleKill;
      if (streak == 4) ++match->quardoKill;
      if (streak == 5) ++match->pentaKill;
      switch (own) {
        case 1: play(false, 1); break;
        case 2: play(true, 1); break;
        case 3: play(true, 3); break;
        case 5: play(true, 2); break;
        case 7: play(true, 4); break;
        case 10: play(false, 1); break;
        case 11: play(true, 6); break;
        case 15: play(true, 5); break;
        default: break;
      }
    } else {
      if (match) AddToSlot(engine, match->playersPoints, "playersPoints", random.Range(0, kCompanionSlots));
      switch (counters.playerPoints) {
        case 5: play(false, 5); break;
        case 7: play(false, 6); break;
        case 10: play(false, 4); break;
        default: break;
      }
    }
    return;
  }
  ++counters.enemyPoints;
  if (match)
    AddToSlot(engine, match->enemiesPoints, "enemiesPoints",
              random.Range(0, static_cast<int>(match->enemiesPoints.size())));
  switch (counters.enemyPoints) {
    case 1: play(false, 0); break;
    case 3: play(false, 1); break;
    case 5: play(false, 2); break;
    case 6: play(false, 3); break;
    default: break;
  }
}

// A soldier died in a campaign, melee or free-mode level.
void CountLevelDeath(Engine& engine, Entity& soldier, int mode) {
  MyEnemySpawner* spawner = MyEnemySpawner::instance.Get(engine);
  if (spawner)
    RemoveFrom(spawner->enemies, soldier);
  else
    engine.LogOnce(std::string(kWho) + "/MyEnemySpawner",
                         std::string(kWho) + ": the level has no MyEnemySpawner; " + soldier.Path() +
                             " is in no spawner's enemies list");
  LevelPlacementManager* lpm = LevelPlacement(engine);
  if (mode == 4) {
    if (!lpm) return;  // free mode without a level controller counts and spawns nothing
    ++lpm->KilledEnemies;
    if (spawner) spawner->EnemySpawner();
    return;
  }
  // The replacement is spawned inside the raise, before the kill is counted.
  engine.Get<AIHealthEvents>().OnEnemyDeathEvent.Raise();
  if (!lpm) {
    engine.LogOnce(std::string(kWho) + "/LevelPlacementManager",
                         std::string(kWho) + ": the level has no LevelPlacementManager; kills are not counted");
    return;
  }
  // Never below 0: the level completes on a frame that sees exactly 0, and two deaths in one
  // frame (one blast) would otherwise step over it and leave the level without an end.
  if (lpm->remainingEnemy > 0) --lpm->remainingEnemy;
  ++lpm->KilledEnemies;
  const MyCustomID* id = OnSoldier<MyCustomID>(soldier);
  const char* key = id && id->isBoss ? "BossKill" : "TotalKill";
  SettingsStore& store = engine.Store();
  AddToCounter(store, key, 1, kTallyRange, kWho);
}
}  // namespace

void HandleSoldierDeath(SoldierHealth& health) {
  Engine& engine = health.GetEngine();
  Entity* soldier = health.GetEntity();
  if (!soldier) return;
  const UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine);
  const int mode = holder ? holder->modeID : 0;
  const bool teamMatch = UserStatsHolder::IsTeamMatch(mode);
  const int team = health.TeamNumber();
  // The team-match spawner, when the level has a live one.
  EnemySpawnerTDM* match = teamMatch ? EnemySpawnerTDM::enemySpawnerTDM.Get(engine) : nullptr;
  if (health.Enabled()) {  // the first death: MakeRagdoll disables the component
    health.MakeRagdoll();
    if (teamMatch)
      ScoreTeamDeath(engine, match, team);
    else if (mode == 0 || mode == 2 || mode == 4)
      CountLevelDeath(engine, *soldier, mode);
  }
  if (auto* controller = OnSoldier<EnemyController>(*soldier)) controller->DropEnemyGun();
  health.StopBrain();
  health.SetEnabled(false);
  if (match) {
    RemoveFrom(team != 0 ? match->enemyList : match->playerList, *soldier);
    LogLine("Removed");
  }
}

}  // namespace outpost
