/*
 * Holds the arithmetic of touch layouts and their stored form. RectOf and PlaceAt are each other's
 * inverse, between an anchored place with y up and a screen rect with y down; the checks on a
 * whole layout are built on RectOf. Encode writes JSON that Decode reads back over a set of
 * defaults. Decode checks the form and range of each value, while Problem judges whether the
 * result can be played on a given frame, so stored text needs both.
 */
#include "game/core/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Codec.h"
#include "platform/store/SettingsStore.h"

namespace outpost {
namespace {

// Decode refuses text with any other number, so raising this turns away every layout stored
// before.
constexpr int kVersion = 1;

struct Named {
  const char* id;
  const char* name;
};
// An id without a row here is shown to the player as the bare id, by NameOf.
constexpr Named kNames[] = {
    {"stick", "MOVE STICK"},       {"fire1", "FIRE"},       {"fire2", "LEFT FIRE"},  {"aim", "AIM"},
    {"crouch", "CROUCH"},          {"reload", "RELOAD"},    {"grenade", "GRENADE"},  {"smoke", "SMOKE"},
    {"medkit", "MED KIT"},         {"weapon1", "WEAPON 1"}, {"weapon2", "WEAPON 2"}, {"prevWeapon", "PREVIOUS WEAPON"},
    {"nextWeapon", "NEXT WEAPON"},
};

bool Overlap(const ScreenRectPx& a, const ScreenRectPx& b) {
  // Touching edges are apart: rounding of half a pixel never counts.
  const float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  // The rects must share more than half a pixel both ways; a gap makes the value negative. Spans 0
  // to 100 and 99.6 to 200 share 0.4 and count as apart.
  return ox > 0.5f && oy > 0.5f;
}

// The point of the third `centre` sits in, along a side of `length`: 0, 0.5 or 1.
float Third(float centre, float length) {
  // On a length of 1280, a centre below 426.7 gives 0, one above 853.3 gives 1, and the rest, the
  // borders included, give 0.5.
  if (centre < length / 3) return 0;
  if (centre > length * 2 / 3) return 1;
  return 0.5f;
}

// Exact comparison works because 0, 0.5 and 1 have exact binary forms.
bool IsAnchor(float a) { return a == 0 || a == 0.5f || a == 1; }

// A number within ±kLimit, read as a double first: a larger one does not fit a float.
constexpr double kLimit = 1e6;
bool ReadNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Written as a negated range so that a NaN fails as well.
  if (!(v >= -kLimit && v <= kLimit)) return false;
  out = static_cast<float>(v);
  return true;
}

// When the second number fails, out.x may already be written, so the caller must drop `out` on
// false.
bool ReadVec(const Json& j, const char* key, Vec2& out) {
  auto it = j.find(key);
  return it != j.end() && it->is_array() && it->size() == 2 && ReadNumber((*it)[0], out.x) &&
         ReadNumber((*it)[1], out.y);
}

}  // namespace

std::string TouchLayout::SlotKey(int slot) { return "touchLayout" + std::to_string(slot); }

int TouchLayout::ActiveSlot(const SettingsStore& store) {
  const int slot = store.GetInt(kSlotKey, 1);
  return slot >= 1 && slot <= kSlots ? slot : 1;
}

bool TouchLayout::KnownId(std::string_view id) {
  return std::any_of(std::begin(kIds), std::end(kIds), [&](const char* k) { return id == k; });
}

std::string TouchLayout::NameOf(std::string_view id) {
  for (const Named& n : kNames)
    if (id == n.id) return n.name;
  return std::string(id);
}

TouchPlace* TouchLayout::Find(std::string_view id) {
  for (TouchPlace& p : controls)
    if (p.id == id) return &p;
  return nullptr;
}

const TouchPlace* TouchLayout::Find(std::string_view id) const {
  for (const TouchPlace& p : controls)
    if (p.id == id) return &p;
  return nullptr;
}

ScreenRectPx TouchLayout::RectOf(const TouchPlace& place, const ScreenRectPx& frame) {
  // y up from the frame's bottom edge, then back to the screen's y down.
  const float cx = frame.x + place.anchor.x * frame.w + place.offset.x;
  // On a 1280×720 frame at the origin, anchor (1, 0) with offset (-100, 100) puts the centre 1180
  // from the left and 100 up, so at y 620 on the screen. A size of 80 by 80 then starts at (1140,
  // 580).
  const float cyUp = place.anchor.y * frame.h + place.offset.y;
  const float cy = frame.y + frame.h - cyUp;
  return {cx - place.size.x / 2, cy - place.size.y / 2, place.size.x, place.size.y};
}

void TouchLayout::PlaceAt(TouchPlace& place, const ScreenRectPx& rect, const ScreenRectPx& frame) {
  const Vec2 centre = rect.Center();
  const float x = centre.x - frame.x, yUp = frame.y + frame.h - centre.y;
  // The anchor follows the centre, not the edges, and the offset makes up the difference, so
  // RectOf on the same frame returns `rect`. A centre at x 1180 of 1280 gives anchor 1 and offset
  // -100. The id and opacity are left alone.
  place.anchor = {Third(x, frame.w), Third(yUp, frame.h)};
  place.offset = {x - place.anchor.x * frame.w, yUp - place.anchor.y * frame.h};
  place.size = {rect.w, rect.h};
}

