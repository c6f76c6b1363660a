#include "game/enemies/EnemyDeathHandling.h"

#include <string>
#include <vector>

#include "game/core/UserStatsHolder.h"
#include "game/enemies/AIHealthEvents.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/MyCustomID.h"
#include "game/enemies/MyEnemySpawner.h"
#include "game/level/LevelPlacementManager.h"
#include "game/level/LevelSeams.h"
#include "game/level/TeamCounters.h"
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

// The team match's own fields, through its registered name (the class lives in another module).
struct TeamMatch {
  Component* tdm = nullptr;

  int Add(const char* field, int delta) {
    if (!tdm) return 0;
    const int v = level_seams::GetIntField(*tdm, field, kWho) + delta;
    level_seams::SetField(*tdm, field, v, kWho);
    return v;
  }
  int Size(const char* field) {
    if (!tdm) return 0;
    Json list = level_seams::GetField(*tdm, field, kWho);
    return list.is_array() ? static_cast<int>(list.size()) : 0;
  }
  // Adds 1 to entry `slot` of an int list; returns the new value (0 when it has no such entry).
  int AddToSlot(const char* field, int slot) {
    if (!tdm) return 0;
    Json list = level_seams::GetField(*tdm, field, kWho);
    if (!list.is_array() || slot < 0 || slot >= static_cast<int>(list.size()) ||
        !list[static_cast<size_t>(slot)].is_number()) {
      level_seams::LogOnce(std::string(kWho) + "/" + field + "#" + std::to_string(slot),
                           std::string(kWho) + ": " + teamSpawnerClassName + "." + field + " has no slot " +
                               std::to_string(slot) + "; the kill is not credited there");
      return 0;
    }
    Json& entry = list[static_cast<size_t>(slot)];
    entry = entry.get<int>() + 1;
    const int v = entry.get<int>();
    level_seams::SetField(*tdm, field, list, kWho);
    return v;
  }
  // Plays entry `index` of a list of audio sources.
  void Play(const char* field, int index) {
    if (!tdm) return;
    Json list = level_seams::GetField(*tdm, field, kWho);
    Entity* e = nullptr;
    if (list.is_array() && index < static_cast<int>(list.size())) {
      const Json& ref = list[static_cast<size_t>(index)];
      if (ref.is_object() && ref.contains("$id")) e = tdm->GetEngine().FindById(ref["$id"].get<uint64_t>());
    }
    AudioSource* source = e && e->IsAlive() ? e->GetComponent<AudioSource>() : nullptr;
    if (!source) {
      level_seams::LogOnce(std::string(kWho) + "/" + field + "#" + std::to_string(index),
                           std::string(kWho) + ": " + teamSpawnerClassName + "." + field + " has no audio source at " +
                               std::to_string(index) + "; announcement skipped");
      return;
    }
    source->Play();
  }
  // Takes the soldier off a list of objects.
  void Remove(const char* field, Entity& soldier) {
    if (!tdm) return;
    Json list = level_seams::GetField(*tdm, field, kWho);
    if (!list.is_array()) return;
    Json kept = Json::array();
    for (const Json& ref : list) {
      Entity* e =
          ref.is_object() && ref.contains("$id") ? tdm->GetEngine().FindById(ref["$id"].get<uint64_t>()) : nullptr;
      if (!(e && soldier.IsSelfOrUnder(e))) kept.push_back(ref);
    }
    level_seams::SetField(*tdm, field, kept, kWho);
  }
};

// A soldier of team `t` died in a team match: the other side scores.
void ScoreTeamDeath(Engine& engine, TeamMatch& match, int t) {
  AIHealthEvents::OnTDMEnemyDeathEvent.Raise(t);
  Random& random = engine.GetRandom();
  if (t != 0) {
    ++TeamCounters::playerPoints;
    SettingsStore& store = engine.Store();
    if (store.GetInt("Score") == 1) {  // the player's bullet hit an enemy since the last credited kill
      store.SetInt("Score", 0);
      match.Add("points", 1);
      const int streak = match.Add("streakPoints", 1);
      const int own = match.AddToSlot("playersPoints", kPlayerSlot);
      if (streak == 2) match.Add("doubleKill", 1);
      if (streak == 3) match.Add("tripleKill", 1);
      if (streak == 4) match.Add("quardoKill", 1);
      if (streak == 5) match.Add("pentaKill", 1);
      switch (own) {
        case 1: match.Play("audios", 1); break;
        case 2: match.Play("playerAudios", 1); break;
        case 3: match.Play("playerAudios", 3); break;
        case 5: match.Play("playerAudios", 2); break;
        case 7: match.Play("playerAudios", 4); break;
        case 10: match.Play("audios", 1); break;
        case 11: match.Play("playerAudios", 6); break;
        case 15: match.Play("playerAudios", 5); break;
        default: break;
      }
    } else {
      if (match.tdm) match.AddToSlot("playersPoints", random.Range(0, kCompanionSlots));
      switch (TeamCounters::playerPoints) {
        case 5: match.Play("audios", 5); break;
        case 7: match.Play("audios", 6); break;
        case 10: match.Play("audios", 4); break;
        default: break;
      }
    }
    return;
  }
  ++TeamCounters::enemyPoints;
  if (match.tdm) match.AddToSlot("enemiesPoints", random.Range(0, match.Size("enemiesPoints")));
  switch (TeamCounters::enemyPoints) {
    case 1: match.Play("audios", 0); break;
    case 3: match.Play("audios", 1); break;
    case 5: match.Play("audios", 2); break;
    case 6: match.Play("audios", 3); break;
    default: break;
  }
}

// A soldier died in a campaign, melee or free-mode level.
void CountLevelDeath(Engine& engine, Entity& soldier, int mode) {
  if (MyEnemySpawner::instance.IsLive())
    RemoveFrom(MyEnemySpawner::instance->enemies, soldier);
  else
    level_seams::LogOnce(std::string(kWho) + "/MyEnemySpawner",
                         std::string(kWho) + ": the level has no MyEnemySpawner; " + soldier.Path() +
                             " is in no spawner's enemies list");
  LevelPlacementManager* lpm = LevelPlacement(engine);
  if (mode == 4) {
    if (!lpm) return;  // free mode without a level controller counts and spawns nothing
    ++lpm->KilledEnemies;
    if (MyEnemySpawner::instance.IsLive()) MyEnemySpawner::instance->EnemySpawner();
    return;
  }
  // The replacement is spawned inside the raise, before the kill is counted.
  AIHealthEvents::OnEnemyDeathEvent.Raise();
  if (!lpm) {
    level_seams::LogOnce(std::string(kWho) + "/LevelPlacementManager",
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
  store.SetInt(key, store.GetInt(key) + 1);
}
}  // namespace

void HandleSoldierDeath(SoldierHealth& health) {
  Engine& engine = health.GetEngine();
  Entity* soldier = health.GetEntity();
  if (!soldier) return;
  const int mode = UserStatsHolder::Instance.IsLive() ? UserStatsHolder::Instance->modeID : 0;
  const bool teamMatch = UserStatsHolder::IsTeamMatch(mode);
  const int team = health.TeamNumber();
  TeamMatch match;
  if (teamMatch) match.tdm = level_seams::FindLive(engine, teamSpawnerClassName);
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
  if (teamMatch && match.tdm) {
    match.Remove(team != 0 ? "enemyList" : "playerList", *soldier);
    LogLine("Removed");
  }
}

}  // namespace outpost
