#pragma once
// The team match's intro: a short staged scene (soldiers arriving in one of three variants, or
// the helicopter) that ends by starting the team-match spawner and showing the start-of-fight
// sign. The player may skip it; a skipped intro starts the spawner too, once its fade is over,
// so the match never waits for soldiers that nobody sends. The spawner spawns once, whoever
// asks first (this intro or the level bootstrap's countdown).
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;

class CutScenes : public Component {
 public:
  // Time runs, the fade shows for 0.5 s and the staged scene starts.
  void OnStart() override;

  std::vector<Ref<Entity>> timeline1, timeline2, timeline3;  // the soldier variants' objects
  std::vector<Ref<Entity>> objects;            // gameplay objects hidden while the scene plays
  Ref<Entity> fadeOut;                         // cover shown for the first 0.5 s
  Ref<Entity> heli;                            // the helicopter scene
  Ref<Entity> letsgo;                          // the start-of-fight sign
  Ref<Entity> fadeout2;                        // fade between the scene and the fight
  float soldierDuartion = 0;                   // s of game time the soldier scene plays (the spelling scene data uses)
  Ref<AudioSource> soldierAudio;               // sound of the soldier scene
  std::vector<Ref<Entity>> deactivateObjects;  // hidden on skipping
  Ref<Entity> skip;                            // the skip button
  Ref<Entity> cutSceneSkip;                    // a second skip control (no behaviour)

  // The skip button.
  void Skip();
  void ImageDeatcivate();  // hides fadeOut; the spelling the scheduled call uses

  static void Reflect(ClassBuilder<CutScenes>& c);

 private:
  Sequence StagedScene();
  Sequence SkipSequence();
  void StartMatch();
  const std::vector<Ref<Entity>>& Timeline(int variant) const;
};

}  // namespace outpost
