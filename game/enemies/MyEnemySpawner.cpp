/*
 * Fills a campaign level with soldiers and tops it up as they die. OnStart fixes the level's
 * totals, then EnemySpawner brings a first batch and moves the player; after that each death event
 * starts Replacement, which adds a soldier, the boss, or nothing once the total is reached. The
 * shared count totalEnemiesSpawned ties these steps together: SpawnAt raises it and Replacement
 * compares it with both totals. Mode 4 has its own path, with a fixed total of five and neither
 * hint nor player placement. Tables and templates come from the LevelPlacementManager, and
 * unusable entries are logged.
 */
#include "game/enemies/MyEnemySpawner.h"

#include <algorithm>

#include "game/core/MainMenuMemory.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/AIHealthEvents.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyDeathHandling.h"
#include "game/enemies/MyCustomID.h"
#include "game/level/LevelPlacementManager.h"
#include "game/combat/SwtichingWeaponsScript.h"
#include "game/core/CampaignSpawner.h"
#include "game/core/CutsceneDirector.h"
#include "game/core/SoldierGuns.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "MyEnemySpawner";
constexpr int kFreeModeSoldiers = 5;      // free mode keeps this many on the field
constexpr int kFirstPlayerPoints = 5;     // levels 1..10 start the player at one of the first five
constexpr int kAnyPlayerPointLevel = 10;  // from the level after this one, any player point
constexpr int kKnife = 10;                // weapon number of the knife (melee levels)
constexpr float kHintDelay = 10.0f;       // s of game time from the first batch to the hint
constexpr float kHintSeconds = 3.8f;      // s of game time the hint stays

// The entry of a per-level table for level number `level`, or false after one log line
// naming the table and the level.
bool TableEntry(Engine& engine, const std::vector<int>& table, const char* name, int level, const char* skipped,
                int& out) {
  // Levels count from 1 and entries from 0: level 3 reads entry 2. Level 0, which SelectedLevel
  // gives without a live stats holder, is refused here.
  if (level < 1 || level > static_cast<int>(table.size())) {
    engine.LogOnce(
        std::string(kWho) + "/" + name + "#" + std::to_string(level) + "/" + std::to_string(table.size()),
        std::string(kWho) + ": LevelPlacementManager." + name + " has no entry for level " + std::to_string(level) +
            " (the table has " + std::to_string(table.size()) + "); " + skipped);
    // `out` is left untouched, so the caller's starting value (0 in both calls below) stands.
    return false;
  }
  out = table[static_cast<size_t>(level - 1)];
  return true;
}
}  // namespace

void MyEnemySpawner::OnCreate() {
  // The first live spawner is the level's: the class-wide instance, and what a pause reaches.
  if (!instance.IsLive(GetEngine())) {
    instance.Set(this);
    GetEngine().ProvideBy<CampaignSpawner>(*this, *this);
  }
  AudioListener::SetVolume(GetEngine(), 1);
  // The listener stays off from creation until OnStart switches it back on.
  if (audioListener) audioListener->SetEnabled(false);
  Lpm();
}

void MyEnemySpawner::OnEnable() {
  // A zero connection means not subscribed. The test keeps a repeated enable from subscribing
  // twice, which would start two replacements for one death.
  if (deathConnection_ == 0)
    deathConnection_ = GetEngine().Get<AIHealthEvents>().OnEnemyDeathEvent.Subscribe(this, [this] { EnemyDeath(); });
}

void MyEnemySpawner::OnDisable() {
  if (deathConnection_ != 0) GetEngine().Get<AIHealthEvents>().OnEnemyDeathEvent.Unsubscribe(deathConnection_);
  deathConnection_ = 0;
}

int MyEnemySpawner::Mode() const { return UserStatsHolder::ModeOf(GetEngine()); }

