#pragma once
// The level's sound handler: two audio sources and numbered clip slots that level components
// play by event (music and result jingles on `source`, effects on `otherSource`). It also
// owns the level's global sound switch: every audio source of the scene muted or unmuted.
// Its object carries the tag "GP_SoundManager", by which most callers find it.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class AudioSource;
class Engine;

class GamePlaySoundHandler : public Component {
 public:
  // Becomes Instance; an empty `source` means the handler's own object.
  void OnCreate() override;

  Ref<Entity> source;                      // object with the main AudioSource: music and jingles
  std::vector<std::string> deathClip;      // 0 and 1: two death sounds
  std::vector<std::string> BGSoundsEffect; // 0 background loop, 1 mission complete, 2 mission failed
  Ref<Entity> otherSource;                 // object with the AudioSource for effects
  std::string plantingSound;               // bomb-planting loop
  std::string explosionEffect;             // bomb explosion
  std::string coinEffect;                  // coin tick of the result screen
  std::string throwSoundEffect;            // grenade throw
  std::vector<std::string> footStepsSFX;   // configured; the footstep call plays nothing

  static constexpr ClassInstance<GamePlaySoundHandler> Instance{};

  // Sets the mute flag of every active audio source of the loaded scenes; needs no handler.
  static void SetAllAudioSource(Engine& engine, bool isActive);
  void SetAllAudioSourceOp(bool isActive);

  void TriggerBGSoundEffect(int soundID);
  void TriggerDeathSoundEffect();
  void TriggerDeathSoundEffect2();
  void PlayPlantingSound();
  void StopPlantingSound();
  void PlayExplosionEffect();
  void PlayRandomCoinEffect();
  void TriggerMissionFailedSoundEffect();
  void TriggerThrowEffectGrenade();
  void TriggerFootSepsSFX();  // the spelling scene bindings use

  // The result screen's jingle: BGSoundsEffect slot `slot` on `source` at `volume`, not
  // looping. Returns false (logged) when the source or the slot is missing.
  bool PlayJingle(int slot, float volume);

  // The AudioSource on `source` / `otherSource`, or nullptr.
  AudioSource* MainSource() const;
  AudioSource* EffectSource() const;

  static void Reflect(ClassBuilder<GamePlaySoundHandler>& c);

 private:
  // The clip at `slot` of `list`, or nullptr after a log line naming the field.
  const std::string* Slot(const std::vector<std::string>& list, int slot, const char* field) const;
  // The source for a step, or nullptr after a log line naming the field.
  AudioSource* Need(const Ref<Entity>& holder, const char* field) const;
};

}  // namespace outpost
