#pragma once
// Puts floating popups on the screen (headshots, body hits, barrel hits): a copy of the popup
// template under the canvas, at the template's own placement.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

class FloatingTextController : public Component {
 public:
  void OnCreate() override;

  Ref<Entity> popupText;  // the popup template (FloatingText, Text, Animator)
  Ref<Entity> canvas;     // the screen canvas, the object tagged "MainCanvas" (found at creation)

  static constexpr ClassInstance<FloatingTextController> instance{};

  // The popup shows its template's content: `text` and `location` are not used.
  Entity* CreateFloatingText(const std::string& text, Vec3 location);
  void CreateFloatingTextOp(std::string text) { CreateFloatingText(text, {}); }

  static void Reflect(ClassBuilder<FloatingTextController>& c);
};

}  // namespace outpost