// The level number used for the per-level tables. PlacePlayer goes by SelectedLevel instead, so
// the two can differ when the menu's choice and the stats holder disagree.
int MyEnemySpawner::ListLevel() const {
  const int lastID = GetEngine().Get<MainMenuMemory>().lastID;
  if (lastID > 0) return lastID;
  // No level was chosen in the menu's list this run (a level opened some other way): the
  // selected level is the one the list would have given.
  GetEngine().LogOnce("MyEnemySpawner.ID", "MyEnemySpawner: no level chosen in the level list (ID " +
                                                std::to_string(lastID) + "); using level " +
                                                std::to_string(SelectedLevel()));
  return SelectedLevel();
}

int MyEnemySpawner::SelectedLevel() const {
  return UserStatsHolder::Instance.IsLive(GetEngine()) ? UserStatsHolder::Instance.Get(GetEngine())->selectedLevelID : 0;
}

LevelPlacementManager* MyEnemySpawner::Lpm() {
  // An empty reference is looked up again on each call, so a manager that was not there at
  // creation can still be found later.
  if (!lpm_) lpm_.Reset(LevelPlacementManager::Find(GetEngine()));
  return lpm_.get();
}

void MyEnemySpawner::OnStart() {
  const int mode = Mode();
  LevelPlacementManager* lpm = Lpm();
  // In mode 2 the manager is enabled before its totals are read below.
  if (mode == 2 && lpm) lpm->SetEnabled(true);
  if (audioListener) audioListener->SetEnabled(true);
  if (mode == 4) {
    totalEnemies = kFreeModeSoldiers;
  } else if (lpm) {
    totalEnemies = lpm->totalEnemies;
    // A level of 12 with 1 boss gives 11: Replacement sends the boss once 11 soldiers have been
    // spawned.
    enemiesWithoutBoss = totalEnemies - lpm->TableAt(lpm->bossInLevel, "bossInLevel", 0);
  } else {
    GetEngine().LogOnce("MyEnemySpawner.lpm", "MyEnemySpawner: " + GetEntity()->Path() +
                                                   " finds no LevelPlacementManager; the level's total is 0");
  }
  // Must follow the totals above, because the free-mode loop is bounded by totalEnemies.
  EnemySpawner();
  EquipWeapon(UserStatsHolder::Instance.IsLive(GetEngine()) ? UserStatsHolder::Instance.Get(GetEngine())->WeaponEquipedlID : 0);
  if (mode == 2) {
    // The stored weapon has already been drawn by now; the knife then replaces it both in the
    // stats holder and in the player's hand.
    if (UserStatsHolder::Instance.IsLive(GetEngine())) UserStatsHolder::Instance.Get(GetEngine())->WeaponEquipedlID = kKnife;
    EquipWeapon(kKnife);
  }
}

void MyEnemySpawner::SetSoldierGuns(bool enabled) {
  // A spawner that does not run (a team match hides the campaign set) has nothing to stop.
  if (!IsRunning()) return;
  if (Entity* e = roomSound.get())
    if (auto* room = e->GetComponent<AudioSource>()) room->SetEnabled(enabled);
  // Works on the `enemies` list, so a soldier is reached only after it has been added there; a
  // boss joins one frame after it spawns.
  SetGunsOf(enemies, enabled);
}

void MyEnemySpawner::EquipWeapon(int weaponID) {
  // Weapon switching lives on the player.
  if (auto* switching = GetEngine().Objects().FindRunning<SwtichingWeaponsScript>())
    switching->EquipedWeaponByWeaponID(weaponID);
  else
    GetEngine().LogOnce(
        "MyEnemySpawner.SwtichingWeaponsScript",
        "MyEnemySpawner: no live SwtichingWeaponsScript; weapon " + std::to_string(weaponID) + " not drawn");
}

