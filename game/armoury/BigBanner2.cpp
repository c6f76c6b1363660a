/*
 * Enabling hides the big banner; disabling does not bring it back.
 */
#include "game/armoury/BigBanner2.h"

#include "platform/services/AdsService.h"

namespace outpost {

void BigBanner2::OnEnable() {
  if (AdsService::Instance.IsLive(GetEngine())) AdsService::Instance.Get(GetEngine())->HideBigBanner();
}

}  // namespace outpost
