/*
 * Runs a team match from the first spawn to the result panel. Spawning puts both sides out; after
 * that the death handling raises an event for each death, and EnemyDeath answers it with a delayed
 * Respawn. Meanwhile OnUpdate copies the totals from TeamCounters, writes the labels, moves the
 * clock and judges the end. EndAs records the outcome and starts a sequence that holds fire, stops
 * the clock and shows a panel after a pause. enemyList and playerList are shared with the death
 * handling, which takes the dead out of them.
 */
#include "game/enemies/EnemySpawnerTDM.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/combat/SwtichingWeaponsScript.h"
#include "game/core/SoldierGuns.h"
#include "game/core/TeamCounters.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/AIHealthEvents.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyDeathHandling.h"
#include "game/enemies/MyCustomID.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "EnemySpawnerTDM";
constexpr float kSoldierHealth = 20;        // every soldier either side spawns with
constexpr float kRespawnSeconds = 2;        // game time from a death to its side's new soldier
constexpr float kPanelSeconds = 2;          // game time from the end to the result panel
constexpr float kFirstCallSeconds = 3;      // game time to the first background call
constexpr float kCallIntervalSeconds = 8;   // between background calls
constexpr float kNinthsPerSecond = 9;       // the clock's sub-second unit
// Companions take their names from entry 0 upward, so with sides of five they use 0 to 3 and leave
// 4 to the player. The death handling credits the player's kills to the same slot of
// playersPoints.
constexpr int kPlayerNameSlot = 4;          // playerName entry of the player's own name
// Indexed by tdmID; PlacePlayer checks the range 0 to 2 first, so a further match type needs both
// changed.
constexpr float kPlayerHealth[] = {100, 70, 40};  // by match type 0, 1, 2
// The values are also indexes into results and lfResults, so the markers in those lists must lie
// in this order: won, lost, draw.
enum Outcome { kWon, kLost, kDraw };

void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}

// Writes the label only when its text changes (the scoreboard is written every frame).
void Say(const Ref<Text>& label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

// At least two digits, a leading "0" below 10.
std::string TwoDigits(int v) {
  // Sixteen characters hold the longest 32-bit int, eleven with its sign. The width is a minimum:
  // 7 gives "07", 100 stays "100".
  char text[16];
  std::snprintf(text, sizeof text, "%02d", v);
  return text;
}
}  // namespace

// Publishes the spawner twice: through the static reference HandleSoldierDeath reads in team
// modes, and to the engine as its TeamMatch.
void EnemySpawnerTDM::OnCreate() {
  enemySpawnerTDM.Set(this);
  GetEngine().ProvideBy<TeamMatch>(*this, *this);
}

void EnemySpawnerTDM::OnEnable() {
  // 0 stands for not subscribed. A second subscription would start two respawns for one death.
  if (deathConnection_ == 0)
    deathConnection_ =
        GetEngine().Get<AIHealthEvents>().OnTDMEnemyDeathEvent.Subscribe(this, [this](int team) { EnemyDeath(team); });
}

// Clearing the id lets the next OnEnable subscribe again; deaths raised in between bring no
// replacement.
void EnemySpawnerTDM::OnDisable() {
  if (deathConnection_ != 0) GetEngine().Get<AIHealthEvents>().OnTDMEnemyDeathEvent.Unsubscribe(deathConnection_);
  deathConnection_ = 0;
}

// Counts the battle, starts the clock and draws the selected weapon, but puts no soldier out: that
// waits for Spawning, and the clock does not wait for it.
void EnemySpawnerTDM::OnStart() {
  Engine& engine = GetEngine();
  SettingsStore& store = engine.Store();
  store.SetInt("TotalBattles", store.GetInt("TotalBattles") + 1);
  boolTime = true;
  Say(totalTimeText, "Time: " + std::to_string(totalTime));
  Say(targetText, "Target: " + std::to_string(Target));
  if (Target <= 0)
    LogLine(std::string(kWho) + ".Target: " + std::to_string(Target) + "; the first side to lead wins at once");
  if (totalTime <= 0)
    LogLine(std::string(kWho) + ".totalTime: " + std::to_string(totalTime) + " minutes; the time is up at once");
  const UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine);
  if (auto* switching = engine.Objects().FindRunning<SwtichingWeaponsScript>())
    switching->EquipedWeaponByWeaponID(holder ? holder->WeaponEquipedlID : 0);
  else
    engine.LogOnce(std::string(kWho) + ".SwtichingWeaponsScript",
                   std::string(kWho) + ": no live SwtichingWeaponsScript; the selected weapon is not drawn");
  // The method is given as a string here and in CancelInvoke, so a rename has to reach both as
  // well as its entry in Reflect.
  InvokeRepeating("repeatingAudioss", kFirstCallSeconds, kCallIntervalSeconds);
}

