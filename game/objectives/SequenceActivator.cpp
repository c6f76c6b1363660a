/*
 * Runs the reveal as a sequence started on each enable, with the audio source fetched just before
 * it because the steps read it.
 */
#include "game/objectives/SequenceActivator.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace outpost {

void sequence::Reflect(RecordBuilder<sequence>& r) {
  r.Field("_g", &sequence::_g);
  r.Field("_time", &sequence::_time);
  r.Field("_audio", &sequence::_audio);
}

void SequenceActivator::OnEnable() {
  source_.Reset(GetComponent<AudioSource>());
  StartSequence(Reveal());
}

Sequence SequenceActivator::Reveal() {
  for (const sequence& step : _sequence)
    if (Entity* g = step._g.get()) g->SetActive(false);
  // A copy: the list may be edited while the reveal waits.
  const std::vector<sequence> steps = _sequence;
  for (const sequence& step : steps) {
    // Waits add up: three steps of 0.1 s show at about 0.1, 0.2 and 0.3 s.
    co_await Wait(step._time);  // game time
    // Read after the wait, since the object may have gone meanwhile.
    if (Entity* g = step._g.get()) g->SetActive(true);
    if (!step._audio.empty() && source_) source_->PlayOneShot(step._audio, 1.0f);
  }
}

void SequenceActivator::Reflect(ClassBuilder<SequenceActivator>& c) { c.Field("_sequence", &SequenceActivator::_sequence); }

}  // namespace outpost
