/*
 * Plays the level's sounds on two sources: one for music, jingles and the grenade throw, one for
 * the other effects. Most triggers follow the same path: Need finds the AudioSource, Slot finds
 * the clip where the clips are numbered, and the sound plays only if both were found. Problems are
 * logged once per cause, so a sound that repeats often does not flood the log. Longer sounds
 * replace the source's clip and call Play, while short effects use PlayOneShot and leave that clip
 * alone.
 */
#include "game/audio/GamePlaySoundHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace outpost {

namespace {
constexpr float kCoinVolumeMin = 0.1f, kCoinVolumeMax = 0.3f;  // a random volume per coin tick
}  // namespace

// The newest handler takes the Instance slot unconditionally. A wrong tag is only logged, since
// access through Instance works without it.
void GamePlaySoundHandler::OnCreate() {
  Instance.Set(this);
  if (!GetEntity()->CompareTag("GP_SoundManager"))
    GetEngine().LogOnce("GamePlaySoundHandler.tag/" + GetEntity()->Path(),
                         "GamePlaySoundHandler on " + GetEntity()->Path() + ": tag \"" + GetEntity()->Tag() +
                             "\", not \"GP_SoundManager\"; callers that look it up by tag will not find it");
  // The default is filled in before the check below, so the check also covers the handler's own
  // object. A missing otherSource is not reported here but at its first use, by Need.
  if (!source) source.Reset(GetEntity());
  if (!MainSource())
    GetEngine().LogOnce("GamePlaySoundHandler.source/" + GetEntity()->Path(),
                         "GamePlaySoundHandler.source: no AudioSource on " +
                             (source ? source->Path() : std::string("(none)")) + "; music and jingles stay silent");
}

// The parameter is the mute flag itself: true silences the sources and false makes them audible
// again. It covers the sources that exist at the time of the call.
void GamePlaySoundHandler::SetAllAudioSource(Engine& engine, bool isActive) {
  // Hidden sources too: one shown later (a shout, a panel's sound) must not sound with the
  // player's sound switched off.
  for (AudioSource* s : FindAllAudioSources(engine, true)) s->SetMute(isActive);
}

// A member wrapper around the static function, registered as the op "SetAllAudioSource" so that it
// can be called by name without an Engine argument.
void GamePlaySoundHandler::SetAllAudioSourceOp(bool isActive) { SetAllAudioSource(GetEngine(), isActive); }

// Returns nullptr without logging, so it suits a caller that only wants to ask; the triggers use
// Need, which reports the gap.
AudioSource* GamePlaySoundHandler::MainSource() const {
  return source ? source->GetComponent<AudioSource>() : nullptr;
}

AudioSource* GamePlaySoundHandler::EffectSource() const {
  return otherSource ? otherSource->GetComponent<AudioSource>() : nullptr;
}

// The returned pointer leads into the list and is meant for use at once, not for keeping. The slot
// number is part of the log key, so slots 3 and 4 missing from one list give one line each.
const std::string* GamePlaySoundHandler::Slot(const std::vector<std::string>& list, int slot,
                                              const char* field) const {
  if (slot >= 0 && slot < static_cast<int>(list.size())) return &list[static_cast<size_t>(slot)];
  GetEngine().LogOnce(std::string("GamePlaySoundHandler.") + field + "/" + std::to_string(slot),
                       std::string("GamePlaySoundHandler.") + field + ": no slot " + std::to_string(slot) +
                           " (list of " + std::to_string(list.size()) + "); nothing played");
  return nullptr;
}

// The log key holds only the field name, so several triggers that lack the same source share a
// single line.
AudioSource* GamePlaySoundHandler::Need(const Ref<Entity>& holder, const char* field) const {
  AudioSource* s = holder ? holder->GetComponent<AudioSource>() : nullptr;
  if (!s)
    GetEngine().LogOnce(std::string("GamePlaySoundHandler.") + field + "/missing",
                         std::string("GamePlaySoundHandler.") + field + ": no AudioSource on " +
                             (holder ? holder->Path() : std::string("(none)")) + "; nothing played");
  return s;
}

void GamePlaySoundHandler::TriggerBGSoundEffect(int soundID) {
  AudioSource* s = Need(source, "source");
  // Looked up before the source is tested, so one call reports both a missing source and a missing
  // clip.
  const std::string* clip = Slot(BGSoundsEffect, soundID, "BGSoundsEffect");
  if (!s || !clip) return;
  // The jingles play once; the background loop keeps the looping the source is configured with.
  if (soundID == 1 || soundID == 2) s->loop = false;
  s->SetClip(*clip);
  s->Play();
}

// Uses slot 0 of deathClip; the second variant uses slot 1, so a list with one entry serves only
// this one.
void GamePlaySoundHandler::TriggerDeathSoundEffect() {
  AudioSource* s = Need(otherSource, "otherSource");
  const std::string* clip = Slot(deathClip, 0, "deathClip");
  if (s && clip) s->PlayOneShot(*clip, 1.0f);
}

