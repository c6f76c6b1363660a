#pragma once
// A waypoint zone of the level's chain: the player entering it for the first time moves the
// chain on by one, whichever waypoint it is, and the waypoint is gone.
#include "platform/core/Registry.h"

namespace outpost {

class TargetPassDetector : public Component {
 public:
  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;

  bool isNext = false;  // this waypoint has been passed (state)

  static void Reflect(ClassBuilder<TargetPassDetector>& c);
};

}  // namespace outpost