void MyEnemySpawner::EnemySpawner() {
  Random& random = GetEngine().GetRandom();
  // Free mode calls this more than once: the first call fills the field and sets `enemiess`, and
  // each later call adds one soldier at a random point without looking at the total.
  if (Mode() == 4) {
    if (enemiess) {
      SpawnSoldier(random.Range(0, static_cast<int>(spawnPoints.size())));
      return;
    }
    // Two limits apply. From a count of 0, points 0 to 4 get one soldier each; a failed spawn does
    // not raise the count, but `i` still ends the loop after five tries.
    for (int i = 0; i < totalEnemies && totalEnemiesSpawned <= kFreeModeSoldiers - 1; ++i) SpawnSoldier(i);
    enemiess = true;
    return;
  }
  Invoke("ShowInstructions", kHintDelay);
  // Stays 0 when the manager or the table entry is missing: no soldier comes at the start, but the
  // player is still placed.
  int firstBatch = 0;
  if (LevelPlacementManager* lpm = Lpm())
    TableEntry(GetEngine(), lpm->enemyToSpawnAtFirst, "enemyToSpawnAtFirst", ListLevel(), "no first batch", firstBatch);
  for (int i = 0; i < firstBatch; ++i)
    if (!SpawnSoldier(i)) break;  // a missing point or template is logged; the rest would fail alike
  PlacePlayer();
}

void MyEnemySpawner::PlacePlayer() {
  const int count = static_cast<int>(playerPoints.size());
  // The upper bound is excluded. Level 10 draws 0 to 4 however long the list is; level 11 with 12
  // points draws 0 to 11.
  const int k = GetEngine().GetRandom().Range(0, SelectedLevel() <= kAnyPlayerPointLevel ? kFirstPlayerPoints : count);
  // A draw of 4 from a list of 3 ends as no point, which is logged below instead of being read
  // past the end.
  Entity* point = k < count ? playerPoints[static_cast<size_t>(k)].get() : nullptr;
  if (!point) {
    GetEngine().LogOnce("MyEnemySpawner.playerPoints#" + std::to_string(k) + "/" + std::to_string(count),
                         "MyEnemySpawner.playerPoints: no point " + std::to_string(k) + " (the list has " +
                             std::to_string(count) +
                             "; levels 1 to 10 draw from the first 5); the player is not moved");
    return;
  }
  if (!Player) {
    GetEngine().LogOnce("MyEnemySpawner.Player", "MyEnemySpawner.Player: none configured; the player is not moved");
    return;
  }
  Player->SetPosition(point->Position());  // the position only: the player keeps its view
  Player->MarkTeleported();
}

Entity* MyEnemySpawner::SpawnPoint(int point) {
  Entity* p = point >= 0 && point < static_cast<int>(spawnPoints.size()) ? spawnPoints[static_cast<size_t>(point)].get()
                                                                         : nullptr;
  if (!p)
    GetEngine().LogOnce(
        "MyEnemySpawner.spawnPoints#" + std::to_string(point) + "/" + std::to_string(spawnPoints.size()),
        "MyEnemySpawner.spawnPoints: no point " + std::to_string(point) + " (the list has " +
            std::to_string(spawnPoints.size()) + "); no soldier spawned there");
  return p;
}

