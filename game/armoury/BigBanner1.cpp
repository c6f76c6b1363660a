#include "game/armoury/BigBanner1.h"

#include "platform/services/AdsService.h"

namespace outpost {

void BigBanner1::OnEnable() {
  if (AdsService::Instance.IsLive()) AdsService::Instance->ShowBigBanner();
}

void BigBanner1::OnDisable() {
  if (AdsService::Instance.IsLive()) AdsService::Instance->HideBigBanner();
}

}  // namespace outpost
