/*
 * Registers the label's fields and its SetText operation, so they can be reached by name.
 */
#include "platform/ui/Text.h"

namespace outpost {

void Text::Reflect(ClassBuilder<Text>& c) {
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize);
  c.Field("color", &Text::color);
  c.Field("alignment", &Text::alignment);
  c.Op("SetText", &Text::SetText);
}

}  // namespace outpost
