/*
 * Switches one configured object off; does nothing when none is set.
 */
#include "game/level/CanvasDisabler.h"

namespace outpost {

void CanvasDisabler::DisableCanvs() {
  if (canvas) canvas->SetActive(false);
}

}  // namespace outpost
