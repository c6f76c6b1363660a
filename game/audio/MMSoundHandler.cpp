/*
 * Plays menu sounds through one audio source and passes the stored "isSound" on to the mute flags
 * of the scene's sources. OnCreate has to run first: it stores the default that OnEnable reads and
 * finds the source the play methods need. Clip numbers go through Slot, which answers a bad one
 * with null, so a wrong number or a missing source ends in silence.
 */
#include "game/audio/MMSoundHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

namespace {
// The clip at `slot` of `list`, or nullptr after a log line naming the field.
const std::string* Slot(const std::vector<std::string>& list, int slot, const char* field) {
  // The size itself is already out of range: a list of 3 takes 0 to 2.
  if (slot < 0 || slot >= static_cast<int>(list.size())) {
    LogLine(std::string("MMSoundHandler.") + field + ": no slot " + std::to_string(slot) + " (list of " +
            std::to_string(list.size()) + "); nothing played");
    return nullptr;
  }
  // Points into the caller's vector, so it holds only until that list changes.
  return &list[static_cast<size_t>(slot)];
}
}  // namespace

void MMSoundHandler::OnCreate() {
  SettingsStore& store = GetEngine().Store();
  // The marker keeps later launches from switching back on a sound the player turned off.
  if (store.GetInt("SoundInitialize") == 0) {
    store.SetInt("isSound", 1);
    store.SetInt("SoundInitialize", 1);
  }
  Instance.Set(this);
  source.Reset(GetComponent<AudioSource>());
  if (!source) LogLine("MMSoundHandler: no AudioSource on " + GetEntity()->Path() + "; menu sounds stay silent");
}

void MMSoundHandler::OnEnable() {
  int isSound = GetEngine().Store().GetInt("isSound");
  if (isSound == 0)
    SetAllAudioSource(GetEngine(), true);
  else if (isSound == 1)
    SetAllAudioSource(GetEngine(), false);
}

// `isActive` is the mute flag, so true silences: "isSound" 0 arrives here as true.
void MMSoundHandler::SetAllAudioSource(Engine& engine, bool isActive) {
  // Hidden sources too: the armoury's weapon sounds and the bonus loot are switched on after
  // the player has turned the sound off, and must come on silent.
  for (AudioSource* s : FindAllAudioSources(engine, true)) s->SetMute(isActive);
}

void MMSoundHandler::SetAllAudioSourceOp(bool isActive) { SetAllAudioSource(GetEngine(), isActive); }

void MMSoundHandler::PlaySlot(int slot) {
  const std::string* clip = Slot(clips, slot, "clips");
  if (!clip || !source) return;
  source->SetClip(*clip);
  source->Play();
}

void MMSoundHandler::TriggerMMSound() { PlaySlot(0); }
void MMSoundHandler::TriggerLSSound() { PlaySlot(1); }
void MMSoundHandler::TriggerGSSound() { PlaySlot(2); }

void MMSoundHandler::TriggerClickSoundEffect(int clickID) {
  const std::string* clip = Slot(clickClip, clickID, "clickClip");
  if (clip && source) source->PlayOneShot(*clip, 1.0f);
}

void MMSoundHandler::CoinSFX() {
  if (coinSFX.empty()) {
    LogLine("MMSoundHandler.coinSFX: empty; no coin sound");
    return;
  }
  // The index stays inside the list only if Range leaves out its upper bound: 3 sounds give 0, 1
  // or 2. The draw comes before the source test, so the random sequence moves on even when nothing
  // can play.
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(coinSFX.size()));
  if (source) source->PlayOneShot(coinSFX[static_cast<size_t>(i)], 1.0f);
}

void MMSoundHandler::Reflect(ClassBuilder<MMSoundHandler>& c) {
  c.Field("clips", &MMSoundHandler::clips);
  c.Field("clickClip", &MMSoundHandler::clickClip);
  c.Field("SoundSetUp", &MMSoundHandler::SoundSetUp);
  c.Field("coinSFX", &MMSoundHandler::coinSFX);
  c.State("source", &MMSoundHandler::source);
  c.Op("SetAllAudioSource", &MMSoundHandler::SetAllAudioSourceOp);
  c.Op("TriggerMMSound", &MMSoundHandler::TriggerMMSound);
  c.Op("TriggerLSSound", &MMSoundHandler::TriggerLSSound);
  c.Op("TriggerGSSound", &MMSoundHandler::TriggerGSSound);
  c.Op("TriggerClickSoundEffect", &MMSoundHandler::TriggerClickSoundEffect);
  c.Op("CoinSFX", &MMSoundHandler::CoinSFX);
}

}  // namespace outpost
