/*
 * Keeps the name, length, loop flag and clock of one running clip. Starting a clip copies its
 * length and loop flag into the playing fields, so later edits to the public fields leave the
 * current run alone. Advance then moves the clock until a one-time clip ends or a looping one
 * wraps. Enabling or starting hands the component to AnimatorSystem unless it is already tracked.
 */
#include "platform/anim/ClipPlayer.h"

#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace outpost {

void NamedClip::Reflect(RecordBuilder<NamedClip>& r) {
  r.Field("name", &NamedClip::name);
  r.Field("length", &NamedClip::length);
  r.Field("loop", &NamedClip::loop);
}

void ClipPlayer::OnEnable() {
  if (!tracked_) GetEngine().Get<AnimatorSystem>().Track(this);
  if (playAutomatically && !clip.empty()) Play();
}

void ClipPlayer::OnDisable() { Stop(); }

void ClipPlayer::Play() { PlayClip(clip); }

void ClipPlayer::PlayClip(std::string name) {
  float len = length;
  bool loops = loop;
  if (!name.empty() && name != clip) {
    const NamedClip* found = nullptr;
    // The loop does not stop at the first match, so of two entries with the same name the later
    // one wins.
    for (const auto& c : clips)
      if (c.name == name) found = &c;
    if (!found) {
      LogLine("ClipPlayer: Play on '" + (GetEntity() ? GetEntity()->Path() : std::string("?")) + "': unknown clip \"" +
              name + "\"");
      return;
    }
    len = found->length;
    loops = found->loop;
  }
  playingName_ = name.empty() ? clip : name;
  // A negative or non-finite length becomes 0, and such a clip ends at the first Advance, even
  // when it is set to loop.
  playingLength_ = std::isfinite(len) && len > 0 ? len : 0;
  playingLoop_ = loops;
  time_ = 0;
  playing_ = true;
  if (!tracked_ && GetEntity()) GetEngine().Get<AnimatorSystem>().Track(this);
}

void ClipPlayer::Stop() {
  playing_ = false;
  time_ = 0;
}

float ClipPlayer::Length() const { return playing_ ? playingLength_ : length; }

void ClipPlayer::Advance(double seconds) {
  if (!playing_ || seconds <= 0) return;
  time_ += seconds;
  if (time_ < playingLength_) return;
  if (playingLoop_ && playingLength_ > 0) {
    // The overshoot is kept: with length 2, a time of 4.5 wraps to 0.5.
    time_ = std::fmod(time_, static_cast<double>(playingLength_));
  } else {
    time_ = playingLength_;  // holds the last frame
    playing_ = false;
  }
}

void ClipPlayer::Reflect(ClassBuilder<ClipPlayer>& c) {
  c.Field("clip", &ClipPlayer::clip);
  c.Field("length", &ClipPlayer::length);
  c.Field("loop", &ClipPlayer::loop);
  c.Field("playAutomatically", &ClipPlayer::playAutomatically);
  c.Field("clips", &ClipPlayer::clips);
  c.State("playing", &ClipPlayer::playing_);
  c.Op("Play", &ClipPlayer::Play);
  c.Op("PlayClip", &ClipPlayer::PlayClip);
  c.Op("Stop", &ClipPlayer::Stop);
}

}  // namespace outpost
