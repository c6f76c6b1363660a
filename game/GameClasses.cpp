#include "game/GameClasses.h"

#include "platform/PlatformClasses.h"
#include "platform/core/Registry.h"

namespace outpost {

void RegisterGameClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPlatformClasses();
}

}  // namespace outpost
