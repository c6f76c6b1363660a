#pragma once
// Sounds made at start instead of shipped: every clip a scene names gets samples, synthesised
// from what its name says it is (a clip file content/audio/NAME.wav wins when there is one).
//
//   gun, shot, fire, pistol, rifle, shotgun, famas, mp5, ak, m249, hmg, gatling  gunshot (per weapon pitch)
//   explo, bomb, grenade, blast, boom   explosion        step, foot, walk, run  footstep
//   coin, cash, money, reward, buy      coin             click, button, tap, ui  click
//   voice, announce, mission, win, lose, complete, fail, go, ready   announcement tones
//   music, theme, loop, bgm, ambient    a music loop (its key from the name)
//   anything else                        a soft blip
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/EngineSystem.h"

namespace outpost {
class AudioClips;
}

namespace outpost::render {

enum class ClipKind { Gunshot, Explosion, Footstep, Coin, Click, Announcement, Music, Blip };

ClipKind ClipKindOf(const std::string& name);
// Samples for `name`, `length` seconds long (0: the kind's natural length), mono 22050 Hz
// (music 11025 Hz).
AudioClip SynthesiseClip(const std::string& name, double length = 0);
// Gives samples to `name` when the library has none for it (no file, or a length only).
void EnsureClipSamples(AudioClips& clips, const std::string& name);

// Before a scene's objects start: every clip of its "audioClips" section and of its
// AudioSource components (templates too) gets samples, after the audio module has read the
// section's lengths (platform/core/SystemOrder.h).
class ClipSynthSystem : public EngineSystem {
 public:
  SystemId Id() const override { return SystemId::ClipSynth; }
  void SceneLoading(Engine& engine, Scene& scene, std::vector<std::string>& errors) override;
  // The clips game code plays by name without a scene naming them.
  static void AddCommonClips(Engine& engine);
};

}  // namespace outpost::render
