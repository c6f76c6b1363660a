#include "game/combat/GranadeController.h"

#include <algorithm>

#include "game/audio/GamePlaySoundHandler.h"
#include "game/combat/PlayerWeapons.h"
#include "game/core/UserStatsHolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr float kRefillWait = 0.5f;   // s of game time between two steps of a refill bar
constexpr float kRefillGrowth = 0.005f;  // each step adds this much more than the one before
constexpr float kDimmed = 0.5f;       // picture opacity of a button that is refilling
constexpr const char* kFields[] = {"progressBar", "daggerProgressBar", "smokeProgressBar"};  // by bar
}  // namespace

void GranadeController::OnCreate() {
  const UserStatsHolder* selection = UserStatsHolder::Instance.Get(GetEngine());
  const int level = selection ? selection->selectedLevelID : 1;
  // Level 1 gives 5 daggers, level 4 gives 6, level 8 gives 7; a level number below 1 (a
  // selection that never came from the menu) counts as level 1.
  grenades = std::max(level, 1) / 4 + 5;
  GetEngine().ProvideBy<GrenadeStock>(*this, *this);
}

void GranadeController::OnStart() {
  instance.Set(this);
  SettingsStore& store = GetEngine().Store();
  ShowCount(grenadeQuantity, GrenadeCount());
  smoke = std::clamp(store.GetInt("GrenadeSmoke"), 0, kSmokeCap);
  ShowCount(smokeText, smoke);
  if (GrenadeCount() <= 0) {
    if (Button* b = btnGrenade.get()) b->interactable = false;
    EmptyGrenadePicture();
  }
  ShowCount(daggerGrenades, grenades);
  if (WeaponHolder* holder = combat::PlayerWeaponHolder(GetEngine())) {
    Ref<GranadeController> self(this);
    holder->beforeReequip = [self](const std::string&) {
      if (GranadeController* c = self.get()) c->BeforeReequip();
    };
  }
}

// Hiding the controls stops their sequences: a bar that was refilling goes on from where it
// stood when they show again, so its button does not stay off for the rest of the level.
void GranadeController::OnDisable() {
  for (int bar = 0; bar < kBars; ++bar) {
    held_[bar] = static_cast<bool>(refills_[bar]);
    refills_[bar] = {};
  }
}

void GranadeController::OnEnable() {
  for (int bar = 0; bar < kBars; ++bar)
    if (held_[bar]) {
      held_[bar] = false;
      refills_[bar] = StartSequence(Refill(static_cast<Bar>(bar)));
    }
}

void GranadeController::OnDestroy() {
  if (WeaponHolder* holder = combat::PlayerWeaponHolder(GetEngine())) holder->beforeReequip = nullptr;
}

int GranadeController::GrenadeCount() const { return std::max(GetEngine().Store().GetInt("GrenadeCounter"), 0); }

bool GranadeController::IsThrowing() const {
  WeaponHolder* holder = combat::PlayerWeaponHolder(GetEngine());
  return holder && holder->IsThrowing();
}

bool GranadeController::StartThrow(const std::string& weapon) {
  WeaponHolder* holder = combat::PlayerWeaponHolder(GetEngine());
  if (!holder) {
    GetEngine().LogOnce("GranadeController/no-holder", "GranadeController: no player WeaponHolder; no throw");
    return false;
  }
  if (holder->IsThrowing()) return false;  // one throw at a time: a second press spends nothing
  const WeaponDefinition* def = holder->Find(weapon);
  if (!def || def->kind != WeaponKind::Throw) {
    GetEngine().LogOnce("GranadeController/throw/" + weapon,
                        "GranadeController: the player has no throwing weapon \"" + weapon + "\"; no throw");
    return false;
  }
  LogLine("Current wapon Name " + holder->CurrentWeaponName());
  // Whether the fire button shows now decides whether the re-equip step shows it again.
  isAutoFire = !(btnFire && btnFire->ActiveSelf());
  holder->StartSequence(holder->ThrowWeapon(weapon));
  // The level's throw sound, as the throwing hand's GrenadeSoundHandler plays it.
  Entity* manager = GetEngine().Objects().FindWithTag("GP_SoundManager");
  if (auto* sounds = manager ? manager->GetComponent<GamePlaySoundHandler>() : nullptr)
    sounds->TriggerThrowEffectGrenade();
  return true;
}

void GranadeController::BeforeReequip() {
  if (!isAutoFire && btnFire) btnFire->SetActive(true);
  LogLine("Switched");
}

