#pragma once
// A bar that follows a number label: every frame its own image's fill is the label's number
// / 100.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

class Text;

class HealthBarUpdater : public Component {
 public:
  void OnUpdate() override;

  Ref<Text> HeathBarText;  // the label whose text is a number 0..100; the spelling scene data uses

  // The number `text` holds, whole text only (leading/trailing spaces allowed).
  static bool ParseNumber(const std::string& text, float& out);

  static void Reflect(ClassBuilder<HealthBarUpdater>& c);
};

}  // namespace outpost
