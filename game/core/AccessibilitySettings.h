#pragma once
// The player's accessibility choices as stored keys, shared by the menu's accessibility screen
// and the levels. Each is read where it is used, every time, so a change shows at once. The
// window build's renderer reads the palette and text-size keys under the same names.
#include <array>

namespace outpost {

class Engine;

inline constexpr const char* kPaletteKey = "a11yPalette";      // int: 0 standard, 1 colour-blind safe
inline constexpr const char* kSubtitlesKey = "a11ySubtitles";  // int: 1 subtitles shown
inline constexpr const char* kTextSizeKey = "a11yTextSize";    // int: percent of the menus' text size
inline constexpr const char* kHoldFireKey = "a11yHoldFire";    // int: 1 the FIRE buttons fire while held

inline constexpr int kPaletteChoices = 2;
// The text sizes the screen steps through, percent; the first is the size the menus are made at.
inline constexpr std::array<int, 3> kTextSizes{100, 125, 150};

// The stored palette, 0 or 1; anything else is the standard palette (logged once).
int StoredPalette(Engine& engine);
bool SubtitlesOn(Engine& engine);
bool HoldToFireOn(Engine& engine);
// The stored text size brought into 100..150 (logged once when it was outside).
int StoredTextSize(Engine& engine);

}  // namespace outpost
