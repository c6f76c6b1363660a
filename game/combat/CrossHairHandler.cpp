/*
 * Shows one picture from a list on the crosshair object. Creation and the weapon request both go
 * through one private step, which checks the index and the target before changing anything, so a
 * failed request leaves the earlier picture up.
 */
#include "game/combat/CrossHairHandler.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace outpost {

void CrossHairHandler::OnCreate() { SetPicture(0); }

void CrossHairHandler::SetWeaponOffCrossHair(int weaponID) { SetPicture(weaponID); }

void CrossHairHandler::SetPicture(int index) {
  // With 3 pictures, 0 to 2 pass, while -1 and 3 stop here; an empty list refuses even the 0 asked
  // for at creation.
  if (index < 0 || index >= static_cast<int>(idleCrossHair.size())) {
    // The index is part of the key, so each bad number gets its own report.
    GetEngine().LogOnce("CrossHairHandler.idleCrossHair/" + std::to_string(index),
                         "CrossHairHandler.idleCrossHair: no picture " + std::to_string(index) + " (" +
                             std::to_string(idleCrossHair.size()) + " pictures); crosshair unchanged");
    return;
  }
  Image* picture = crossHair ? crossHair->GetComponent<Image>() : nullptr;
  if (!picture) {
    GetEngine().LogOnce("CrossHairHandler.crossHair", "CrossHairHandler.crossHair: no object with an Image; crosshair unchanged");
    return;
  }
  picture->SetSprite(idleCrossHair[static_cast<size_t>(index)]);
}

void CrossHairHandler::Reflect(ClassBuilder<CrossHairHandler>& c) {
  c.Field("crossHair", &CrossHairHandler::crossHair);
  c.Field("idleCrossHair", &CrossHairHandler::idleCrossHair);
  c.Op("SetWeaponOffCrossHair", &CrossHairHandler::SetWeaponOffCrossHair);
}

}  // namespace outpost
