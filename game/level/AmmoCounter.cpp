/*
 * Polls the weapon holder every frame and carries its state to the HUD. The weapon's definition
 * decides whether there is ammunition to show, that decides whether the box is visible, and only
 * then are the label and the reload parts updated.
 */
#include "game/level/AmmoCounter.h"

#include "platform/core/Engine.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

void AmmoCounter::OnUpdate() {
  WeaponHolder* holder = weapons.get();
  if (!holder) {
    GetEngine().LogOnce("AmmoCounter.weapons", "AmmoCounter.weapons: none set; no ammunition shown");
    return;
  }
  const WeaponDefinition* def = holder->CurrentDefinition();
  // Null without a weapon or with a magazine of 0; a null here hides the box and ends the update.
  const WeaponAmmo* ammo = def && def->magazine > 0 ? holder->AmmoOf(def->name) : nullptr;
  if (counter && counter->ActiveSelf() != (ammo != nullptr)) counter->SetActive(ammo != nullptr);
  if (!ammo) return;
  // The label changes only with the count: no new text every frame.
  if (ammoText && (ammo->inMagazine != shownMagazine || ammo->reserve != shownReserve)) {
    // Both start at -1, so even a first count of 0 / 0 differs and gets written.
    shownMagazine = ammo->inMagazine;
    shownReserve = ammo->reserve;
    ammoText->SetText(std::to_string(shownMagazine) + " / " + std::to_string(shownReserve));
  }
  const bool reloading = holder->IsReloading();
  if (reloadIndicator && reloadIndicator->ActiveSelf() != reloading) reloadIndicator->SetActive(reloading);
  if (reloadBar) reloadBar->SetFillAmount(holder->ReloadProgress());
}

void AmmoCounter::Reflect(ClassBuilder<AmmoCounter>& c) {
  c.Field("weapons", &AmmoCounter::weapons);
  c.Field("ammoText", &AmmoCounter::ammoText);
  c.Field("counter", &AmmoCounter::counter);
  c.Field("reloadIndicator", &AmmoCounter::reloadIndicator);
  c.Field("reloadBar", &AmmoCounter::reloadBar);
  c.State("shownMagazine", &AmmoCounter::shownMagazine);
  c.State("shownReserve", &AmmoCounter::shownReserve);
}

}  // namespace outpost
