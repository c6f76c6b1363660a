#pragma once
// The campaign, melee and free-mode spawner, one per level. At its start it sends out the
// first batch of soldiers at its spawn points in order, puts the player at one of its player
// points and draws the player's weapon; each enemy death then brings one replacement at a
// random spawn point until the level's total has come, the boss as the one after the last
// ordinary soldier. Free mode keeps five soldiers and adds one per kill, without end.
#include <string>
#include <vector>

#include "game/core/CampaignSpawner.h"
#include "platform/core/Registry.h"

namespace outpost {

class AudioListener;
class LevelPlacementManager;
class Text;

class MyEnemySpawner : public Component, public CampaignSpawner {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  int totalEnemiesSpawned = 0;            // soldiers spawned so far, boss included (state)
  int totalEnemies = 0;                   // soldiers of the level in all, boss included (state)
  int enemiesWithoutBoss = 0;             // the boss comes when this many have been spawned (state)
  int enemyPower = 3;                     // health of every ordinary soldier spawned here
  std::vector<Ref<Entity>> spawnPoints;   // where soldiers appear (position and rotation)
  std::vector<Ref<Entity>> playerPoints;  // start positions of the player
  Ref<Entity> Player;                     // the player, moved to a start position
  std::vector<Ref<Entity>> enemies;       // live soldiers of this spawner (state); the shell pauses their guns
  bool enemiess = false;                  // free mode: the first batch is out (state)
  Ref<Entity> roomSound;                  // object with the AudioSource that plays with each hint
  Ref<AudioListener> audioListener;       // off from creation until the start
  Ref<Entity> instructionPanel;           // the hint panel
  Ref<Text> insText;                      // its label
  std::vector<std::string> instructions;  // hint texts, one drawn per hint

  // The spawning step: the first batch (free mode: one soldier once the first five are out).
  void EnemySpawner();
  // One enemy death: starts the replacement sequence.
  void EnemyDeath();
  // The hint message: shown for 3.8 s of game time.
  Sequence ShowInstructions();
  // Pause and resume: the spawned soldiers' guns and the room sound (while the spawner runs).
  void SetSoldierGuns(bool enabled) override;

  // The live spawner (kept readable after its scene is gone).
  static constexpr ClassInstance<MyEnemySpawner> instance{};

  static void Reflect(ClassBuilder<MyEnemySpawner>& c);

 private:
  Sequence Replacement();
  // A random ordinary template at spawn point `point`: health enemyPower, child of the point,
  // listed in `enemies`. Returns the soldier, or nullptr when the data did not allow it.
  Entity* SpawnSoldier(int point);
  // The template of a list drawn from, spawned at the point; checked where used.
  Entity* SpawnAt(Entity& prefab, int point, const char* list);
  Entity* SpawnPoint(int point);
  void PlacePlayer();
  void EquipWeapon(int weaponID);
  LevelPlacementManager* Lpm();
  int Mode() const;
  int SelectedLevel() const;
  // The level number last chosen in the menu's level list (MainMenuManager's ID), which sizes
  // the first batch.
  int ListLevel() const;

  Ref<LevelPlacementManager> lpm_;
  uint64_t deathConnection_ = 0;
};

}  // namespace outpost
