#include "game/objectives/DestinationDistanceCalculator.h"

#include <cmath>

#include "game/objectives/CampaignObjectives.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace outpost {

void DestinationDistanceCalculator::OnCreate() {
  // Its read-out sits on the layout's HUD, apart from it: it goes too.
  if (HideOutsideCampaign(*this, "DestinationDistanceCalculator") && dis) dis->GetEntity()->SetActive(false);
}

void DestinationDistanceCalculator::OnStart() { instance.Set(this); }

void DestinationDistanceCalculator::OnUpdate() {
  if (!dis) return;
  if (!startPoint || !endPoint) {
    GetEngine().LogOnce("DestinationDistanceCalculator.points/" + GetEntity()->Path(),
                        "DestinationDistanceCalculator: " + GetEntity()->Path() +
                            " lacks its startPoint or endPoint; no distance shown");
    return;
  }
  const long metres = std::lround(Distance(startPoint->Position(), endPoint->Position()));
  dis->SetText(std::to_string(metres) + " m");
}

void DestinationDistanceCalculator::PlayOnce(const std::string& clip, const char* field) {
  if (!source) {
    GetEngine().LogOnce("DestinationDistanceCalculator.source",
                        "DestinationDistanceCalculator.source: none configured; " + std::string(field) + " not played");
    return;
  }
  source->PlayOneShot(clip, 1.0f);
}

void DestinationDistanceCalculator::PlayenterSoundEffect() { PlayOnce(enterSoundEffect, "enterSoundEffect"); }
void DestinationDistanceCalculator::DoorOpenSound() { PlayOnce(doorOpenSound, "doorOpenSound"); }
void DestinationDistanceCalculator::doorOpenClip() { PlayOnce(doorClip, "doorClip"); }
void DestinationDistanceCalculator::doorBG() { PlayOnce(doorOpenBG, "doorOpenBG"); }

void DestinationDistanceCalculator::Reflect(ClassBuilder<DestinationDistanceCalculator>& c) {
  c.Field("startPoint", &DestinationDistanceCalculator::startPoint);
  c.Field("endPoint", &DestinationDistanceCalculator::endPoint);
  c.Field("dis", &DestinationDistanceCalculator::dis);
  c.Field("source", &DestinationDistanceCalculator::source);
  c.Field("enterSoundEffect", &DestinationDistanceCalculator::enterSoundEffect);
  c.Field("doorOpenSound", &DestinationDistanceCalculator::doorOpenSound);
  c.Field("doorClip", &DestinationDistanceCalculator::doorClip);
  c.Field("doorOpenBG", &DestinationDistanceCalculator::doorOpenBG);
  c.Op("PlayenterSoundEffect", &DestinationDistanceCalculator::PlayenterSoundEffect);
  c.Op("DoorOpenSound", &DestinationDistanceCalculator::DoorOpenSound);
  c.Op("doorOpenClip", &DestinationDistanceCalculator::doorOpenClip);
  c.Op("doorBG", &DestinationDistanceCalculator::doorBG);
}

}  // namespace outpost
