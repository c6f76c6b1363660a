#pragma once
// The other thrown-grenade remover: 3.5 s (game time) after it first runs, whatever its
// configured `destroyTimer` says (scene data carries the field; the grenades rely on 3.5 s).
#include "platform/core/Registry.h"

namespace outpost {

class GrenadeDestroyer_ : public Component {
 public:
  void OnStart() override;

  float destroyTimer = 3.5f;  // configured; not consulted

  static constexpr float kLifetime = 3.5f;
  static void Reflect(ClassBuilder<GrenadeDestroyer_>& c);
};

}  // namespace outpost
