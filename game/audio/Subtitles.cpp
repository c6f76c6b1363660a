/*
 * Each frame OnUpdate picks, among the voices SubtitleFor knows, the one with the smallest
 * playback time, then starts its line or extends it. With no such voice the line stays until
 * hideAt_. Hide also serves the switched-off setting and does nothing further once all is cleared.
 */
#include "game/audio/Subtitles.h"

#include <algorithm>
#include <limits>

#include "game/audio/SubtitleLines.h"
#include "game/core/AccessibilitySettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/ui/Text.h"

namespace outpost {

void Subtitles::Hide() {
  current_ = nullptr;
  if (!shown.empty()) shown.clear();
  if (line && !line->text.empty()) line->SetText({});
  if (box && box->ActiveSelf()) box->SetActive(false);
}

void Subtitles::OnUpdate() {
  Engine& engine = GetEngine();
  if (!SubtitlesOn(engine)) {
    Hide();
    return;
  }
  // The newest speaking voice of the last mix: the one played for the shortest time.
  const SubtitleLine* newest = nullptr;
  double newestTime = std::numeric_limits<double>::infinity();
  for (const AudioVoice& v : engine.Get<AudioSystem>().LastMix().voices) {
    // On equal times the voice earlier in the mix keeps the line.
    if (!v.clip || v.time >= newestTime) continue;
    if (const SubtitleLine* l = SubtitleFor(v.clip->name)) {
      newest = l;
      newestTime = v.time;
    }
  }
  const double now = engine.GetTime().time;
  if (newest) {
    // The same line at 0.02 s after 0.8 s last frame has started again, so its minimum time
    // restarts.
    if (newest != current_ || newestTime < voiceTime_) {
      current_ = newest;
      heardAt_ = now;
      shown = std::string(newest->speaker) + ": " + newest->text;
      if (line) line->SetText(shown);
      if (box && !box->ActiveSelf()) box->SetActive(true);
    }
    voiceTime_ = newestTime;
    // Heard at 10 s with minSeconds 1.5, a voice still sounding at 10.4 gives 11.5; at 12 it gives
    // 12.
    hideAt_ = std::max(now, heardAt_ + std::max(0.0f, minSeconds));
    return;
  }
  // The small tolerance keeps rounding from holding the line a frame longer.
  if (current_ && now + 1e-7 >= hideAt_) Hide();
}

void Subtitles::Reflect(ClassBuilder<Subtitles>& c) {
  c.Field("box", &Subtitles::box);
  c.Field("line", &Subtitles::line);
  c.Field("minSeconds", &Subtitles::minSeconds);
  c.State("shown", &Subtitles::shown);
}

}  // namespace outpost
