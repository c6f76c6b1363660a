#pragma once
// A bomb site: a trigger zone whose planting controls show while the player is in it. The
// first press of the planting button starts the planting, which then runs to its end even if
// the player lets go or walks away: the bar fills over kPlantSeconds, the bomb shows, the
// detonation zone opens (in a two-bomb level once both are planted), a HUD bomb icon goes and
// the site removes itself.
//
// The bar once moved by a new filler sequence per frame, so it sped up with the frame rate;
// it now follows game time alone, along the same accelerating curve a player saw at 60
// frames per second (2.3 s from the press to the bomb).
#include "platform/core/Registry.h"

namespace outpost {

class BombIconHolderScript;
class Image;
class LevelHandler;
class Text;

class BombAdjuster : public Component {
 public:
  // Seconds of game time from the press to the planted bomb, and to the bar's first move.
  static constexpr float kPlantSeconds = 2.3f;
  static constexpr float kFirstStep = 0.15f;

  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  Ref<Entity> level_UI;            // the planting controls (button, bar, hint), shown while the player is here
  bool isButtonPress = false;      // set by the planting button; stays set (state)
  bool isTap = false;              // likewise (state)
  Ref<Image> bombPlacingBar;       // fill 0..1; its parent's Image is the bar's frame
  Ref<Entity> bomb;                // the planted bomb, shown when planting completes
  Ref<Entity> bombTriggerObject;   // the detonation zone, opened when the level's bombs are planted
  Ref<Entity> enemiesOnBombPlant;  // optional: a group woken when the bomb is planted
  bool isMultiBomb = false;        // the level has two bomb sites
  Ref<LevelHandler> levelHandler;  // holds bombCounter in a two-bomb level
  Ref<BombIconHolderScript> bombIconHolder;  // found by the tag "BombHolder" (state)
  Ref<Text> btext;                 // hint label

  // The planting button's press (starts the planting and its sound) and release (the sound).
  void OnButtonDown();
  void OnButtonUp();
  // Planting has begun (and runs to its end).
  bool Planting() const { return planting_; }

  static void Reflect(ClassBuilder<BombAdjuster>& c);

 private:
  Sequence Plant();
  void Planted();
  void CheckLayout();

  bool planting_ = false;
  int sitesToPlant_ = 2;  // two-bomb level: bombs planted before the detonation zone opens
};

}  // namespace outpost
