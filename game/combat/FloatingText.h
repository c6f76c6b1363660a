#pragma once
// One floating popup: it removes itself once the clip its animator plays has run its length.
#include "platform/core/Registry.h"

namespace outpost {

class Animator;
class Text;

class FloatingText : public Component {
 public:
  void OnEnable() override;

  Ref<Animator> animator;  // the popup's animation; empty = the Animator on this object

  // State.
  Ref<Text> text;          // the label inside the popup

  static void Reflect(ClassBuilder<FloatingText>& c);
};

}  // namespace outpost
