#pragma once
// The scope: while the player is zoomed in, the zoom slider sets the field of view, held
// between the narrowest view and the normal one; the next zoom resumes at the last setting.
#include "platform/core/Registry.h"

namespace outpost {

class FpsCamera;
class Slider;

class SniperScript : public Component {
 public:
  void OnCreate() override;
  void OnLateUpdate() override;

  float FieldOfViewSetting = 9;       // the narrowest view, degrees
  float deaultScopeZoomAmount = 15;   // the view the scope starts with, degrees
  Ref<Slider> zoomAdjuster;           // the zoom slider; shown only while zoomed

  // State.
  float maxFOV = 60, DefaultFOV = 60;  // the framework camera's normal view, degrees
  float tempFOV = 15;                  // the view in use while zoomed, degrees

  void ScopeZoomAdjuster();
  void ScopeZoomAdjusterTo(float value);  // the slider's change with its value

  static void Reflect(ClassBuilder<SniperScript>& c);

 private:
  FpsCamera* Camera() const;
  float Held(float fov) const;
  bool wasZooming_ = false;
};

}  // namespace outpost
