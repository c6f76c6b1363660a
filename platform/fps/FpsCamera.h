#pragma once
// The player's view: field of view, the zoom activity and the camera shake. Sits on the
// camera object, a child of the player at eye height; the player turns it up and down.
#include "platform/core/Registry.h"

namespace outpost {

class FpsCamera : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

  float fieldOfView = 60;      // vertical, degrees, the view now
  float zoomFieldOfView = 30;  // degrees while zoomed
  float zoomSeconds = 0.15f;   // seconds to zoom in or out fully, game time
  float shakeSeconds = 0.5f;   // a shake of strength 1 dies out in this long
  float shakeAmplitude = 0.08f;// metres of camera offset at strength 1
  Vec3 eyePosition{0, 1.6f, 0};// local position when still (the player lowers it crouching)

  // The zoom activity: runs from SetZoom(true) until SetZoom(false). While it runs the
  // field of view moves to zoomFieldOfView, unless the game sets the field of view itself.
  void SetZoom(bool on);
  bool IsZooming() const { return zooming_; }
  float NormalFieldOfView() const { return normalFieldOfView_; }
  void Shake(float strength);
  float ShakeStrength() const { return shake_; }

  static void Reflect(ClassBuilder<FpsCamera>& c);

 private:
  bool zooming_ = false;
  float normalFieldOfView_ = 60;
  float shake_ = 0;
};

}  // namespace outpost
