#pragma once
// Removes its own object `lifeTime` seconds (game time) after it first runs.
#include "platform/core/Registry.h"

namespace outpost {

class SelfDestruct : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  float lifeTime = 0;  // s

  static void Reflect(ClassBuilder<SelfDestruct>& c);

 private:
  double dieTime = 0;
};

}  // namespace outpost
