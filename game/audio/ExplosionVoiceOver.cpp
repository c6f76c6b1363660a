/*
 * Picks one voice line at random and plays it once at full volume on start, or logs once and stays
 * silent when the lines or the source are missing.
 */
#include "game/audio/ExplosionVoiceOver.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace outpost {

void ExplosionVoiceOver::OnStart() {
  // Only an unset reference is filled in, so a source configured in the scene wins.
  if (!audioSource) audioSource.Reset(GetComponent<AudioSource>());
  if (VoiceOvers.empty() || !audioSource) {
    // Explosions spawn this many times a level: one line says what is missing.
    GetEngine().LogOnce("ExplosionVoiceOver/" + std::to_string(VoiceOvers.size()) + "/" + (audioSource ? "1" : "0"),
                         "ExplosionVoiceOver on " + GetEntity()->Path() + ": " +
                             (VoiceOvers.empty() ? "VoiceOvers is empty" : "no audioSource") + "; no shout");
    return;
  }
  // Relies on the upper bound being excluded: three lines give 0 to 2.
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(VoiceOvers.size()));
  audioSource->PlayOneShot(VoiceOvers[static_cast<size_t>(i)], 1.0f);
}

void ExplosionVoiceOver::Reflect(ClassBuilder<ExplosionVoiceOver>& c) {
  c.Field("VoiceOvers", &ExplosionVoiceOver::VoiceOvers);
  c.Field("audioSource", &ExplosionVoiceOver::audioSource);
}

}  // namespace outpost
