/*
 * Switches the crosshair on and off for other code. Both public switches end in SetDrawing, which
 * turns the Image component on or off, or the whole object when it has no Image. OnStart publishes
 * this component through `instance`, so callers going through that must wait until it has started.
 */
#include "game/level/EpisodeOneManagerScript.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace outpost {

void EpisodeOneManagerScript::OnStart() { instance.Set(this); }

void EpisodeOneManagerScript::SetDrawing(bool on) {
  // Without a crosshair both switches do nothing, and nothing is logged.
  if (!crossHair) return;
  // Only the drawing goes: the object stays active, so whatever else it carries keeps running.
  if (auto* picture = crossHair->GetComponent<Image>()) {
    picture->SetEnabled(on);
    return;
  }
  GetEngine().LogOnce("EpisodeOneManagerScript.crossHair/" + crossHair->Path(),
                       "EpisodeOneManagerScript.crossHair: " + crossHair->Path() +
                           " has no Image to draw; the object is switched instead");
  crossHair->SetActive(on);
}

void EpisodeOneManagerScript::DisbleCrossHair() { SetDrawing(false); }
void EpisodeOneManagerScript::EnableCrossHair() { SetDrawing(true); }

void EpisodeOneManagerScript::Reflect(ClassBuilder<EpisodeOneManagerScript>& c) {
  c.Field("crossHair", &EpisodeOneManagerScript::crossHair);
  c.Op("DisbleCrossHair", &EpisodeOneManagerScript::DisbleCrossHair);
  c.Op("EnableCrossHair", &EpisodeOneManagerScript::EnableCrossHair);
  // Its body is empty: the call is accepted and changes nothing.
  c.Op("CrossHairAnimController", &EpisodeOneManagerScript::CrossHairAnimController);
}

}  // namespace outpost
