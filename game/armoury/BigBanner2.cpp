#include "game/armoury/BigBanner2.h"

#include "platform/services/AdsService.h"

namespace outpost {

void BigBanner2::OnEnable() {
  if (AdsService::Instance.IsLive()) AdsService::Instance->HideBigBanner();
}

}  // namespace outpost
