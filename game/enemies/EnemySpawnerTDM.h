#pragma once
// The team-match spawner, one per team-mode level: it spawns both sides (the player with AI
// companions against as many AI enemies), brings every dead soldier back 2 s later at a
// random spawn point of its side, keeps the scoreboard and the match clock, decides the end
// (a side at the target that leads, or the leader when the time is up) and shows the result.
// The scoring itself is the team branch of the soldiers' death handling
// (EnemyDeathHandling.cpp), which calls this spawner directly; the level below reaches it
// through game/core/TeamMatch.h, whose data members are registered as this class's own fields.
#include <string>
#include <vector>

#include "game/core/TeamMatch.h"
#include "platform/core/Registry.h"

namespace outpost {

class Text;

class EnemySpawnerTDM : public Component, public TeamMatch {
 public:
  // Becomes enemySpawnerTDM and the engine's TeamMatch while it lives.
  void OnCreate() override;
  // Listens to the team-match death event while enabled.
  void OnEnable() override;
  void OnDisable() override;
  // The match opens: "TotalBattles" + 1, the clock runs, the settings labels, the weapon in
  // hand, the background calls.
  void OnStart() override;
  // Scoreboard, score copies, clock, end rules.
  void OnUpdate() override;

  int Target = 0;                             // score that wins before the time is up
  int totalTime = 0;                          // match length, minutes
  float gameTime = 0;                         // match length, seconds (team deathmatch settings)
  int numberOfEnemiesToSpawn = 0;             // soldiers per side; the player is one of its side's
  std::vector<Ref<Entity>> enemyPrefabs;      // enemy soldier templates
  std::vector<Ref<Entity>> companionPrefab;   // companion templates
  Ref<Entity> playerPrefab;                   // the level's player object (not a template)
  std::vector<Ref<Entity>> enemySpawnPoints;  // where enemies appear
  std::vector<Ref<Entity>> playerSpawnPoints; // where companions and the player appear
  std::vector<std::string> enemiesName;       // names of the enemy slots
  std::vector<std::string> playerName;        // names of the player's side; [4] is the player's own
  int enemiesPoint = 0;                       // the enemy side's score, copied every frame (state)
  int companionPoints = 0;                    // the player's side's score, copied every frame (state)
  std::vector<Ref<Text>> playerPointsText, enemyPointsText;  // scoreboard kills per slot
  std::vector<Ref<Text>> playerNames, enemyNames;            // scoreboard names per slot
  Ref<Text> playerPoints, enemyPoints;        // team scores on the playing screen
  Ref<Text> lfPlayerPoints, lfPlayerPoints2, lfEnemyPoints, lfEnemyPoints2;  // on the result panels
  Ref<Text> totalKills, targetText, totalTimeText;  // "Kills: ", "Target: ", "Time: "
  bool boolTime = false;                      // the clock runs (state)
  int minuteCount = 0, SecondCount = 0;       // match clock (state)
  float milliCount = 0;                       // ninths of a second, 0 up to 9 (state)
  Ref<Text> minuteBox, secondBox, milliBox;   // clock display
  bool win = false, lost = false, draw = false;  // the result (state)
  std::vector<Ref<Entity>> results, lfResults;   // result markers: won, lost, draw
  Ref<Entity> PlayerStamp, OpponentStamp;     // shown when the player's side wins or loses
  Ref<Entity> congratsPanel;                  // shown 2 s after a win
  Ref<Entity> LevelFinishPanel;               // shown 2 s after a loss or a draw (after a win by OnCongrats)
  std::vector<std::string> RepeatingAudios;   // background calls, one drawn every 8 s
  Ref<AudioSource> repeatingSource;           // plays them

  // The latest spawner created (kept readable after its scene is gone).
  static constexpr ClassInstance<EnemySpawnerTDM> enemySpawnerTDM{};

  void SetMatchSettings(int target, int minutes, float seconds) override;
  // Both sides, once: the first call spawns, later ones are logged and do nothing.
  void Spawning() override;
  void ZeroClock() override;
  // A soldier of team `myID` died: its side's respawn comes 2 s later.
  void EnemyDeath(int myID);
  void OnCongrats();
  void repeatingAudioss();  // the spelling the scheduled call uses

  bool Spawned() const { return spawned_; }
  // An end rule held: the result stays as judged.
  bool Decided() const { return win || lost || draw; }

  static void Reflect(ClassBuilder<EnemySpawnerTDM>& c);

 private:
  Sequence Respawn(int team);
  Sequence WinSequence();
  Sequence LossSequence();
  void JudgeEnd();
  void EndAs(int outcome);
  void AdvanceClock(float dt);
  void WriteClock();
  void WriteScoreboard();
  // A soldier from a random template of `prefabs` at `point` with no rotation, health 20,
  // named `objectName`, a child of the point, listed in `list`; nullptr (logged) when the
  // data does not allow it.
  Entity* SpawnSoldier(const std::vector<Ref<Entity>>& prefabs, const char* prefabsField, Entity* point,
                       std::vector<Ref<Entity>>& list);
  void PlacePlayer();
  void HoldFire();
  bool CheckList(size_t size, size_t needed, const char* field, const char* skipped);

  bool spawned_ = false;
  uint64_t deathConnection_ = 0;
};

}  // namespace outpost
