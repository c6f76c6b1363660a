#pragma once
// The engine-wide library of animator controllers, by name. Filled from code (Add), from the
// "animatorControllers" section of a scene file ({"Door": {"states": [...], "transitions":
// [...], "defaultState": "Closed"}}), or read on first use from content/anim/NAME.json.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace outpost {

class AnimatorControllers {
 public:
  explicit AnimatorControllers(std::string contentDir = {}) : contentDir_(std::move(contentDir)) {}

  const AnimatorController& Add(AnimatorController controller);
  // The controller, reading its file on first use; nullptr when there is none.
  const AnimatorController* Find(std::string_view name);
  void AddFromSection(const Json& section, std::vector<std::string>& errors);
  // Reads one description (the value of a section entry or a whole file).
  static bool Read(const Json& j, AnimatorController& out, std::vector<std::string>& errors);

 private:
  std::string contentDir_;
  std::unordered_map<std::string, std::unique_ptr<AnimatorController>, StringHash, std::equal_to<>> byName_;
  std::unordered_map<std::string, bool, StringHash, std::equal_to<>> missing_;
};

}  // namespace outpost
