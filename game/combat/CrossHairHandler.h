#pragma once
// The crosshair's picture: the first idle picture at creation, and one per weapon number on
// request.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class CrossHairHandler : public Component {
 public:
  void OnCreate() override;

  Ref<Entity> crossHair;                 // the crosshair object (its Image is the picture)
  std::vector<std::string> idleCrossHair;  // picture per weapon number

  void SetWeaponOffCrossHair(int weaponID);

  static void Reflect(ClassBuilder<CrossHairHandler>& c);

 private:
  void SetPicture(int index);
};

}  // namespace outpost
