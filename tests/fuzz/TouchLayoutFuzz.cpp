// A stored touch layout as the level and the layout screen read it from the save: decoded
// over a default layout, checked on a phone's and a tablet's safe area, applied to a
// mirror, written back and read again (what the game writes it must read).
#include <cstdlib>
#include <string>

#include "game/core/TouchLayout.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {

void TouchLayoutInput(const uint8_t* data, size_t size) {
  TouchLayout defaults;
  float x = 60;
  for (const char* id : TouchLayout::kIds) {
    defaults.controls.push_back({id, {0, 0}, {x, 60}, {80, 80}, 1});
    x += 90;
  }
  TouchLayout layout;
  std::string why;
  if (TouchLayout::Decode(std::string(reinterpret_cast<const char*>(data), size), defaults, layout, why)) {
    const std::vector<FixedRect> fixed{{"PAUSE", {1180, 20, 80, 80}}};
    layout.Problem({0, 0, 1560, 720}, fixed);
    layout.Problem({0, 0, 1280, 960}, {});
    layout.StickOnRight({0, 0, 1560, 720});
    layout.Mirror();
    TouchLayout again;
    if (!TouchLayout::Decode(layout.Encode(), defaults, again, why)) std::abort();  // its own text, refused
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
