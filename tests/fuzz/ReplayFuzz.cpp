// A replay file as the game reads it (a player may be handed one): parsed and checked; one it
// takes is written back and read again, and must come back the same.
#include <string>

#include "game/core/ReplayFile.h"
#include "platform/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace outpost::fuzz {

void ReplayInput(const uint8_t* data, size_t size) {
  Replay r;
  std::string error;
  if (ParseReplay(std::string(reinterpret_cast<const char*>(data), size), "input", r, error)) {
    BuildMismatch(r, ReplayBuild{});
    const std::string path = ScratchDir() + "/again.replay";
    Replay again;
    if (WriteReplay(r, path) || !ReadReplay(path, again, error) || again.events != r.events ||
        again.checks != r.checks || again.frameSeconds != r.frameSeconds)
      __builtin_trap();
  }
  DebugLog().Forget();
}

}  // namespace outpost::fuzz
