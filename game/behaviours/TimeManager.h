#pragma once
// Slow motion: DoSlowmotion() drops the time scale to a small factor, and every frame the
// scale climbs back by 1 / slowdownLength per real second, held within 0..1, so the game is
// at normal speed again slowdownLength real seconds later. While enabled it lifts any lower
// scale the same way, a pause included; one started by DoSlowmotion switches itself off
// once back at normal speed, or when the game is paused meanwhile, so it leaves the pause
// menu alone.
#include "platform/core/Registry.h"

namespace outpost {

class TimeManager : public Component {
 public:
  void OnUpdate() override;

  float slowdownFactor = 0.05f;  // the time scale slow motion starts at
  float slowdownLength = 2;      // real seconds back to normal speed

  static constexpr float kPhysicsStep = 0.02f;  // s of game time per physics step at normal speed
  static constexpr ClassInstance<TimeManager> instance{};

  void OnCreate() override { instance.Set(this); }
  void DoSlowmotion();

  static void Reflect(ClassBuilder<TimeManager>& c);

 private:
  bool slowing_ = false;  // started by DoSlowmotion, not yet back at normal speed
};

}  // namespace outpost