// Sets values only. The Time and Target labels are written in OnStart, so a later call moves the
// limits JudgeEnd uses while the labels keep the old numbers.
void EnemySpawnerTDM::SetMatchSettings(int target, int minutes, float seconds) {
  Target = target;
  totalTime = minutes;
  gameTime = seconds;
}

void EnemySpawnerTDM::ZeroClock() {
  minuteCount = 0;
  SecondCount = 0;
  milliCount = 0;
}

// Tells whether a list has the `needed` entries and logs when it has not. It changes nothing
// itself: the caller has to do the skipping that `skipped` describes.
bool EnemySpawnerTDM::CheckList(size_t size, size_t needed, const char* field, const char* skipped) {
  if (size >= needed) return true;
  // Once per list, size and skipped step: the scoreboard, the companions and the player's own
  // name read the same list for different steps.
  GetEngine().LogOnce(std::string(kWho) + "." + field + "/" + std::to_string(size) + "/" + skipped,
                      std::string(kWho) + "." + field + ": " + std::to_string(size) + " entries, " +
                          std::to_string(needed) + " needed; " + skipped);
  return false;
}

// Spawns a random template at `point`, gives it the fixed health and appends it to `list`, which
// must be the list of its own side. Returns nullptr with the list unchanged when there is no
// usable template, no point or no spawned object.
Entity* EnemySpawnerTDM::SpawnSoldier(const std::vector<Ref<Entity>>& prefabs, const char* prefabsField,
                                      Entity* point, std::vector<Ref<Entity>>& list) {
  Engine& engine = GetEngine();
  if (prefabs.empty()) {
    engine.LogOnce(std::string(kWho) + "." + prefabsField,
                   std::string(kWho) + "." + prefabsField + ": no templates; no soldier spawned");
    return nullptr;
  }
  const int pick = engine.GetRandom().Range(0, static_cast<int>(prefabs.size()));
  Entity* prefab = prefabs[static_cast<size_t>(pick)].get();
  // Tested on the template before anything is spawned; the spawned soldier's health is used below
  // without a null check on the strength of this.
  SoldierHealth* templateHealth = prefab ? prefab->GetComponentInChildren<SoldierHealth>(true) : nullptr;
  if (!templateHealth) {
    engine.LogOnce(std::string(kWho) + "." + prefabsField + "#" + std::to_string(pick),
                   std::string(kWho) + "." + prefabsField + "[" + std::to_string(pick) + "]: " +
                       (prefab ? prefab->Name() + " has no SoldierHealth" : std::string("names no template")) +
                       "; no soldier spawned");
    return nullptr;
  }
  if (!point) return nullptr;
  Entity* soldier = engine.Objects().Spawn(*prefab, point->Position(), Quat::Identity(), point);
  if (!soldier) return nullptr;
  auto* health = soldier->GetComponentInChildren<SoldierHealth>(true);
  health->health = kSoldierHealth;
  if (!soldier->GetComponentInChildren<EnemyController>(true)) {
    // Without the death handling the death would never score.
    engine.LogOnce(std::string(kWho) + ".EnemyController/" + prefab->Name(),
                   std::string(kWho) + "." + prefabsField + " template " + prefab->Name() +
                       " has no EnemyController; its death scores, no gun is dropped");
    health->onDeath = &HandleSoldierDeath;
  }
  // A respawn still waiting when the match ends brings its soldier out afterwards, when HoldFire
  // has already gone through the lists, so its guns are switched off here.
  if (Decided()) SetGunsOf({Ref<Entity>(soldier)}, false);  // the score stays as judged
  list.emplace_back(soldier);
  return soldier;
}