// The common path for ordinary soldiers and the boss. It returns nullptr without counting when the
// point, the template or the spawn fails; health and the `enemies` list are left to the caller.
Entity* MyEnemySpawner::SpawnAt(Entity& prefab, int point, const char* list) {
  Entity* p = SpawnPoint(point);
  if (!p) return nullptr;
  // Tested on the template before anything is created. The code below and SpawnSoldier rely on it
  // when they use the soldier's SoldierHealth without a null test.
  if (!prefab.GetComponentInChildren<SoldierHealth>(true)) {
    GetEngine().LogOnce("MyEnemySpawner.template/" + prefab.Name(),
                         std::string("MyEnemySpawner: LevelPlacementManager.") + list + " template " + prefab.Name() +
                             " has no SoldierHealth; not spawned");
    return nullptr;
  }
  Entity* soldier = GetEngine().Objects().Spawn(prefab, p->Position(), p->Rotation(), p);
  if (!soldier) return nullptr;
  if (!soldier->GetComponentInChildren<EnemyController>(true)) {
    // Without the death handling the soldier would never count and the level never end.
    GetEngine().LogOnce("MyEnemySpawner.EnemyController/" + prefab.Name(),
                         std::string("MyEnemySpawner: LevelPlacementManager.") + list + " template " + prefab.Name() +
                             " has no EnemyController; its death is counted, no gun is dropped");
    soldier->GetComponentInChildren<SoldierHealth>(true)->onDeath = &HandleSoldierDeath;
  }
  if (!soldier->GetComponentInChildren<MyCustomID>(true))
    GetEngine().LogOnce("MyEnemySpawner.MyCustomID/" + prefab.Name(),
                         std::string("MyEnemySpawner: LevelPlacementManager.") + list + " template " + prefab.Name() +
                             " has no MyCustomID; no overlay, counted as an ordinary soldier");
  // Counted only once the soldier exists, so a failed attempt uses up no place in the level's
  // total.
  ++totalEnemiesSpawned;
  return soldier;
}

Entity* MyEnemySpawner::SpawnSoldier(int point) {
  LevelPlacementManager* lpm = Lpm();
  if (!lpm || lpm->goons.empty()) {
    GetEngine().LogOnce("MyEnemySpawner.goons", "MyEnemySpawner: LevelPlacementManager.goons is empty" +
                                                     std::string(lpm ? "" : " (no LevelPlacementManager)") +
                                                     "; no soldier spawned");
    return nullptr;
  }
  // Templates are drawn with equal chance and may repeat. An empty entry ends the attempt; no
  // second draw is made.
  const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(lpm->goons.size()));
  Entity* prefab = lpm->goons[static_cast<size_t>(pick)].get();
  if (!prefab) {
    GetEngine().LogOnce("MyEnemySpawner.goons#" + std::to_string(pick),
                         "MyEnemySpawner: LevelPlacementManager.goons[" + std::to_string(pick) +
                             "] names no template; no soldier spawned");
    return nullptr;
  }
  Entity* soldier = SpawnAt(*prefab, point, "goons");
  if (!soldier) return nullptr;
  // enemyPower replaces the template's own health. It is written right after the spawn, before the
  // soldier is listed.
  soldier->GetComponentInChildren<SoldierHealth>(true)->health = static_cast<float>(enemyPower);
  enemies.emplace_back(soldier);
  return soldier;
}

// One death event starts one Replacement, so each death brings at most one newcomer and the number
// on the field does not grow beyond the first batch this way.
void MyEnemySpawner::EnemyDeath() { StartSequence(Replacement()); }

