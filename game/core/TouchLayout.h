#pragma once
// Where the player put the level's touch controls: each control's place, size and opacity,
// the check that a layout can be played with, and its stored form. The editor screen
// (TouchLayoutEditor) makes layouts; the level's HUD (TouchLayoutApplier) plays with them.
//
// Places are kept relative to the screen's safe area, so a layout made on one screen fits any
// other: each control holds to a point of the safe area's border or middle (the third it sits
// in, each way) at a fixed offset in reference px. A layout that fits the 1280×720 reference
// fits every screen, since a safe area is never smaller (UiScreen.h) and a wider or taller
// one only moves the thirds apart.
//
// Stored in the settings store (docs/data-formats.md): "touchLayout1" to "touchLayout3" hold
// up to three layouts as JSON text (empty or missing: the default), "touchLayoutSlot" the one
// in play (int 1..3).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace outpost {

class SettingsStore;

struct TouchPlace {
  std::string id;     // which control: one of TouchLayout::kIds
  Vec2 anchor{};      // the safe area's point it holds to, y up: each of x, y is 0, 0.5 or 1
  Vec2 offset{};      // its centre from that point, reference px, y up
  Vec2 size{};        // reference px
  float opacity = 1;  // kMinOpacity..1
};

// A control the layout cannot move, which the movable ones must keep off (the pause button,
// the health bar).
struct FixedRect {
  std::string name;  // as the player reads it
  ScreenRectPx rect;
};

struct TouchLayout {
  std::vector<TouchPlace> controls;

  static constexpr const char* kIds[] = {"stick", "fire1",  "fire2",   "aim",     "crouch",     "reload",    "grenade",
                                         "smoke", "medkit", "weapon1", "weapon2", "prevWeapon", "nextWeapon"};
  static constexpr int kSlots = 3;
  static constexpr const char* kSlotKey = "touchLayoutSlot";
  static constexpr float kMinOpacity = 0.2f;
  static constexpr float kMaxSide = 320;  // reference px: no control takes more than a thumb's sweep
  // The smallest side a finger hits reliably: 7 mm. Reference px are taken from a phone 68 mm
  // high in landscape (1080 px at about 400 dpi) showing the 720 reference px of height, so
  // 1 mm is 720 / 68 = 10.6 reference px.
  static constexpr float kMillimetresHigh = 68;
  static constexpr float kMinSide = 7 * UiRect::kReferenceHeight / kMillimetresHigh;  // ≈ 74 reference px

  static std::string SlotKey(int slot);  // "touchLayout1".. "touchLayout3"
  // The slot in play, 1..kSlots (a stored value out of range reads as 1).
  static int ActiveSlot(const SettingsStore& store);
  static bool KnownId(std::string_view id);
  static std::string NameOf(std::string_view id);  // as the player reads it: "FIRE", "MED KIT"

  TouchPlace* Find(std::string_view id);
  const TouchPlace* Find(std::string_view id) const;

  // The control's rect on a safe area `frame` (reference px, top-left origin).
  static ScreenRectPx RectOf(const TouchPlace& place, const ScreenRectPx& frame);
  // `place` moved so that its rect is `rect` on `frame`, holding to the point of the third it
  // now sits in.
  static void PlaceAt(TouchPlace& place, const ScreenRectPx& rect, const ScreenRectPx& frame);

  // Why the layout cannot be played on `frame`, as the player reads it; empty when it can: a
  // control off the safe area, smaller than kMinSide or over another control or a fixed one.
  std::string Problem(const ScreenRectPx& frame, const std::vector<FixedRect>& fixed) const;
  // Left and right swapped: for a left-handed player.
  void Mirror();
  // The stick on the right half (the finger that moves starts there).
  bool StickOnRight(const ScreenRectPx& frame) const;

  std::string Encode() const;
  // Reads a stored layout over `defaults`: a control it does not name keeps its default.
  // False and why for text that is not a layout (bad JSON, an unknown or repeated control, a
  // value out of range); `out` is then untouched.
  static bool Decode(std::string_view text, const TouchLayout& defaults, TouchLayout& out, std::string& why);
};

}  // namespace outpost