void GranadeController::ThrowGrande() {
  // The stock is looked at before anything is thrown: an empty stock throws nothing.
  if (GrenadeCount() <= 0) {
    if (Button* b = btnGrenade.get()) b->interactable = false;
    EmptyGrenadePicture();
    return;
  }
  if (!StartThrow(grenadeThrow)) return;
  if (btnFire) btnFire->SetActive(false);
  Button* b = btnGrenade.get();
  if (b) b->interactable = false;
  if (Image* bar = progressBar.get()) bar->SetFillAmount(0);
  SetButtonOpacity(b, kDimmed);
  const int left = GrenadeCount() - 1;
  GetEngine().Store().SetInt("GrenadeCounter", left);
  ShowCount(grenadeQuantity, left);
  if (b && !b->GetEntity()->Children().empty() && !b->GetEntity()->Children()[0]->Children().empty())
    b->GetEntity()->Children()[0]->Children()[0]->SetActive(true);
  if (left <= 0) {
    EmptyGrenadePicture();
    return;  // off and dimmed for the rest of the level
  }
  StartRefill(kGrenade);
}

void GranadeController::ThrowGrandeSimple() {
  if (GrenadeCount() <= 0) {
    if (Button* b = btnGrenade.get()) b->interactable = false;
    return;
  }
  if (!StartThrow(grenadeThrow)) return;
  const int left = GrenadeCount() - 1;
  GetEngine().Store().SetInt("GrenadeCounter", left);
  ShowCount(grenadeQuantity, left);
  StartRefill(kGrenade);
}

void GranadeController::ThrowGrandeDaggerMode() {
  if (grenades <= 0) {
    if (Button* b = daggerGrenade.get()) b->interactable = false;
    return;
  }
  if (!StartThrow(daggerThrow)) return;
  grenades -= 1;
  ShowCount(daggerGrenades, grenades);
  StartRefill(kDagger);
}

void GranadeController::ThrowSmoke() {
  if (smoke <= 0) {
    if (Button* b = smokeGrenade.get()) b->interactable = false;
    return;
  }
  if (!StartThrow(smokeThrow)) return;
  smoke -= 1;
  ShowCount(smokeText, smoke);
  StartRefill(kSmoke);
}

void GranadeController::SmokeGrenadeAddition() {
  if (smoke >= kSmokeCap) {
    GetEngine().LogOnce("GranadeController/smoke-cap", "GranadeController.smoke: " + std::to_string(smoke) +
                                                           " carried, the most there is room for; pick-up not added");
    return;
  }
  smoke += 1;
  LogLine(std::to_string(smoke) + "GrenadesSmoke");
  GetEngine().Store().SetInt("GrenadeSmoke", smoke);
  ShowCount(smokeText, smoke);
  // A bar still refilling keeps its button off; the refill turns it on when it ends.
  if (Button* b = smokeGrenade.get(); b && !refills_[kSmoke]) b->interactable = true;
}

Sequence GranadeController::GrenadeRefill() { return Refill(kGrenade); }
Sequence GranadeController::DaggerGrenadeRefill() { return Refill(kDagger); }
Sequence GranadeController::SmokeGrenadeRefill() { return Refill(kSmoke); }

// Each bar has one refill at a time: a throw while it still fills starts it again from the
// empty bar, so two refills never add their steps up, and the button stays off until the
// bar is full.
void GranadeController::StartRefill(Bar bar) {
  if (refills_[bar]) StopSequence(refills_[bar]);
  if (Button* b = ButtonOf(bar)) {
    b->interactable = false;
    SetButtonOpacity(b, kDimmed);
  }
  Image* img = BarOf(bar);
  if (!img) {
    GetEngine().LogOnce(std::string("GranadeController.") + kFields[bar],
                        std::string("GranadeController.") + kFields[bar] + ": no bar; the button is ready at once");
    SetButtonOpacity(ButtonOf(bar), 1);
    if (Button* b = ButtonOf(bar)) b->interactable = StockOf(bar) > 0;
    return;
  }
  img->SetFillAmount(0);
  steps_[bar] = 0;
  refills_[bar] = StartSequence(Refill(bar));
}

