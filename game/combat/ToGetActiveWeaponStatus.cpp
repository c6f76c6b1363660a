#include "game/combat/ToGetActiveWeaponStatus.h"

#include "game/core/WeaponCatalogue.h"
#include "game/level/EpisodeOneManagerScript.h"
#include "game/level/LevelManagerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/PlayerEventHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "ToGetActiveWeaponStatus";
constexpr float kKnifeReach = 1.25f;  // m
// The other blades reach a little farther than the knife, as their strikes do (m).
constexpr float kMazeReach = 1.45f;
constexpr float kSwordReach = 1.75f;

bool IsBlade(const std::string& name) { return name == "1Knife" || name == "1Maze" || name == "1Sword"; }
bool IsThrow(const std::string& name) {
  return name == "5GrenadeThrow" || name == "6GrenadeThrow" || name == "5DaggerThrow";
}
}  // namespace

float ToGetActiveWeaponStatus::CrosshairReach(const std::string& weaponName) {
  if (weaponName == "1Knife") return kKnifeReach;
  if (weaponName == "1Maze") return kMazeReach;
  if (weaponName == "1Sword") return kSwordReach;
  if (weaponName == "5GrenadeThrow" || weaponName == "5DaggerThrow") return 0;
  return -1;
}

std::string ToGetActiveWeaponStatus::WeaponLabel(const std::string& weaponName) {
  // Every weapon reads its display name: a label left at the last one would name a weapon no
  // longer in hand.
  return WeaponDisplayName(weaponName);
}

void ToGetActiveWeaponStatus::OnCreate() {
  instance.Set(this);
  if (auto* handler = GetComponent<PlayerEventHandler>())
    eventHandler.Set(handler);
  else
    GetEngine().LogOnce(std::string(kWho) + ".eventHandler/" + GetEntity()->Path(),
                         std::string(kWho) + ": " + GetEntity()->Path() + " has no PlayerEventHandler");
  if (auto* holder = GetComponentInChildren<WeaponHolder>(true))
    holder->OnWeaponSet.Subscribe(this, [this](std::string name) { AfterWeaponSet(name); });
}

void ToGetActiveWeaponStatus::OnUpdate() {
  auto* holder = GetComponentInChildren<WeaponHolder>(true);
  if (!holder) return;
  const std::string& current = holder->CurrentWeaponName();
  if (activeWeaponName != current) activeWeaponName = current;
  if (reachApplied_ == activeWeaponName) return;
  if (auto* tracker = GetComponentInChildren<CrosshairTracker>(true))
    tracker->SetReach(activeWeaponName, CrosshairReach(activeWeaponName));
  reachApplied_ = activeWeaponName;
}

void ToGetActiveWeaponStatus::AfterWeaponSet(const std::string& weaponName) {
  // The reach follows at once, so the first frame with a knife does not track at range.
  if (auto* tracker = GetComponentInChildren<CrosshairTracker>(true)) {
    tracker->SetReach(weaponName, CrosshairReach(weaponName));
    reachApplied_ = weaponName;
  }
  // Throws are not set through the touch switcher: the crosshair and label stay as they were.
  if (IsThrow(weaponName)) return;
  // The holder sets its instance when it starts, which may come after a draw at level start.
  EpisodeOneManagerScript* crosshair = EpisodeOneManagerScript::instance.IsLive(GetEngine())
                                           ? EpisodeOneManagerScript::instance.Get(GetEngine())
                                           : GetEngine().Objects().FindComponent<EpisodeOneManagerScript>();
  if (crosshair) {
    if (IsBlade(weaponName))
      crosshair->DisbleCrossHair();
    else
      crosshair->EnableCrossHair();
  }
  if (LevelManagerScript::instance.IsLive(GetEngine()))
    if (Text* text = LevelManagerScript::instance.Get(GetEngine())->equipName.get()) text->SetText(WeaponLabel(weaponName));
}

void ToGetActiveWeaponStatus::Reflect(ClassBuilder<ToGetActiveWeaponStatus>& c) {
  c.State("activeWeaponName", &ToGetActiveWeaponStatus::activeWeaponName);
}

}  // namespace outpost
