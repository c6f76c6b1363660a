#pragma once
// How a label is laid out in its box, and the size it is drawn at for the player's text-size
// choice ("a11yTextSize", percent, set in the menu's accessibility settings): every label
// grows by that share as far as its box lets it, never past it, so a bigger choice never
// pushes a word out of a button. At 100 % a label is drawn at its own size.
#include <string_view>

namespace outpost {
class Engine;
}

namespace outpost::render {

class FontAtlas;

struct WrappedText {
  float width = 0;  // the widest line, px
  int lines = 0;
};

// The renderer's wrap: break at the last space before the box's width; '\n' always breaks; a
// word wider than the box stays whole.
WrappedText WrapText(FontAtlas& font, std::string_view text, float size, float boxWidth);

// The size a label of `size` px is drawn at in a box of `boxWidth`×`boxHeight` px with the
// text grown by `scale` (1 = as made): the largest size up to size × scale at which its
// wrapped lines fit the box, and never below `size`.
float FittedTextSize(FontAtlas& font, std::string_view text, float size, float scale, float boxWidth, float boxHeight);

struct TextScale {
  static constexpr const char* kKey = "a11yTextSize";  // int: percent, 100..150
  static constexpr int kMinPercent = 100, kMaxPercent = 150;
  // The stored choice as a factor; a value out of range is brought into it (logged once).
  static float FromStore(Engine& engine);
};

}  // namespace outpost::render
