/*
 * Writes the rounded distance between two objects into a label on each update and plays four door
 * sounds on request. OnCreate decides by mode whether the read-out runs at all; the sound methods
 * do not check the mode and go through PlayOnce, which needs only a source. A missing reference
 * ends in a log line or a silent return, not in a failure.
 */
#include "game/objectives/DestinationDistanceCalculator.h"

#include <cmath>

#include "game/core/UserStatsHolder.h"
#include "game/objectives/CampaignObjectives.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace outpost {

void DestinationDistanceCalculator::OnCreate() {
  if (CampaignObjectivesPlayed(GetEngine())) return;
  // It rides on the door whose opening plays its sounds: outside the campaign the door stays
  // shut where it stands, and only the read-out (on the layout's HUD, apart from it) goes.
  GetEngine().LogOnce("DestinationDistanceCalculator.mode",
                      "DestinationDistanceCalculator: mode " + std::to_string(UserStatsHolder::ModeOf(GetEngine())) +
                          " plays no campaign objective; the distance read-out of " + GetEntity()->Path() +
                          " is hidden");
  // Disabling the component ends the per-frame updates; the label needs its own call because it
  // sits on another object and would otherwise stay on screen.
  SetEnabled(false);
  if (dis) dis->GetEntity()->SetActive(false);
}

void DestinationDistanceCalculator::OnStart() { instance.Set(this); }

void DestinationDistanceCalculator::OnUpdate() {
  if (!dis) return;
  if (!startPoint || !endPoint) {
    // The key carries the path, so each object lacking a point is logged once although this runs
    // every frame. The label keeps whatever text it had.
    GetEngine().LogOnce("DestinationDistanceCalculator.points/" + GetEntity()->Path(),
                        "DestinationDistanceCalculator: " + GetEntity()->Path() +
                            " lacks its startPoint or endPoint; no distance shown");
    return;
  }
  // lround goes to the nearest metre, with halves away from zero: 12.4 shows as "12 m" and 12.5 as
  // "13 m".
  const long metres = std::lround(Distance(startPoint->Position(), endPoint->Position()));
  dis->SetText(std::to_string(metres) + " m");
}

void DestinationDistanceCalculator::PlayOnce(const std::string& clip, const char* field) {
  if (!source) {
    // One key serves all four clips, so only the first one asked for without a source is named in
    // the log.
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
