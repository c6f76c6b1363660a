#pragma once
// The HUD's ammunition: rounds in the magazine and in reserve of the weapon in hand ("12 / 48"),
// and a bar that fills while a reload runs. A weapon without a magazine (knife, thrown
// grenade) hides the counter.
#include "platform/core/Registry.h"

namespace outpost {

class Image;
class Text;
class WeaponHolder;

class AmmoCounter : public Component {
 public:
  void OnUpdate() override;

  Ref<WeaponHolder> weapons;   // the player's weapon holder
  Ref<Text> ammoText;          // "magazine / reserve"
  Ref<Entity> counter;         // the counter's box, hidden for a weapon without a magazine
  Ref<Entity> reloadIndicator; // shown while a reload runs
  Ref<Image> reloadBar;        // its fill follows the reload, 0..1

  int shownMagazine = -1, shownReserve = -1;  // what the label shows (state)

  static void Reflect(ClassBuilder<AmmoCounter>& c);
};

}  // namespace outpost