// Stops at the first fault in list order, so the player reads one reason at a time.
std::string TouchLayout::Problem(const ScreenRectPx& frame, const std::vector<FixedRect>& fixed) const {
  std::vector<ScreenRectPx> rects;
  rects.reserve(controls.size());
  for (const TouchPlace& p : controls) {
    const ScreenRectPx r = RectOf(p, frame);
    const std::string name = NameOf(p.id);
    if (r.x < frame.x - 0.5f || r.y < frame.y - 0.5f || r.x + r.w > frame.x + frame.w + 0.5f ||
        r.y + r.h > frame.y + frame.h + 0.5f)
      return name + " is off the screen";
    // The small allowance keeps a control of exactly the smallest side from failing through float
    // rounding.
    if (std::min(p.size.x, p.size.y) < kMinSide - 0.01f) return name + " is too small to touch";
    // Only the controls before this one are compared, which covers each pair once. Since a fault
    // returns at once, rects[i] belongs to controls[i].
    for (size_t i = 0; i < rects.size(); ++i)
      if (Overlap(r, rects[i])) return name + " is over " + NameOf(controls[i].id);
    for (const FixedRect& f : fixed)
      if (Overlap(r, f.rect)) return name + " is over " + f.name;
    rects.push_back(r);
  }
  return {};
}

void TouchLayout::Mirror() {
  for (TouchPlace& p : controls) {
    // A centre at a * w + o moves to (1 - a) * w - o, which is w minus the old centre. On a width
    // of 1280, 150 from the left becomes 1130. Mirroring twice gives the first layout back.
    p.anchor.x = 1 - p.anchor.x;
    p.offset.x = -p.offset.x;
  }
}

bool TouchLayout::StickOnRight(const ScreenRectPx& frame) const {
  const TouchPlace* stick = Find("stick");
  return stick && RectOf(*stick, frame).Center().x > frame.x + frame.w / 2;
}

std::string TouchLayout::Encode() const {
  Json list = Json::array();
  for (const TouchPlace& p : controls)
    list.push_back({{"id", p.id},
                    {"anchor", {p.anchor.x, p.anchor.y}},
                    {"offset", {p.offset.x, p.offset.y}},
                    {"size", {p.size.x, p.size.y}},
                    {"opacity", p.opacity}});
  return Json{{"version", kVersion}, {"controls", list}}.dump();
}

bool TouchLayout::Decode(std::string_view text, const TouchLayout& defaults, TouchLayout& out, std::string& why) {
  // With exceptions turned off, bad text comes back as a discarded value, tested next.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "not JSON text";
    return false;
  }
  if (!j.contains("version") || !j["version"].is_number_integer() || j["version"].get<int>() != kVersion) {
    why = "no version " + std::to_string(kVersion);
    return false;
  }
  auto list = j.find("controls");
  if (list == j.end() || !list->is_array()) {
    why = "no list of controls";
    return false;
  }
  // Changes go into a copy, so a fault halfway through the list leaves `out` as it was. Starting
  // from the defaults also keeps their order, whatever order the text has, and TouchControls::At
  // depends on that order.
  TouchLayout made = defaults;
  std::vector<std::string> seen;
  for (const Json& c : *list) {
    if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) {
      why = "a control without an id";
      return false;
    }
    const std::string id = c["id"].get<std::string>();
    TouchPlace* place = made.Find(id);
    // A known id is refused too when the defaults have no place for it.
    if (!KnownId(id) || !place) {
      why = "an unknown control \"" + id + "\"";
      return false;
    }
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
      why = "\"" + id + "\" twice";
      return false;
    }
    seen.push_back(id);
    TouchPlace p;
    p.id = id;
    // These are wide limits on the numbers only. A control that is too small or off the screen
    // passes here and is left to Problem.
    if (!ReadVec(c, "anchor", p.anchor) || !IsAnchor(p.anchor.x) || !IsAnchor(p.anchor.y) ||
        !ReadVec(c, "offset", p.offset) || std::fabs(p.offset.x) > 4096 || std::fabs(p.offset.y) > 4096 ||
        !ReadVec(c, "size", p.size) || p.size.x <= 0 || p.size.y <= 0 || p.size.x > kMaxSide || p.size.y > kMaxSide) {
      why = "\"" + id + "\" has a place or size out of range";
      return false;
    }
    // Opacity has no fallback: leaving it out refuses the whole text. The number is compared as a
    // float, so a stored 0.2 equals kMinOpacity and passes.
    if (!c.contains("opacity") || !ReadNumber(c["opacity"], p.opacity) ||
        !(p.opacity >= kMinOpacity && p.opacity <= 1)) {
      why = "\"" + id + "\" has an opacity out of range";
      return false;
    }
    *place = p;
  }
  out = std::move(made);
  return true;
}

}  // namespace outpost
