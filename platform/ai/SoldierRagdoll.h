#pragma once
// The ragdoll of a soldier: its listed parts carry rigid bodies and colliders. While the
// soldier lives the bodies are kinematic (they follow the soldier) and the parts' colliders
// keep the state the data gives them; at death Activate() makes the bodies physics-driven
// and switches every collider of the parts on.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class SoldierRagdoll : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;

  std::vector<Ref<Entity>> parts;        // the limb objects
  std::vector<std::string> partPaths;    // more limbs, by path below the soldier ("Body/Head"), for templates
  // Seconds (game time) from death until the limbs lie still for good: their bodies stop
  // being simulated where they lie and their colliders switch off, so bodies that stay in the
  // level cost nothing. 0: they stay physics-driven.
  float settleSeconds = 0;

  void Activate();
  bool IsActive() const { return active_; }
  bool IsSettled() const { return settled_; }

  static void Reflect(ClassBuilder<SoldierRagdoll>& c);

 private:
  Sequence Settle();
  bool active_ = false;
  bool settled_ = false;
};

}  // namespace outpost
