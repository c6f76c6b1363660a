#pragma once
// Holds the crosshair's visibility: weapon switching hides the crosshair's drawing for the
// knife and shows it for every other weapon.
#include "platform/core/Registry.h"

namespace outpost {

class EpisodeOneManagerScript : public Component {
 public:
  void OnStart() override;

  Ref<Entity> crossHair;  // the crosshair; its picture is what gets switched

  static constexpr ClassInstance<EpisodeOneManagerScript> instance{};  // set when it first becomes active

  void DisbleCrossHair();  // name kept as the weapon switching calls it
  void EnableCrossHair();
  void CrossHairAnimController(bool) {}

  static void Reflect(ClassBuilder<EpisodeOneManagerScript>& c);

 private:
  void SetDrawing(bool on);
};

}  // namespace outpost