namespace {
// The soldier's overlay name label, when it has one.
void Label(Entity& soldier, const std::string& text) {
  if (auto* id = soldier.GetComponentInChildren<MyCustomID>(true); id && id->name) id->name->SetText(text);
}
}  // namespace

// Puts out n enemies and n - 1 companions, with the player as the last member of the second side.
// For n = 5 that is five enemies and four companions, and the pass with i = 4 calls PlacePlayer.
void EnemySpawnerTDM::Spawning() {
  if (spawned_) {
    LogLine(std::string(kWho) + ": the sides are out already; Spawning() does nothing");
    return;
  }
  // Set before the count is looked at, so a call that finds nobody to spawn uses up the one start
  // as well.
  spawned_ = true;
  const int n = numberOfEnemiesToSpawn;
  if (n <= 0) {
    LogLine(std::string(kWho) + ".numberOfEnemiesToSpawn: " + std::to_string(n) + "; nobody spawned");
    return;
  }
  // n is at least 1 here, so count - 1 cannot wrap around; for n = 1 it is 0 and the companion
  // lists may be empty.
  const size_t count = static_cast<size_t>(n);
  // Short lists are said once here; the soldiers past their ends are skipped below.
  CheckList(enemySpawnPoints.size(), count, "enemySpawnPoints", "the enemies past them are not spawned");
  CheckList(enemiesName.size(), count, "enemiesName", "the enemies past them keep their template's name");
  CheckList(playerSpawnPoints.size(), count - 1, "playerSpawnPoints", "the companions past them are not spawned");
  CheckList(playerName.size(), count - 1, "playerName", "the companions past them keep their template's name");
  Random& random = GetEngine().GetRandom();
  for (size_t i = 0; i < count; ++i) {
    Entity* enemyPoint = i < enemySpawnPoints.size() ? enemySpawnPoints[i].get() : nullptr;
    // Names go by spawn index, not by place in enemyList: if the soldier for index 2 cannot be
    // spawned, the next one still gets enemiesName[3].
    if (Entity* enemy = enemyPoint ? SpawnSoldier(enemyPrefabs, "enemyPrefabs", enemyPoint, enemyList) : nullptr;
        enemy && i < enemiesName.size()) {
      enemy->SetName(enemiesName[i]);
      Label(*enemy, enemiesName[i]);
    }
    if (i + 1 < count) {
      Entity* point = i < playerSpawnPoints.size() ? playerSpawnPoints[i].get() : nullptr;
      Entity* companion = point ? SpawnSoldier(companionPrefab, "companionPrefab", point, playerList) : nullptr;
      if (companion && i < playerName.size()) companion->SetName(playerName[i]);
      // The object's name goes by index but the overlay label is a random draw, so the two can
      // differ and two companions can show the same label.
      if (companion && !playerName.empty())
        Label(*companion, playerName[static_cast<size_t>(random.Range(0, static_cast<int>(playerName.size())))]);
    } else {
      PlacePlayer();
    }
  }
}

