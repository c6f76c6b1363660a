#include "platform/PlatformClasses.h"

#include "platform/core/Registry.h"

namespace outpost {

// Each engine module lists its classes here, in dependency order (bases first).
void RegisterPlatformClasses() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace outpost
