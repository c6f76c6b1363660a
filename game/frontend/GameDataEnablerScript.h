#pragma once
// Switches on an environment's content when a level scene starts: the first child of the
// object tagged "EnvHolder", and for environment 1 the extra content template.
#include "platform/core/Registry.h"

namespace outpost {

class GameDataEnablerScript : public Component {
 public:
  void OnEnable() override;

  bool isEnv_1 = false;  // also spawns the "Env_Data/Env_1_Data" template
  bool isEnv_2 = false;  // configured; no behaviour
  bool isEnv_3 = false;  // configured; no behaviour
  bool isEnv_4 = false;  // configured; no behaviour

  static void Reflect(ClassBuilder<GameDataEnablerScript>& c);
};

}  // namespace outpost
