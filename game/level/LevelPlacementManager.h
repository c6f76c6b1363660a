#pragma once
// Frames a campaign, melee or free-mode level: the per-level tables, the layout of the
// selected level number, the counters other parts change (soldiers left, kills, headshots,
// bombs left), the level timer, and the mission's end: a victory dance, then the panel this
// level number calls for (reward, free gun, rate prompt, performance note or the mission
// complete screen).
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;
class Text;
class UserStatsHolder;

class LevelPlacementManager : public Component {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;

  Ref<UserStatsHolder> mainMenuData;    // the selection, looked up by tag when started (state)
  // Per-level tables, indexed by level number - 1.
  std::vector<int> enemyToSpawnAtFirst;  // soldiers of the first batch
  std::vector<int> EnemiesInlevel;       // soldiers of the level (diagnostics only)
  std::vector<int> bossInLevel;          // bosses of the level
  std::vector<int> bombInLevel;          // bombs of the level; the start of remainingBomb
  // Level numbers - 1 that play the boss, helicopter and rotation cutscenes.
  std::vector<int> bossCutSceneId, helicopterCutSceneId, rotationCutSceneId;
  std::vector<Ref<Entity>> goons, boss;  // soldier and boss templates
  int totalEnemies = 0;    // soldiers to kill in this level, drawn at creation (state)
  int remainingEnemy = 0;  // soldiers still to kill (state)
  int KilledEnemies = 0;   // kills in this level (state)
  int headShots = 0;       // headshots in this level (state)
  int remainingBomb = 0;   // bombs still to handle (state)
  Ref<Text> enemies;       // kill counter
  Ref<Text> levelIndex;    // level caption
  std::vector<Ref<Entity>> audios1, audios2, audios3;  // voices at the 1st, 3rd and 5th kill
  Ref<Entity> ui;          // gameplay interface, hidden during the dance
  Ref<Entity> dance, skip; // the dance scene and its skip button
  std::vector<Ref<Entity>> objects, deactivate;  // hidden when the dance starts / the sequence starts
  Ref<Entity> winVO;       // victory voice
  std::vector<Ref<Entity>> danceSounds;  // dance music objects
  int randomSound2 = 0;    // the dance music drawn at creation (state)
  std::vector<Ref<Entity>> models;       // dance characters by character number 0..4
  float duration = 5;      // s of game time the dance lasts
  bool shouldFalse = true; // end-of-level panels held hidden every frame while true (state)
  Ref<Entity> missionCompleteScreenObject;
  Ref<Entity> finalMissionComplete;      // shown after level 100
  Ref<Entity> rewardPanel, reward2Panel; // grenade reward, med-kit reward
  Ref<Entity> gunPanel;                  // the free Famas offer
  Ref<Entity> performancePanel, performanceText;
  Ref<Entity> reward1, reward2;          // reward notices
  Ref<Entity> rateUsPanel, feebackpanel;
  std::vector<Ref<Entity>> stars;        // rating stars 0..4
  int starIndex = 0;       // chosen rating 0..4 (state)
  int rateUsIndex = 0;     // level number that chooses the end-of-level panel (state)
  Ref<AudioSource> collectSound;
  std::string rateUsLink;  // the game's store page
  float secondsCount = 0;  // level timer (state): seconds within the minute
  int minuteCount = 0;
  int hourCount = 0;

  void MissionCompleted();
  void ShowMissionCompleteScreen();
  void OnSkip();
  void OnCollect();
  void OnCollectHealth();
  void OnCup();
  void OnPerformanceOk();
  void OnFamasUnlock();
  void OnIgnore();
  void RateUsButton(int id);
  void OnYes();
  void OK();
  void OnNo();

  // Performance notes by level number; empty for a level without one.
  static std::string PerformanceNote(int level);
  // The level's placement manager: the one on the object tagged "LevelPlacementManager", else
  // the first in the loaded scenes (inactive ones too when `includeInactive`); nullptr if none.
  static LevelPlacementManager* Find(Engine& engine, bool includeInactive = true);
  // The selected level number (0 without a selection).
  int LevelNumber() const;
  int Mode() const;
  // Table entry for the selected level, or `fallback` after one log line naming the table.
  int TableAt(const std::vector<int>& table, const char* name, int fallback) const;
  // The mission has completed here (no soldier and no bomb left): its own victory sequence
  // and end-of-level panel are under way or done.
  bool MissionCompleting() const { return completed_; }

  static void Reflect(ClassBuilder<LevelPlacementManager>& c);

 private:
  void AdvanceTimer(float dt);
  void KillVoice(const std::vector<Ref<Entity>>& list, int firstIndex, const char* name);
  void ShowCompleteScreen();
  void Collect();
  void FinishDance();
  void ChooseDanceModel();
  Entity* DanceMusic();
  Sequence MissionComplete();

  SequenceId danceSequence_;
  bool dancing_ = false;  // between the sequence's start and its final step
  // The mission completed (no soldier and no bomb left): the timer keeps the time it took,
  // although the sequence then puts the placeholder back into remainingEnemy.
  bool completed_ = false;
};

}  // namespace outpost
