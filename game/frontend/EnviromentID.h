#pragma once
// Highlights the current environment: one marker per environment number (element 0 stands
// for no environment chosen). The class name is kept as scene data spells it.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class EnviromentID : public Component {
 public:
  // All markers off, the one at the selection's environment on.
  void OnEnable() override;

  std::vector<Ref<Entity>> isSelected;  // index = environment number, 0 = none chosen
  std::vector<Ref<Entity>> modeUnlock;  // configured; no behaviour

  static void Reflect(ClassBuilder<EnviromentID>& c);
};

}  // namespace outpost
