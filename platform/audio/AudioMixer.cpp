/*
 * Sets the listener volume within 0..1; NaN or an infinity leaves the previous value in force.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace outpost {

void AudioMixer::SetListenerVolume(float volume) {
  if (!std::isfinite(volume)) {
    LogLine("AudioListener: volume ignored: not a number");
    return;
  }
  listenerVolume_ = Clamp01(volume);
}

}  // namespace outpost
