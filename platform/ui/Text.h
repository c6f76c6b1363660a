/*
 * Holds a label's content and style as plain data; nothing here measures or draws it.
 */
#pragma once
// A text label.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

enum class TextAlignment { Left, Center, Right };
// Indexed by the enumerator's value, so the order must match TextAlignment, and `count` below must
// change with it.
inline constexpr const char* kTextAlignmentNames[] = {"left", "center", "right"};
template <>
struct EnumNames<TextAlignment> {
  static constexpr const char* const* names = kTextAlignmentNames;
  static constexpr int count = 3;
};

class Text : public Component {
 public:
  std::string text;                               // what the label shows
  float fontSize = 28;                            // reference px
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Left;

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }

  static void Reflect(ClassBuilder<Text>& c);
};

}  // namespace outpost