// Moves the existing player object instead of spawning one. The steps are independent: a missing
// spawn point, name or health component is skipped and the others still run.
void EnemySpawnerTDM::PlacePlayer() {
  Engine& engine = GetEngine();
  Entity* player = playerPrefab.get();
  if (!player) {
    engine.LogOnce(std::string(kWho) + ".playerPrefab", std::string(kWho) + ".playerPrefab: none set; the player is not placed");
    return;
  }
  if (CheckList(playerSpawnPoints.size(), 1, "playerSpawnPoints", "the player is not moved")) {
    const int k = engine.GetRandom().Range(0, static_cast<int>(playerSpawnPoints.size()));
    if (Entity* point = playerSpawnPoints[static_cast<size_t>(k)].get()) {
      player->SetPosition(point->Position());
      player->MarkTeleported();
    }
  }
  if (CheckList(playerName.size(), kPlayerNameSlot + 1, "playerName", "the player keeps its object's name"))
    player->SetName(playerName[kPlayerNameSlot]);
  const UserStatsHolder* holder = UserStatsHolder::Instance.Get(engine);
  // Without a UserStatsHolder the type counts as 0, which gives the player 100 health.
  const int type = holder ? holder->tdmID : 0;
  auto* health = player->GetComponent<PlayerDamageHandler>();
  if (!health) {
    engine.LogOnce(std::string(kWho) + ".playerPrefab/PlayerDamageHandler",
                   std::string(kWho) + ".playerPrefab: " + player->Path() + " has no PlayerDamageHandler; health not set");
  } else if (type < 0 || type > 2) {
    engine.LogOnce(std::string(kWho) + "/tdmID", std::string(kWho) + ": match type " + std::to_string(type) +
                                                     " is none of 0, 1, 2; the player keeps its health");
  } else {
    health->SetHealth(kPlayerHealth[type]);
  }
}

// Each death starts a sequence of its own, so deaths close together wait side by side and each
// side gets back as many soldiers as it lost.
void EnemySpawnerTDM::EnemyDeath(int myID) { StartSequence(Respawn(myID)); }

Sequence EnemySpawnerTDM::Respawn(int team) {
  co_await Wait(kRespawnSeconds);  // game time
  Random& random = GetEngine().GetRandom();
  // All four indexes are drawn whichever side died. One drawn for an empty list is never used,
  // because CheckList and the names.empty() test end the sequence first.
  const int a = random.Range(0, static_cast<int>(playerSpawnPoints.size()));
  const int b = random.Range(0, static_cast<int>(enemySpawnPoints.size()));
  const int c = random.Range(0, static_cast<int>(playerName.size()));
  const int d = random.Range(0, static_cast<int>(enemiesName.size()));
  // Team 0 is the player's side; any other number is replaced from the enemy lists, matching how
  // the death handling scores.
  const bool enemy = team != 0;
  const std::vector<Ref<Entity>>& spawnPoints = enemy ? enemySpawnPoints : playerSpawnPoints;
  const std::vector<std::string>& names = enemy ? enemiesName : playerName;
  const size_t at = static_cast<size_t>(enemy ? b : a);
  if (!CheckList(spawnPoints.size(), 1, enemy ? "enemySpawnPoints" : "playerSpawnPoints", "a dead soldier is not replaced"))
    co_return;
  Entity* soldier = SpawnSoldier(enemy ? enemyPrefabs : companionPrefab, enemy ? "enemyPrefabs" : "companionPrefab",
                                 spawnPoints[at].get(), enemy ? enemyList : playerList);
  // Without names the replacement keeps its template's name, but it is already in its side's list
  // and fights on.
  if (!soldier || names.empty()) co_return;
  soldier->SetName(names[static_cast<size_t>(enemy ? d : c)]);
  Label(*soldier, names[static_cast<size_t>(random.Range(0, static_cast<int>(names.size())))]);
}

// The order matters: JudgeEnd reads the two totals copied here and the clock, so both must be
// current before it runs. A deciding kill or the last second then ends the match on the frame that
// sees it.
void EnemySpawnerTDM::OnUpdate() {
  WriteScoreboard();
  const TeamCounters& counters = GetEngine().Get<TeamCounters>();
  enemiesPoint = counters.enemyPoints;
  companionPoints = counters.playerPoints;
  const std::string own = std::to_string(companionPoints), other = std::to_string(enemiesPoint);
  Say(playerPoints, own);
  Say(lfPlayerPoints, own);
  Say(lfPlayerPoints2, own);
  Say(enemyPoints, other);
  Say(lfEnemyPoints, other);
  Say(lfEnemyPoints2, other);
  // HoldFire clears boolTime, which freezes the clock at the end of the match while the labels are
  // still written.
  if (boolTime) AdvanceClock(GetEngine().GetTime().deltaTime);
  if (!Decided()) JudgeEnd();
}

