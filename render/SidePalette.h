#pragma once
// The colours that tell sides and pickups apart in the 3D view: the light at a figure's
// outline (enemy, companion, boss), the glow round a pickup (a dropped gun, a smoke grenade on
// the ground) and the enemies' and companions' accent (scarf, helmet trim). The standard
// palette is the game's first look; the colour-blind one keeps every pair apart under the
// three common kinds of colour blindness (protanopia, deuteranopia, tritanopia): vermillion
// against blue against white, which differ in lightness as well as hue. The player chooses in
// the menu's accessibility settings ("a11yPalette"), read every frame.
#include "platform/core/Math.h"

namespace outpost {
class Engine;
}

namespace outpost::render {

struct SidePalette {
  Color enemy, companion, boss, pickup;  // outline and glow light, 0..1
  Color enemyAccent, companionAccent;    // albedo of the sides' accents

  static constexpr const char* kKey = "a11yPalette";  // int: 0 standard, 1 colour-blind
  static SidePalette Standard();
  static SidePalette ColourBlind();
  // The stored choice; a value that is no palette is the standard one (logged once).
  static SidePalette FromStore(Engine& engine);
};

enum class ColourBlindness { Protanopia, Deuteranopia, Tritanopia };
// How `c` (sRGB, 0..1) looks with the full form of `kind` (the Machado, Oliveira and
// Fernandes model, applied in linear light).
Color SimulateColourBlindness(Color c, ColourBlindness kind);
// The CIE 1976 colour difference of two sRGB colours (about 2.3 is just noticeable; above 40
// two colours read as different at a glance).
float ColourDistance(Color a, Color b);

}  // namespace outpost::render
