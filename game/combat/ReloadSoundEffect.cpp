/*
 * Drives all three weapon models from one set of five step slots. Registration finds the model's
 * entry in kModels and binds its own spellings to the shared clip fields and operations. At run
 * time an operation passes its slot number to Play, which reads the clip through kClips and hands
 * it to the source found in OnStart. Slot order links kClips, kPlays, the kModels name lists and
 * the numbers in the one-line operations, so a change to one must be made in the others.
 */
#include "game/combat/ReloadSoundEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace outpost {

namespace {

constexpr int kSteps = 5;
constexpr std::string ReloadSoundEffect::*kClips[kSteps] = {&ReloadSoundEffect::first, &ReloadSoundEffect::bulletOut,
                                                            &ReloadSoundEffect::bulletIn, &ReloadSoundEffect::last,
                                                            &ReloadSoundEffect::ready};
constexpr void (ReloadSoundEffect::*kPlays[kSteps])() = {&ReloadSoundEffect::First, &ReloadSoundEffect::BulletsOut,
                                                         &ReloadSoundEffect::BulletsIn, &ReloadSoundEffect::Last,
                                                         &ReloadSoundEffect::Ready};

// A weapon model's registered name and the names of its steps' fields and operations.
struct Model {
  const char* name;
  const char* fields[kSteps];
  const char* ops[kSteps];
};
constexpr Model kModels[] = {
    {"GatlingReloadingEffect", {"open", "bulletOut", "bulletIn", "lock_", "ready"},
     {"Open", "BulletsOut", "BulletsIn", "Lock", "Ready"}},
    {"GreanadeLauncherReloadEffect", {"open", "bulletOut", "bulletIn", "close", "ready"},
     {"Open", "BulletsOut", "BulletsIn", "Close", "Ready"}},
    {"MachineGunReloadingEffect", {"magzineUp", "bulletOut", "bulletIn", "magzineDown", "ready"},
     {"Up", "BulletsOut", "BulletsIn", "down", "Ready"}},
};

}  // namespace

// The builder's name selects the entry. For MachineGunReloadingEffect, slot 3 binds "magzineDown"
// to last and "down" to Last, so both reach Play(3).
void ReloadSoundEffect::ReflectModel(ClassBuilder<ReloadSoundEffect>& c) {
  for (const Model& m : kModels) {
    if (c.Name() != m.name) continue;
    for (int i = 0; i < kSteps; ++i) c.Field(m.fields[i], kClips[i]);
    for (int i = 0; i < kSteps; ++i) c.Op(m.ops[i], kPlays[i]);
    return;
  }
  // Reached only when no entry matched, since a match returns from inside the loop.
  LogLine("ReloadSoundEffect: no weapon model is named " + c.Name() + "; registered without fields");
}

void ReloadSoundEffect::OnStart() {
  const std::string& who = Class().name;
  Entity* e = GetEngine().Objects().FindWithTag("WeaponSource");
  AudioSource* source = e ? e->GetComponent<AudioSource>() : nullptr;
  if (!source)
    GetEngine().LogOnce(who + "/WeaponSource",
                         who + ": no AudioSource on an object tagged \"WeaponSource\"; reload sounds silent");
  // Set even when null, because Play tests this reference to decide whether to stay silent.
  source_.Reset(source);
}

void ReloadSoundEffect::First() { Play(0); }
void ReloadSoundEffect::BulletsOut() { Play(1); }
void ReloadSoundEffect::BulletsIn() { Play(2); }
void ReloadSoundEffect::Last() { Play(3); }
void ReloadSoundEffect::Ready() { Play(4); }

void ReloadSoundEffect::Play(int step) {
  if (!source_) return;  // said once when the source was looked for
  // The step indexes the table unchecked, so callers must pass 0 to 4.
  const std::string& clip = this->*kClips[step];
  if (clip.empty()) {
    // Logged under the model's own names, as its scene data spells them.
    const std::string& who = Class().name;
    // Counted from one: slot 3 reads "step 4" unless the class name is in kModels, whose field
    // name then replaces it.
    std::string field = "step " + std::to_string(step + 1);
    for (const Model& m : kModels)
      if (who == m.name) field = m.fields[step];
    GetEngine().LogOnce(who + "." + field, who + "." + field + ": no clip set; nothing played");
    return;
  }
  source_->PlayOneShot(clip, 1.0f);
}

}  // namespace outpost