void EnemySpawnerTDM::WriteScoreboard() {
  // The labels set the length: values without a label are not shown, and a label without a value
  // keeps its text and is logged through CheckList.
  auto slots = [&](const std::vector<Ref<Text>>& labels, const std::vector<int>& values, const char* field) {
    for (size_t i = 0; i < labels.size(); ++i) {
      if (i < values.size())
        Say(labels[i], std::to_string(values[i]));
      else
        CheckList(values.size(), labels.size(), field, "its labels past them stay as they are");
    }
  };
  auto names = [&](const std::vector<Ref<Text>>& labels, const std::vector<std::string>& values, const char* field) {
    for (size_t i = 0; i < labels.size(); ++i) {
      if (i < values.size())
        Say(labels[i], values[i]);
      else
        CheckList(values.size(), labels.size(), field, "its name labels past them stay as they are");
    }
  };
  slots(enemyPointsText, enemiesPoints, "enemiesPoints");
  slots(playerPointsText, playersPoints, "playersPoints");
  names(enemyNames, enemiesName, "enemiesName");
  names(playerNames, playerName, "playerName");
  // points holds the kills credited to the player alone; the whole side's score is
  // companionPoints.
  Say(totalKills, "Kills: " + std::to_string(points));
}

// Carries at most one second per call. Two frames of 0.5 s add 4.5 each, reach 9 and become one
// second with 0 left; a single frame of 2 s adds 18, and the 9 left over is carried by the next
// call.
void EnemySpawnerTDM::AdvanceClock(float dt) {
  milliCount += kNinthsPerSecond * dt;
  // Sums of float frame steps miss a whole second by a rounding error: the engine's slack.
  // The fraction past the second carries over, so the clock keeps game time at any frame rate.
  if (milliCount >= kNinthsPerSecond - 1e-4f) {
    // The slack lets a sum just short of 9 through: 8.99995 - 9 would leave a small negative rest,
    // which is raised to 0.
    milliCount = std::max(0.0f, milliCount - kNinthsPerSecond);
    if (++SecondCount >= 60) {
      SecondCount = 0;
      ++minuteCount;
    }
  }
  WriteClock();
}

void EnemySpawnerTDM::WriteClock() {
  // Rounded to the nearest ninth, half a second (4.5) shows as 5. The value stays within one digit
  // as long as no frame lasts more than a second.
  Say(milliBox, std::to_string(std::lround(milliCount)));
  Say(secondBox, TwoDigits(SecondCount));
  Say(minuteBox, TwoDigits(minuteCount) + ":");
}

// Ends the match at most once per call and does nothing while neither rule applies. With a target
// of 10, a score of 10 to 9 decides it, but 10 to 10 plays on until one side leads or the time is
// up.
void EnemySpawnerTDM::JudgeEnd() {
  const int E = enemiesPoint, P = companionPoints, T = Target;
  // On the frame the clock ends the time-up rule judges, whatever the scores. Before it, a
  // side that has reached the target (two deaths in one frame may carry it past) and leads
  // has won.
  const bool timeUp = minuteCount >= totalTime;
  if (!timeUp && E >= T && P < E) {
    EndAs(kLost);
    LogLine("1" + std::string(lost ? "True" : "False"));
    LogLine("You lose");
  } else if (!timeUp && P >= T && E < P) {
    EndAs(kWon);
    LogLine("2");
    LogLine("You win");
  } else if (timeUp) {
    // With the time up the target no longer matters: 4 to 3 wins, and equal scores, 0 to 0
    // included, are a draw.
    if (P < E) {
      EndAs(kLost);
      LogLine("3");
      LogLine("You Lost");
    } else if (E < P) {
      EndAs(kWon);
      LogLine("4");
      LogLine("You Won");
    } else {
      EndAs(kDraw);
      LogLine("5");
      LogLine("Match Draw");
    }
  }
}

