#pragma once
// The staged intro of a campaign or melee level. When the level starts it draws which boss
// the level will spawn and which boss staging plays, shows a pending reward notice, and for
// the level number plays the soldier arrival (one of three staged variants), the boss
// introduction (the boss's name and description) or the helicopter arrival, as the level
// controller's three cutscene lists say; a level in none of them only fades in. The skip
// button cuts a staged scene short. It gives the campaign spawner its boss choice
// (CutsceneDirector) while it lives.
//
// Staged scenes are scene objects (figures, vehicles, cameras) that it only switches on and
// off; their motion is their own animation.
#include <string>
#include <vector>

#include "game/core/CutsceneDirector.h"
#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;
class LevelPlacementManager;
class Text;

class CutSceneManagerSM : public Component, public CutsceneDirector {
 public:
  static constexpr float kCoverSeconds = 0.5f;      // game time the opening cover stays
  static constexpr float kFadeSeconds = 1.0f;       // game time of a fade between scenes
  static constexpr float kBossTextAfter = 2.0f;     // game time from the boss scene's start to its texts
  static constexpr float kBossTextSeconds = 5.0f;   // game time the boss staging runs past its length
  static constexpr float kSirenSeconds = 2.0f;      // game time
  static constexpr float kHeliSeconds = 8.0f;       // game time
  static constexpr float kRewardSeconds = 5.0f;     // game time a reward notice stays

  void OnCreate() override;
  void OnStart() override;

  Ref<LevelPlacementManager> LPM;     // the level's controller, found when created
  std::vector<Ref<Entity>> timeline1, timeline2, timeline3;  // the soldier scene's three variants
  std::vector<Ref<Entity>> objects;   // gameplay objects hidden while a staged scene plays
  Ref<Entity> fadeOut;                // the cover the level opens with
  Ref<Entity> fadeout2;               // the cover between scenes
  Ref<Text> bossText, bossTextDetail; // the boss's name and description
  Ref<Entity> bg;                     // backdrop of the boss texts
  Ref<Entity> heliCutScene;           // the helicopter scene
  Ref<Entity> cutScene;               // the boss scene
  Ref<Entity> player;                 // configured; no behaviour
  std::vector<Ref<Entity>> bosses;    // boss models: 0, 1 for staging 0 (boss 0, 1); 2, 3 for staging 1
  std::vector<float> duration;        // seconds of each boss staging
  float soldierDuration = 6;          // seconds of the soldier scene
  int id = 0;                         // configured; no behaviour
  int spawnPicker = 0;                // the boss this level spawns: an entry of LPM.boss (state)
  int cutScenePicker = 0;             // the boss staging that plays, 0 or 1 (state)
  std::vector<Ref<AudioSource>> audios;  // one drawn at random plays when a staged scene ends
  Ref<AudioSource> bossAudio;         // configured; no behaviour
  Ref<AudioSource> soldierAuido;      // the soldier scene's sound (the spelling scene data uses)
  Ref<Entity> haha;                   // shown during the boss scene
  Ref<Entity> reward1, reward2;       // pending grenade and med-kit reward notices
  int levelID = 0;                    // level number - 1 (state)
  Ref<Entity> skip;                   // the skip button
  Ref<Entity> cutSceneSkip;           // a second skip control, hidden when a staged scene ends
  std::vector<Ref<Entity>> Objects;   // staged-scene objects hidden on skipping
  Ref<Entity> alert;                  // the boss alert, shown with the siren
  Ref<Text> bossComingText;           // configured; no behaviour
  Ref<AudioSource> siren;             // the boss siren
  bool skipped = false;               // the player skipped (state)

  // The director of the level; the spelling is the one other parts use.
  static constexpr ClassInstance<CutSceneManagerSM> instacne{};

  void Skip();
  void ImageDeatcivate();
  void NewRewards();
  void DeActivateGrenade();
  void DeActivateKit();
  void BossText();
  int SpawnPicker() const override { return spawnPicker; }

  // A staged scene has begun in this level (watched or skipped since).
  bool StagedSceneStarted() const { return staged_; }

  static void Reflect(ClassBuilder<CutSceneManagerSM>& c);

 private:
  Sequence FadeIn();
  Sequence SoldierScene();
  Sequence BossScene();
  Sequence BossAlert();
  Sequence HeliScene();
  Sequence SkipSequence();
  Sequence NewRewardSequence();
  void SceneEnd();
  void PlayRandomAudio();
  void ShowAll(const std::vector<Ref<Entity>>& list, bool on);
  const std::vector<Ref<Entity>>* Timeline(int variant) const;

  bool staged_ = false;
};

}  // namespace outpost
