/*
 * Looks over the player's kit once a frame and turns what it finds into button presses and zoom
 * calls. One pass over the soldiers ahead gives both the nearest distance, which decides the
 * scope, and the size of a group, which decides the throw. Game-time deadlines space out throws
 * and weapon changes, and scoped_ holds the last zoom state asked for, so a zoom call goes out
 * only on a change. Without a living player who has a weapon holder and a camera, the frame leaves
 * all of this as it was.
 */
#include "game/autoplay/KitUse.h"

#include <cmath>

#include "game/combat/GranadeController.h"
#include "game/combat/MedKits.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ui/Button.h"

namespace outpost {

namespace {
bool Press(Button* b) { return b && b->CanPress() && b->Press(); }

// Whether the soldier's body is in plain view from the eye (a grenade thrown at a wall comes
// back).
bool InSight(Engine& engine, Vec3 eye, const TeamMember& m, const Entity* player) {
  // The ray runs half a metre past the aim point, and meeting nothing on the way also counts as in
  // sight.
  const Vec3 aim = m.GetEntity()->Position() + m.aimOffset;
  const Vec3 to = aim - eye;
  const float d = Length(to);
  FpsHit hit;
  if (!fps::Raycast(engine, eye, to / d, d + 0.5f, player, hit)) return true;
  // The ray may meet a part of the soldier's body, so the hit object's parents are tried too.
  for (const Entity* e = hit.object; e; e = e->Parent())
    if (e == m.GetEntity()) return true;
  return false;
}
}  // namespace

void KitUse::Step(Engine& engine) {
  Entity* player = engine.Objects().FindWithTag("Player");
  if (!player || !player->ActiveInHierarchy()) return;
  auto* health = player->GetComponent<PlayerDamageHandler>();
  auto* holder = player->GetComponentInChildren<WeaponHolder>(true);
  auto* camera = player->GetComponentInChildren<FpsCamera>(true);
  if (!health || health->IsDead() || !holder || !camera) return;

  if (health->CurrentHealth < kKitBelow)
    if (MedKits* kits = engine.Objects().FindComponent<MedKits>(); kits && kits->Kits() > 0)
      if (Entity* b = kits->kitButton.get()) Press(b->GetComponent<Button>());

  // The soldiers ahead: within a 60° cone of the view, by distance.
  const Vec3 eye = camera->GetEntity()->Position();
  const Vec3 ahead = camera->GetEntity()->Forward();
  TeamMember::Fighters(engine, fighters_);
  float nearest = 1e9f;
  const bool melee = UserStatsHolder::ModeOf(engine) == 2;
  const float lo = melee ? kDaggerMin : kThrowMin, hi = melee ? kDaggerMax : kThrowMax;
  int group = 0;
  Vec3 first{};
  bool haveFirst = false;
  GranadeController* grenades = GranadeController::instance.Get(engine);
  const double now = engine.GetTime().time;
  // The group is counted only when a throw may follow: the sight lines are the dear part.
  const bool mayThrow = grenades && !holder->IsThrowing() && now >= nextThrow_;
  for (TeamMember* m : fighters_) {
    if (!m || m->down || m->team == 0) continue;
    const Vec3 to = m->GetEntity()->Position() - eye;
    const float d = Length(to);
    // The quotient is the cosine of the angle off the view, and 0.5 is 60° to either side: a
    // soldier 10 m away but only 4 m along the view gives 0.4 and is passed over.
    if (d < 0.1f || Dot(to, ahead) / d < 0.5f) continue;
    // Taken before the throw's own tests, so a soldier behind a wall or out of throwing range
    // still counts for the scope.
    nearest = std::fmin(nearest, d);
    if (!mayThrow || d < lo || d > hi || !InSight(engine, eye, *m, player)) continue;
    if (!haveFirst) {
      first = m->GetEntity()->Position();
      haveFirst = true;
      group = 1;
    } else if (Length(m->GetEntity()->Position() - first) <= kGroupRadius) {
      ++group;
    }
  }

  if (mayThrow && group >= (melee ? 1 : kGroup)) {
    // The pause starts only when the press was taken; a refused one is tried again next frame.
    if (Press(melee ? grenades->daggerGrenade.get() : grenades->btnGrenade.get())) nextThrow_ = now + kThrowPause;
  }

  SwitchFromDryGun(engine, *holder, now);

  // The scope: the zoom button with the sniper rifle in hand and the nearest soldier far off.
  LevelManagerScript* shell = LevelManagerScript::instance.Get(engine);
  // With nobody ahead nearest stays at 1e9, and the upper bound keeps the scope down.
  const bool want = holder->CurrentWeaponName() == "8AssaultSniper" && nearest >= kScopeFrom && nearest < 1e8f;
  if (shell && want != scoped_) {
    if (want) shell->ISZoom();
    else shell->OutFocus();
    scoped_ = want;
  }
}

}  // namespace outpost

namespace outpost {

void KitUse::SwitchFromDryGun(Engine& engine, WeaponHolder& holder, double now) {
  if (now < nextSwitch_ || holder.IsReloading() || holder.IsEquipping() || holder.IsThrowing()) return;
  const WeaponDefinition* def = holder.CurrentDefinition();
  if (!def || def->magazine <= 0) return;  // a blade or a throw: nothing to run out of
  const WeaponAmmo* ammo = holder.AmmoOf(def->name);
  if (!ammo || ammo->inMagazine > 0 || ammo->reserve > 0) return;
  Scene* scene = engine.Scenes().ActiveScene();
  Entity* prev = scene ? scene->FindPath("Canvas/HUD/Controls/btnPrevWeapon") : nullptr;
  if (prev && prev->ActiveInHierarchy()) Press(prev->GetComponent<Button>());
  // The pause starts even when no button could be pressed, so the scene is searched at most once
  // per pause.
  nextSwitch_ = now + kSwitchPause;
}

}  // namespace outpost