// Sets one of win, lost and draw, then starts the closing sequence. A draw has no stamp and shares
// the loss sequence, so it leads to the same panel as a defeat.
void EnemySpawnerTDM::EndAs(int outcome) {
  const size_t marker = static_cast<size_t>(outcome);
  if (outcome == kWon) {
    win = true;
    Show(PlayerStamp, true);
    StartSequence(WinSequence());
  } else {
    if (outcome == kLost) {
      lost = true;
      Show(OpponentStamp, true);
    } else {
      draw = true;
    }
    StartSequence(LossSequence());
  }
  // The list must reach past the outcome's index: a draw is 2 and needs three entries, while a
  // list of two still serves a win or a loss.
  if (CheckList(results.size(), marker + 1, "results", "its result marker is not shown")) Show(results[marker], true);
  if (CheckList(lfResults.size(), marker + 1, "lfResults", "its result marker is not shown"))
    Show(lfResults[marker], true);
}

// Reaches the soldiers listed at this moment and the player's weapons; soldiers spawned later are
// handled in SpawnSoldier.
void EnemySpawnerTDM::HoldFire() {
  SetGunsOf(playerList, false);
  SetGunsOf(enemyList, false);
  Entity* player = playerPrefab.get();
  if (auto* holder = player ? player->GetComponent<WeaponHolder>() : nullptr) holder->SetEnabled(false);
  boolTime = false;
}

// Differs from a loss in hiding the body objects of both sides and in showing congratsPanel first;
// OnCongrats then leads on to the finish panel.
Sequence EnemySpawnerTDM::WinSequence() {
  HoldFire();
  for (const auto* list : {&playerList, &enemyList})
    for (const Ref<Entity>& soldier : *list)
      if (soldier)
        if (auto* controller = soldier->GetComponentInChildren<EnemyController>(true)) Show(controller->Enemy, false);
  co_await Wait(kPanelSeconds);  // game time
  Show(congratsPanel, true);
  // The background calls go on through the pause and stop only once the panel is up.
  CancelInvoke("repeatingAudioss");
}

Sequence EnemySpawnerTDM::LossSequence() {
  HoldFire();
  co_await Wait(kPanelSeconds);  // game time
  Show(LevelFinishPanel, true);
}

// The second step after a win; a loss or a draw reaches this panel through LossSequence without
// it.
void EnemySpawnerTDM::OnCongrats() { Show(LevelFinishPanel, true); }

void EnemySpawnerTDM::repeatingAudioss() {
  if (RepeatingAudios.empty()) {
    GetEngine().LogOnce(std::string(kWho) + ".RepeatingAudios",
                        std::string(kWho) + ".RepeatingAudios: no clips; no background call");
    return;
  }
  AudioSource* source = repeatingSource.get();
  if (!source) {
    GetEngine().LogOnce(std::string(kWho) + ".repeatingSource",
                        std::string(kWho) + ".repeatingSource: no AudioSource; no background call");
    return;
  }
  // Each call draws afresh, so the same clip can come twice running. All clips share one source,
  // so the clip has to be set before Play.
  const int i = GetEngine().GetRandom().Range(0, static_cast<int>(RepeatingAudios.size()));
  source->SetClip(RepeatingAudios[static_cast<size_t>(i)]);
  source->Play();
}