Sequence MyEnemySpawner::Replacement() {
  const int p = GetEngine().GetRandom().Range(0, static_cast<int>(spawnPoints.size()));
  // This test comes before the boss test. In a level without a boss both totals are equal, and the
  // sequence ends here instead of sending a boss. With 12 soldiers, 1 boss and a first batch of 4,
  // deaths bring ordinary soldiers up to 11, then the boss as the twelfth, then nobody.
  if (totalEnemiesSpawned == totalEnemies) {
    LogLine("Limit Exceeded");
    co_return;
  }
  LevelPlacementManager* lpm = Lpm();
  if (totalEnemiesSpawned == enemiesWithoutBoss) {
    // The cutscene director's boss choice; boss 0 without a director.
    const int picker = GetEngine().Get<CutsceneDirector>().SpawnPicker();
    // A missing manager, a negative choice and one past the end of the list all become no
    // template, handled by the fallback below.
    Entity* prefab = lpm && picker >= 0 && picker < static_cast<int>(lpm->boss.size())
                         ? lpm->boss[static_cast<size_t>(picker)].get()
                         : nullptr;
    if (!prefab) {
      // The level's total counts the boss: an ordinary soldier in its place keeps the level winnable.
      GetEngine().LogOnce("MyEnemySpawner.boss#" + std::to_string(picker),
                           "MyEnemySpawner: LevelPlacementManager.boss has no template at spawnPicker " +
                               std::to_string(picker) + " (the list has " + std::to_string(lpm ? lpm->boss.size() : 0) +
                               "); an ordinary soldier comes instead");
      SpawnSoldier(p);
      co_return;
    }
    Ref<Entity> boss(SpawnAt(*prefab, p, "boss"));  // its health stays the template's
    // The count did not move, so it still equals enemiesWithoutBoss and the next death tries the
    // boss again.
    if (!boss) co_return;
    co_await NextFrame();
    // The sequence was suspended for a frame and the boss may be gone by now, so the reference is
    // tested again before it is listed.
    if (boss) enemies.push_back(boss);
    co_return;
  }
  // Used for the log line alone: a missing table entry leaves it at 0 and the soldier still comes.
  int bosses = 0;
  if (lpm) TableEntry(GetEngine(), lpm->bossInLevel, "bossInLevel", ListLevel(), "counted without bosses", bosses);
  LogLine("Remaining Enemies: " + std::to_string(totalEnemiesSpawned - bosses));
  SpawnSoldier(p);
}

// Runs in two parts around the wait: sound, panel and a random text first, then both are cleared.
// Each piece is optional, so a level without a panel can still show the label.
Sequence MyEnemySpawner::ShowInstructions() {
  // The same source that SetSoldierGuns switches on and off.
  if (AudioSource* sound = roomSound ? roomSound->GetComponent<AudioSource>() : nullptr)
    sound->Play();
  else
    GetEngine().LogOnce("MyEnemySpawner.roomSound",
                         "MyEnemySpawner.roomSound: no AudioSource; the hint plays no sound");
  if (instructionPanel) instructionPanel->SetActive(true);
  if (insText) {
    if (instructions.empty())
      GetEngine().LogOnce("MyEnemySpawner.instructions",
                           "MyEnemySpawner.instructions: no hint texts; the label stays empty");
    else
      insText->SetText(
          instructions[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(instructions.size())))]);
  }
  co_await Wait(kHintSeconds);  // game time
  // The references are tested anew, since the panel or the label may have gone during the wait.
  if (instructionPanel) instructionPanel->SetActive(false);
  if (insText) insText->SetText("");
}

void MyEnemySpawner::Reflect(ClassBuilder<MyEnemySpawner>& c) {
  c.State("totalEnemiesSpawned", &MyEnemySpawner::totalEnemiesSpawned);
  c.State("totalEnemies", &MyEnemySpawner::totalEnemies);
  c.State("enemiesWithoutBoss", &MyEnemySpawner::enemiesWithoutBoss);
  c.Field("enemyPower", &MyEnemySpawner::enemyPower);
  c.Field("spawnPoints", &MyEnemySpawner::spawnPoints);
  c.Field("playerPoints", &MyEnemySpawner::playerPoints);
  c.Field("Player", &MyEnemySpawner::Player);
  c.State("enemies", &MyEnemySpawner::enemies);
  c.State("enemiess", &MyEnemySpawner::enemiess);
  c.Field("roomSound", &MyEnemySpawner::roomSound);
  c.Field("audioListener", &MyEnemySpawner::audioListener);
  c.Field("instructionPanel", &MyEnemySpawner::instructionPanel);
  c.Field("insText", &MyEnemySpawner::insText);
  c.Field("instructions", &MyEnemySpawner::instructions);
  c.Op("EnemySpawner", &MyEnemySpawner::EnemySpawner);
  c.Op("EnemyDeath", &MyEnemySpawner::EnemyDeath);
  // EnemySpawner passes this same string to Invoke, so the two must change together or the hint is
  // no longer found by name.
  c.Op("ShowInstructions", &MyEnemySpawner::ShowInstructions);
}

}  // namespace outpost
