#pragma once
// A marker scene data places on cutscene objects; it has no behaviour.
#include "platform/core/Registry.h"

namespace outpost {

class CutSceneManager : public Component {
 public:
  static void Reflect(ClassBuilder<CutSceneManager>&) {}
};

}  // namespace outpost
