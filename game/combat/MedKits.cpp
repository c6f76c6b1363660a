/*
 * Runs the med-kit button on a stock that lives in the settings store, not in a member, so each
 * check reads the current number. OnUpdate starts and ends the low-health pulse, while MedKitUsed
 * either spends a kit and heals or shows the refusal note. Both outcomes finish in a timed
 * sequence that restores the controls. Code that changes the stock here also calls ShowKits, as
 * the label does not follow the store by itself.
 */
#include "game/combat/MedKits.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kPulse = "HealthButtonAnim";
constexpr const char* kUsing = "KitMinusANimation";
constexpr float kLockSeconds = 1;      // each half of the 2 s lock-out after a use, game time
constexpr float kRefusedSeconds = 1.2f;
constexpr int kKitsPerPack = 2;
}  // namespace

void MedKits::OnStart() { ShowKits(Kits()); }

int MedKits::Kits() const { return std::max(GetEngine().Store().GetInt("KitCounter"), 0); }

PlayerDamageHandler* MedKits::Health() const {
  if (Entity* p = player.get()) return p->GetComponentInChildren<PlayerDamageHandler>(true);
  GetEngine().LogOnce("MedKits.player", "MedKits.player: none set; kits cannot heal");
  return nullptr;
}

void MedKits::OnUpdate() {
  if (Kits() <= 0) return;
  PlayerDamageHandler* health = Health();
  Entity* button = kitButton.get();
  if (!health || !button) return;
  auto* anim = button->GetComponent<Animator>();
  // pulsing_ makes the animation start once per spell of low health instead of restarting every
  // frame. Health 19 starts it, and exactly 20 ends it.
  if (health->CurrentHealth < kPulseBelow) {
    if (anim && !pulsing_) anim->Play(kPulse);
    pulsing_ = true;
  } else if (pulsing_) {
    // The pulse scales the button: it ends at its normal size.
    button->SetLocalScale({1, 1, 1});
    if (anim && anim->HasState(anim->defaultState)) anim->Play(anim->defaultState);
    pulsing_ = false;
  }
}

void MedKits::MedKitUsed() {
  const int kits = Kits();
  if (kits <= 0) return;
  PlayerDamageHandler* health = Health();
  // Checked before anything is spent, so a missing handler costs no kit.
  if (!health) return;
  // A dead player is not brought back by a kit (the level's failed screen is on its way).
  if (health->CurrentHealth < kUseBelow && !health->IsDead()) {
    if (Entity* k = kit.get()) {
      k->SetActive(true);
      if (auto* anim = k->GetComponent<Animator>()) anim->Play(kUsing);
    }
    GetEngine().Store().SetInt("KitCounter", kits - 1);
    ShowKits(kits - 1);
    health->SetHealth(kHealTo);
    StartSequence(ButtonActive());
  } else {
    StartSequence(TextActive());
  }
}

void MedKits::kitPlus() {
  // Kits() reads a negative stock as 0, so a stored -3 becomes 2, not -1.
  const int kits = Kits() + kKitsPerPack;
  GetEngine().Store().SetInt("KitCounter", kits);
  ShowKits(kits);
}

// Locks the button for two waits of kLockSeconds: the kit picture goes after the first second, and
// the button works again after the second.
Sequence MedKits::ButtonActive() {
  auto pressable = [this](bool on) {
    if (Entity* b = kitButton.get())
      if (auto* button = b->GetComponent<Button>()) button->interactable = on;
  };
  pressable(false);
  co_await Wait(kLockSeconds);  // game time
  // The references are resolved again after each wait, because the object may have gone in the
  // meantime.
  if (Entity* k = kit.get()) k->SetActive(false);
  co_await Wait(kLockSeconds);
  pressable(true);
}

Sequence MedKits::TextActive() {
  if (Entity* t = HealthText.get()) t->SetActive(true);
  co_await Wait(kRefusedSeconds);  // game time
  if (Entity* t = HealthText.get()) t->SetActive(false);
}

void MedKits::ShowKits(int n) {
  if (Text* t = kittextss.get()) t->SetText(std::to_string(n));
}

void MedKits::Reflect(ClassBuilder<MedKits>& c) {
  c.Field("player", &MedKits::player);
  c.Field("kitButton", &MedKits::kitButton);
  c.Field("kit", &MedKits::kit);
  c.Field("kittextss", &MedKits::kittextss);
  c.Field("HealthText", &MedKits::HealthText);
  c.Op("MedKitUsed", &MedKits::MedKitUsed);
  c.Op("kitPlus", &MedKits::kitPlus);
  c.Op("ButtonActive", &MedKits::ButtonActive);
  c.Op("TextActive", &MedKits::TextActive);
}

}  // namespace outpost
