/*
 * Keeps the zoomed field of view in tempFOV and applies it to the camera in each late update while
 * the player zooms. OnCreate takes the camera's normal view as the upper limit, and the slider
 * operations only store a requested value. OnLateUpdate then limits that value through Held before
 * the camera and the slider receive it.
 */
#include "game/combat/SniperScript.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/FpsCamera.h"
#include "platform/ui/Slider.h"

namespace outpost {

// Prefers a camera under the tagged player, then takes any found in the world. The result can be
// null, so callers test it.
FpsCamera* SniperScript::Camera() const {
  if (Entity* player = GetEngine().Objects().FindWithTag("Player"))
    if (auto* cam = player->GetComponentInChildren<FpsCamera>(true)) return cam;
  return GetEngine().Objects().FindComponent<FpsCamera>();
}

void SniperScript::OnCreate() {
  if (FpsCamera* cam = Camera()) DefaultFOV = maxFOV = cam->fieldOfView;
  else GetEngine().LogOnce("SniperScript/camera", "SniperScript: no player camera; the scope keeps a view of 60");
  GetEngine().GetTime().timeScale = 1;
  tempFOV = deaultScopeZoomAmount;
  if (Slider* s = zoomAdjuster.get()) s->GetEntity()->SetActive(false);
}

// Within FieldOfViewSetting..maxFOV; a narrowest view configured wider than the normal one
// gives the normal view, and a value that is no number keeps the last one.
float SniperScript::Held(float fov) const {
  if (!std::isfinite(fov)) return std::isfinite(tempFOV) ? tempFOV : maxFOV;
  // With limits 9 and 60, 5 gives 9, 20 stays 20 and 75 gives 60. A setting of 70 makes low 60, so
  // every finite input gives 60.
  const float low = std::fmin(FieldOfViewSetting, maxFOV);
  if (fov >= maxFOV) return maxFOV;
  if (fov <= low) return low;
  return fov;
}

void SniperScript::ScopeZoomAdjuster() {
  if (Slider* s = zoomAdjuster.get()) tempFOV = s->Value();
}

void SniperScript::ScopeZoomAdjusterTo(float value) { tempFOV = value; }

void SniperScript::OnLateUpdate() {
  FpsCamera* cam = Camera();
  const bool zooming = cam && cam->IsZooming();
  Slider* slider = zoomAdjuster.get();
  // Acts only when zooming starts or ends; wasZooming_ begins false to match the slider hidden in
  // OnCreate.
  if (slider && zooming != wasZooming_) slider->GetEntity()->SetActive(zooming);
  wasZooming_ = zooming;
  if (!zooming) return;
  tempFOV = Held(tempFOV);
  // The camera eases towards its zoomed view: that view is the scope's, so it holds there.
  cam->fieldOfView = tempFOV;
  cam->zoomFieldOfView = tempFOV;
  // Shows the limited value without raising the slider's change event.
  if (slider) slider->SetValueWithoutNotify(tempFOV);
}

void SniperScript::Reflect(ClassBuilder<SniperScript>& c) {
  c.Field("FieldOfViewSetting", &SniperScript::FieldOfViewSetting);
  c.Field("deaultScopeZoomAmount", &SniperScript::deaultScopeZoomAmount);
  c.Field("zoomAdjuster", &SniperScript::zoomAdjuster);
  c.State("maxFOV", &SniperScript::maxFOV);
  c.State("DefaultFOV", &SniperScript::DefaultFOV);
  c.State("tempFOV", &SniperScript::tempFOV);
  c.Op("ScopeZoomAdjuster", &SniperScript::ScopeZoomAdjuster);
  c.Op("ScopeZoomAdjusterTo", &SniperScript::ScopeZoomAdjusterTo);
}

}  // namespace outpost
