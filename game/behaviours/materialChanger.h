#pragma once
// A flashing object: `delay` seconds (game time) after it starts it shows `FadeMaterial`,
// `delay` seconds later `origional` again, and so on without end. `material` is the one
// shown, which the renderer draws the object with.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class materialChanger : public Component {
 public:
  void OnStart() override;

  float delay = 0.5f;  // s
  std::string origional, FadeMaterial;

  // State.
  std::string material;  // shown now

  void Flip();

  static constexpr float kShortestDelay = 0.02f;  // s: a delay of 0 would flip every frame

  static void Reflect(ClassBuilder<materialChanger>& c);
};

}  // namespace outpost
