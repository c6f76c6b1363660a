/*
 * Ties the big banner to this component's enabled state and does nothing unless the service is
 * live.
 */
#include "game/armoury/BigBanner1.h"

#include "platform/services/AdsService.h"

namespace outpost {

void BigBanner1::OnEnable() {
  if (AdsService::Instance.IsLive(GetEngine())) AdsService::Instance.Get(GetEngine())->ShowBigBanner();
}

void BigBanner1::OnDisable() {
  if (AdsService::Instance.IsLive(GetEngine())) AdsService::Instance.Get(GetEngine())->HideBigBanner();
}

}  // namespace outpost