void GamePlaySoundHandler::TriggerDeathSoundEffect2() {
  AudioSource* s = Need(otherSource, "otherSource");
  const std::string* clip = Slot(deathClip, 1, "deathClip");
  if (s && clip) s->PlayOneShot(*clip, 1.0f);
}

void GamePlaySoundHandler::PlayPlantingSound() {
  AudioSource* s = Need(otherSource, "otherSource");
  if (!s) return;
  // The loop is the source's one clip, so a second start replaces the first.
  s->SetClip(plantingSound);
  // Set before Play, and cleared again by StopPlantingSound, so looping does not carry over to
  // whatever this source plays next.
  s->loop = true;
  s->Play();
}

void GamePlaySoundHandler::StopPlantingSound() {
  AudioSource* s = Need(otherSource, "otherSource");
  if (!s) return;
  s->Stop();
  // Undoes the flag PlayPlantingSound set on the shared effects source.
  s->loop = false;
}

void GamePlaySoundHandler::PlayExplosionEffect() {
  if (AudioSource* s = Need(otherSource, "otherSource")) s->PlayOneShot(explosionEffect, 1.0f);
}

void GamePlaySoundHandler::PlayRandomCoinEffect() {
  AudioSource* s = Need(otherSource, "otherSource");
  if (!s) return;
  // A fresh volume between 0.1 and 0.3 for each tick keeps a fast run of coins from sounding
  // mechanical.
  s->PlayOneShot(coinEffect, GetEngine().GetRandom().Range(kCoinVolumeMin, kCoinVolumeMax));
}

void GamePlaySoundHandler::TriggerMissionFailedSoundEffect() {
  AudioSource* s = Need(source, "source");
  const std::string* clip = Slot(BGSoundsEffect, 2, "BGSoundsEffect");
  if (!s || !clip) return;
  // Everything else was muted a moment ago; the failed music must still be heard.
  s->SetMute(false);
  s->SetClip(*clip);
  s->Play();
}

void GamePlaySoundHandler::TriggerThrowEffectGrenade() {
  // Goes through the main source, unlike the explosion and coin effects, so muting that source
  // silences the throw as well.
  if (AudioSource* s = Need(source, "source")) s->PlayOneShot(throwSoundEffect, 1.0f);
}

// Still registered in Reflect, so a call by name finds the op and plays nothing.
void GamePlaySoundHandler::TriggerFootSepsSFX() {}

// A missing source or slot returns false before anything is changed. On success the volume and the
// loop flag are written to the source itself, so they outlast this call.
bool GamePlaySoundHandler::PlayJingle(int slot, float volume) {
  AudioSource* s = Need(source, "source");
  const std::string* clip = Slot(BGSoundsEffect, slot, "BGSoundsEffect");
  if (!s || !clip) return false;
  s->SetClip(*clip);
  s->volume = volume;
  s->loop = false;
  s->Play();
  return true;
}

// The strings are the names used for lookup, including the spelling TriggerFootSepsSFX, and must
// stay as they are even if a member is renamed.
void GamePlaySoundHandler::Reflect(ClassBuilder<GamePlaySoundHandler>& c) {
  c.Field("source", &GamePlaySoundHandler::source);
  c.Field("deathClip", &GamePlaySoundHandler::deathClip);
  c.Field("BGSoundsEffect", &GamePlaySoundHandler::BGSoundsEffect);
  c.Field("otherSource", &GamePlaySoundHandler::otherSource);
  c.Field("plantingSound", &GamePlaySoundHandler::plantingSound);
  c.Field("explosionEffect", &GamePlaySoundHandler::explosionEffect);
  c.Field("coinEffect", &GamePlaySoundHandler::coinEffect);
  c.Field("throwSoundEffect", &GamePlaySoundHandler::throwSoundEffect);
  c.Field("footStepsSFX", &GamePlaySoundHandler::footStepsSFX);
  c.Op("TriggerBGSoundEffect", &GamePlaySoundHandler::TriggerBGSoundEffect);
  c.Op("TriggerDeathSoundEffect", &GamePlaySoundHandler::TriggerDeathSoundEffect);
  c.Op("TriggerDeathSoundEffect2", &GamePlaySoundHandler::TriggerDeathSoundEffect2);
  c.Op("PlayPlantingSound", &GamePlaySoundHandler::PlayPlantingSound);
  c.Op("StopPlantingSound", &GamePlaySoundHandler::StopPlantingSound);
  c.Op("PlayExplosionEffect", &GamePlaySoundHandler::PlayExplosionEffect);
  c.Op("PlayRandomCoinEffect", &GamePlaySoundHandler::PlayRandomCoinEffect);
  c.Op("TriggerMissionFailedSoundEffect", &GamePlaySoundHandler::TriggerMissionFailedSoundEffect);
  c.Op("SetAllAudioSource", &GamePlaySoundHandler::SetAllAudioSourceOp);
  c.Op("TriggerThrowEffectGrenade", &GamePlaySoundHandler::TriggerThrowEffectGrenade);
  c.Op("TriggerFootSepsSFX", &GamePlaySoundHandler::TriggerFootSepsSFX);
}

}  // namespace outpost
