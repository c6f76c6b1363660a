#pragma once
// The main menu's sound handler: one audio source and numbered clip slots that menu
// components play by event. It also owns the global sound switch of the menu: every audio
// source of the scene muted or unmuted from "isSound".
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;
class Engine;

class MMSoundHandler : public Component {
 public:
  // First creation on an installation turns sound on ("isSound" = 1, guarded by
  // "SoundInitialize"); every creation becomes Instance and looks up the source.
  void OnCreate() override;
  // Applies "isSound" to every audio source of the scene: 0 mutes, 1 unmutes, else nothing.
  void OnEnable() override;
  // Once more before the first frame: sources the same scene load switched on after this
  // handler are covered too.
  void OnStart() override { OnEnable(); }

  Ref<AudioSource> source;             // own audio source, looked up on creation
  std::vector<std::string> clips;      // 0 back navigation, 1 level list, 2 spare menu sound
  std::vector<std::string> clickClip;  // click sounds by number (the armoury uses 3)
  bool SoundSetUp = false;             // configured; no behaviour
  std::vector<std::string> coinSFX;    // coin sounds, one drawn per coin step

  static constexpr ClassInstance<MMSoundHandler> Instance{};

  // Sets the mute flag of every audio source of the loaded scenes, hidden ones included;
  // needs no handler.
  static void SetAllAudioSource(Engine& engine, bool isActive);
  void SetAllAudioSourceOp(bool isActive);
  void TriggerMMSound();
  void TriggerLSSound();
  void TriggerGSSound();
  void TriggerClickSoundEffect(int clickID);
  void CoinSFX();

  static void Reflect(ClassBuilder<MMSoundHandler>& c);

 private:
  // Replaces what the source plays with `clips` slot `slot`.
  void PlaySlot(int slot);
};

}  // namespace outpost