Sequence GranadeController::Refill(Bar bar) {
  while (Image* img = BarOf(bar)) {
    if (img->fillAmount >= 1) break;
    co_await Wait(kRefillWait);  // game time: a pause holds the bar
    img = BarOf(bar);
    if (!img) break;
    img->SetFillAmount(std::min(1.0f, img->fillAmount + steps_[bar]));
    steps_[bar] += kRefillGrowth;
  }
  refills_[bar] = {};
  Button* b = ButtonOf(bar);
  SetButtonOpacity(b, 1);
  // A stock that ran out while the bar filled leaves the button off: pressing it would
  // throw nothing.
  if (b) b->interactable = StockOf(bar) > 0;
}

Button* GranadeController::ButtonOf(Bar bar) const {
  switch (bar) {
    case kGrenade: return btnGrenade.get();
    case kDagger: return daggerGrenade.get();
    case kSmoke: return smokeGrenade.get();
    default: return nullptr;
  }
}

Image* GranadeController::BarOf(Bar bar) const {
  switch (bar) {
    case kGrenade: return progressBar.get();
    case kDagger: return daggerProgressBar.get();
    case kSmoke: return smokeProgressBar.get();
    default: return nullptr;
  }
}

int GranadeController::StockOf(Bar bar) const {
  switch (bar) {
    case kGrenade: return GrenadeCount();
    case kDagger: return grenades;
    case kSmoke: return smoke;
    default: return 0;
  }
}

void GranadeController::SetButtonOpacity(Button* button, float alpha) {
  if (!button) return;
  if (Image* picture = button->GetEntity()->GetComponent<Image>()) picture->color.a = alpha;
}

// The picture two levels inside the grenade button (first child of its first child).
void GranadeController::EmptyGrenadePicture() {
  Button* b = btnGrenade.get();
  if (!b || b->GetEntity()->Children().empty()) return;
  Entity* first = b->GetEntity()->Children()[0].get();
  if (first->Children().empty()) {
    GetEngine().LogOnce("GranadeController.btnGrenade", "GranadeController.btnGrenade: " + b->GetEntity()->Path() +
                                                            " holds no picture two levels inside; left as it is");
    return;
  }
  Entity* inner = first->Children()[0].get();
  if (Image* picture = inner->GetComponent<Image>()) {
    picture->SetFillAmount(0);
    if (!nogrenadeSprite.empty()) picture->SetSprite(nogrenadeSprite);
  }
  inner->SetActive(false);
}

void GranadeController::ShowCount(const Ref<Text>& label, int n) {
  if (Text* t = label.get()) t->SetText(std::to_string(n));
}

void GranadeController::Reflect(ClassBuilder<GranadeController>& c) {
  c.Field("btnGrenade", &GranadeController::btnGrenade);
  c.Field("daggerGrenade", &GranadeController::daggerGrenade);
  c.Field("smokeGrenade", &GranadeController::smokeGrenade);
  c.Field("progressBar", &GranadeController::progressBar);
  c.Field("daggerProgressBar", &GranadeController::daggerProgressBar);
  c.Field("smokeProgressBar", &GranadeController::smokeProgressBar);
  c.Field("nogrenadeSprite", &GranadeController::nogrenadeSprite);
  c.Field("btnFire", &GranadeController::btnFire);
  c.Field("grenadeQuantity", &GranadeController::grenadeQuantity);
  c.Field("daggerGrenades", &GranadeController::daggerGrenades);
  c.Field("smokeText", &GranadeController::smokeText);
  c.Field("grenadeThrow", &GranadeController::grenadeThrow);
  c.Field("daggerThrow", &GranadeController::daggerThrow);
  c.Field("smokeThrow", &GranadeController::smokeThrow);
  c.State("grenades", &GranadeController::grenades);
  c.State("smoke", &GranadeController::smoke);
  c.State("isAutoFire", &GranadeController::isAutoFire);
  c.Op("ThrowGrande", &GranadeController::ThrowGrande);
  c.Op("ThrowGrandeSimple", &GranadeController::ThrowGrandeSimple);
  c.Op("ThrowGrandeDaggerMode", &GranadeController::ThrowGrandeDaggerMode);
  c.Op("ThrowSmoke", &GranadeController::ThrowSmoke);
  c.Op("SmokeGrenadeAddition", &GranadeController::SmokeGrenadeAddition);
  c.Op("GrenadeRefill", &GranadeController::GrenadeRefill);
  c.Op("DaggerGrenadeRefill", &GranadeController::DaggerGrenadeRefill);
  c.Op("SmokeGrenadeRefill", &GranadeController::SmokeGrenadeRefill);
}

}  // namespace outpost
