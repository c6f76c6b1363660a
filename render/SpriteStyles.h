#pragma once
// How a named picture is drawn while the game ships no picture files: each sprite name maps
// to a flat colour (and a frame for selection markers), tinted by the Image's colour. Names
// are matched by the rules in SpriteStyles.cpp, first match wins; an unknown name gets a
// muted colour of its own (stable per name), so different pictures stay distinguishable.
#include <string>

#include "platform/core/Math.h"

namespace outpost::render {

struct SpriteStyle {
  Color color{1, 1, 1, 1};
  bool frame = false;  // an outline only (selection markers): what is under it stays visible
  float frameWidth = 4;  // reference px
};

SpriteStyle StyleOfSprite(const std::string& sprite);

}  // namespace outpost::render