void EnemySpawnerTDM::Reflect(ClassBuilder<EnemySpawnerTDM>& c) {
  c.Field("Target", &EnemySpawnerTDM::Target);
  c.Field("totalTime", &EnemySpawnerTDM::totalTime);
  c.Field("gameTime", &EnemySpawnerTDM::gameTime);
  c.Field("numberOfEnemiesToSpawn", &EnemySpawnerTDM::numberOfEnemiesToSpawn);
  c.Field("enemyPrefabs", &EnemySpawnerTDM::enemyPrefabs);
  c.Field("companionPrefab", &EnemySpawnerTDM::companionPrefab);
  c.Field("playerPrefab", &EnemySpawnerTDM::playerPrefab);
  c.Field("enemySpawnPoints", &EnemySpawnerTDM::enemySpawnPoints);
  c.Field("playerSpawnPoints", &EnemySpawnerTDM::playerSpawnPoints);
  c.Field("enemiesName", &EnemySpawnerTDM::enemiesName);
  c.Field("playerName", &EnemySpawnerTDM::playerName);
  c.State("enemyList", &EnemySpawnerTDM::enemyList);
  c.State("playerList", &EnemySpawnerTDM::playerList);
  c.State("enemiesPoint", &EnemySpawnerTDM::enemiesPoint);
  c.State("companionPoints", &EnemySpawnerTDM::companionPoints);
  c.State("points", &EnemySpawnerTDM::points);
  c.State("streakPoints", &EnemySpawnerTDM::streakPoints);
  c.State("doubleKill", &EnemySpawnerTDM::doubleKill);
  c.State("tripleKill", &EnemySpawnerTDM::tripleKill);
  c.State("quardoKill", &EnemySpawnerTDM::quardoKill);
  c.State("pentaKill", &EnemySpawnerTDM::pentaKill);
  // These two are registered as fields although kills raise them: their lengths have to be set up
  // beforehand, since AddToSlot refuses a slot past the end and never adds one.
  c.Field("playersPoints", &EnemySpawnerTDM::playersPoints);
  c.Field("enemiesPoints", &EnemySpawnerTDM::enemiesPoints);
  c.Field("playerPointsText", &EnemySpawnerTDM::playerPointsText);
  c.Field("enemyPointsText", &EnemySpawnerTDM::enemyPointsText);
  c.Field("playerNames", &EnemySpawnerTDM::playerNames);
  c.Field("enemyNames", &EnemySpawnerTDM::enemyNames);
  c.Field("playerPoints", &EnemySpawnerTDM::playerPoints);
  c.Field("enemyPoints", &EnemySpawnerTDM::enemyPoints);
  c.Field("lfPlayerPoints", &EnemySpawnerTDM::lfPlayerPoints);
  c.Field("lfPlayerPoints2", &EnemySpawnerTDM::lfPlayerPoints2);
  c.Field("lfEnemyPoints", &EnemySpawnerTDM::lfEnemyPoints);
  c.Field("lfEnemyPoints2", &EnemySpawnerTDM::lfEnemyPoints2);
  c.Field("totalKills", &EnemySpawnerTDM::totalKills);
  c.Field("targetText", &EnemySpawnerTDM::targetText);
  c.Field("totalTimeText", &EnemySpawnerTDM::totalTimeText);
  c.State("boolTime", &EnemySpawnerTDM::boolTime);
  c.State("minuteCount", &EnemySpawnerTDM::minuteCount);
  c.State("SecondCount", &EnemySpawnerTDM::SecondCount);
  c.State("milliCount", &EnemySpawnerTDM::milliCount);
  c.Field("minuteBox", &EnemySpawnerTDM::minuteBox);
  c.Field("secondBox", &EnemySpawnerTDM::secondBox);
  c.Field("milliBox", &EnemySpawnerTDM::milliBox);
  c.State("win", &EnemySpawnerTDM::win);
  c.State("lost", &EnemySpawnerTDM::lost);
  c.State("draw", &EnemySpawnerTDM::draw);
  c.Field("results", &EnemySpawnerTDM::results);
  c.Field("lfResults", &EnemySpawnerTDM::lfResults);
  c.Field("PlayerStamp", &EnemySpawnerTDM::PlayerStamp);
  c.Field("OpponentStamp", &EnemySpawnerTDM::OpponentStamp);
  c.Field("congratsPanel", &EnemySpawnerTDM::congratsPanel);
  c.Field("LevelFinishPanel", &EnemySpawnerTDM::LevelFinishPanel);
  c.Field("audios", &EnemySpawnerTDM::audios);
  c.Field("playerAudios", &EnemySpawnerTDM::playerAudios);
  c.Field("RepeatingAudios", &EnemySpawnerTDM::RepeatingAudios);
  c.Field("repeatingSource", &EnemySpawnerTDM::repeatingSource);
  c.Op("Spawning", &EnemySpawnerTDM::Spawning);
  c.Op("EnemyDeath", &EnemySpawnerTDM::EnemyDeath);
  c.Op("OnCongrats", &EnemySpawnerTDM::OnCongrats);
  c.Op("repeatingAudioss", &EnemySpawnerTDM::repeatingAudioss);
  c.Op("ZeroClock", &EnemySpawnerTDM::ZeroClock);
}

}  // namespace outpost
