/*
 * Draws, fires, reloads and throws weapons by comparing the game clock with stored times. Tick
 * completes a due reload, starts a requested one, then passes the trigger to Fire, which checks
 * the timers, spends a round and hands over to Shoot or ThrowBody. Definitions, ammunition and
 * weapon objects are matched by name; weaponObjects_ also follows weapons by index, and
 * MakeWeaponObjects brings it back in line. ThrowWeapon runs over several frames and blocks Fire
 * through throwing_ meanwhile.
 */
#include "platform/fps/WeaponHolder.h"

#include <algorithm>
#include <cmath>

#include "platform/ai/Noise.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/FpsTemplates.h"

namespace outpost {

namespace {
double Now(const Component& c) { return c.GetEngine().GetTime().time; }
}  // namespace

void WeaponHolder::OnCreate() {
  for (size_t i = 0; i < weapons.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (weapons[i].name == weapons[j].name)
        LogLine("WeaponHolder: weapons[" + std::to_string(i) + "] on " + GetEntity()->Path() + " repeats the name \"" +
                weapons[i].name + "\"; the first one is drawn");
  // Emptied so that MakeWeaponObjects gives every weapon its full starting rounds.
  ammo.clear();
  MakeWeaponObjects();
}

void WeaponHolder::OnStart() {
  // Covers definitions added since OnCreate; ammunition entries that exist already are left as
  // they are.
  MakeWeaponObjects();
  if (!currentWeapon.empty()) return;  // drawn by someone before the first frame
  std::string first = !startWeapon.empty() ? startWeapon : (weapons.empty() ? std::string() : weapons[0].name);
  if (!first.empty()) SetWeapon(first);
}

// Tries the configured object, then an FpsCamera among the children, then the holder's own object;
// callers use the result without a null check.
Entity* WeaponHolder::CameraObject() const {
  if (Entity* c = camera.get()) return c;
  if (auto* cam = GetEntity()->GetComponentInChildren<FpsCamera>(true)) return cam->GetEntity();
  return GetEntity();
}

// Makes what the definitions need and does not have yet (full ammunition, a weapon object
// with its bullet), so definitions added after creation work too.
void WeaponHolder::MakeWeaponObjects() {
  Engine& engine = GetEngine();
  Entity* parent = CameraObject();
  weaponObjects_.resize(weapons.size());
  for (size_t i = 0; i < weapons.size(); ++i) {
    const WeaponDefinition& d = weapons[i];
    // Negative configured rounds count as 0. Definitions that share a name share one entry, filled
    // from the first of them.
    if (!AmmoOf(d.name)) ammo.push_back({d.name, std::max(0, d.magazine), std::max(0, d.reserve)});
    // A slot whose object still bears the definition's name is left alone; after a reorder the
    // names differ and the slot is filled again.
    if (Entity* made = weaponObjects_[i].get(); made && made->Name() == d.name) continue;
    Entity* obj = parent->FindChild(d.name);
    if (!obj) {
      obj = engine.Objects().CreateEntity(d.name, parent);
      obj->SetActive(false);
    }
    if (!obj->GetComponent<Bullet>()) {
      auto* b = obj->AddComponent<Bullet>();
      b->Damage = d.damage;
      b->DefaultDamage = d.damage;
      b->damageMode = bulletDamageMode;
      b->DamageMethodName = bulletMessage;
      b->bloodfx = bloodfx;
    }
    obj->SetActive(d.name == currentWeapon);
    weaponObjects_[i].Reset(obj);
  }
}

const WeaponDefinition* WeaponHolder::Find(const std::string& name) const {
  for (const WeaponDefinition& d : weapons)
    if (d.name == name) return &d;
  return nullptr;
}

// Counts only go up: with a magazine of 12 and a reserve of 60, a weapon at 5 and 80 becomes 12
// and 80.
void WeaponHolder::Restock() {
  for (const WeaponDefinition& d : weapons) {
    WeaponAmmo* a = AmmoOf(d.name);
    if (!a) continue;
    a->inMagazine = std::max(a->inMagazine, std::max(0, d.magazine));
    a->reserve = std::max(a->reserve, std::max(0, d.reserve));
  }
}

// The pointer leads into `ammo`, so do not keep it across a call that may add entries, such as
// MakeWeaponObjects.
WeaponAmmo* WeaponHolder::AmmoOf(const std::string& name) {
  for (WeaponAmmo& a : ammo)
    if (a.name == name) return &a;
  return nullptr;
}

Bullet* WeaponHolder::BulletOf(const std::string& name) const {
  // Both sizes are checked because weaponObjects_ can lag behind weapons until MakeWeaponObjects
  // runs.
  for (size_t i = 0; i < weapons.size() && i < weaponObjects_.size(); ++i)
    if (weapons[i].name == name) {
      Entity* obj = weaponObjects_[i].get();
      return obj ? obj->GetComponent<Bullet>() : nullptr;
    }
  return nullptr;
}

bool WeaponHolder::SetWeapon(const std::string& name) {
  // A differing count means the definitions changed; without this a newly added weapon would be
  // drawn with no object and no rounds.
  if (weaponObjects_.size() != weapons.size()) MakeWeaponObjects();
  const WeaponDefinition* def = Find(name);
  if (!def) {
    LogLine("WeaponHolder: no weapon named \"" + name + "\" on " + GetEntity()->Path() + "; the weapon in hand stays");
    return false;
  }
  // For the weapon already in hand this block is skipped: a running reload and the equip time go
  // on, and only the event is raised.
  if (name != currentWeapon) {
    reloading_ = false;
    equipEnd_ = Now(*this) + std::max(0.0f, def->equipTime);
    currentWeapon = name;
    bool drawn = false;
    for (size_t i = 0; i < weapons.size() && i < weaponObjects_.size(); ++i) {
      Entity* obj = weaponObjects_[i].get();
      if (!obj) continue;
      bool on = !drawn && weapons[i].name == name;
      drawn = drawn || on;
      obj->SetActive(on);
    }
  }
  OnWeaponSet.Raise(name);
  return true;
}

bool WeaponHolder::IsEquipping() const { return Now(*this) < equipEnd_; }

// Only sets the times; the rounds move in FinishReload, so a reload cancelled by a draw leaves the
// ammunition unchanged.
bool WeaponHolder::StartReload() {
  const WeaponDefinition* def = CurrentDefinition();
  if (!def || def->kind != WeaponKind::Gun || def->magazine <= 0 || reloading_ || IsEquipping()) return false;
  WeaponAmmo* a = AmmoOf(def->name);
  if (!a || a->reserve <= 0 || a->inMagazine >= def->magazine) return false;
  reloading_ = true;
  reloadStart_ = Now(*this);
  reloadEnd_ = reloadStart_ + std::max(0.0f, def->reloadTime);
  return true;
}

float WeaponHolder::ReloadProgress() const {
  // A reload of zero length reports 0 instead of dividing by zero; it completes at the next Tick.
  if (!reloading_ || reloadEnd_ <= reloadStart_) return 0;
  return Clamp01(static_cast<float>((Now(*this) - reloadStart_) / (reloadEnd_ - reloadStart_)));
}

void WeaponHolder::FinishReload() {
  reloading_ = false;
  const WeaponDefinition* def = CurrentDefinition();
  WeaponAmmo* a = def ? AmmoOf(def->name) : nullptr;
  if (!a) return;
  // With a magazine of 12, 5 rounds loaded and 4 in reserve, 4 move, leaving 9 and 0.
  int take = std::min(def->magazine - a->inMagazine, a->reserve);
  // A magazine holding more than its size gives a negative count, which would move rounds back
  // into the reserve.
  if (take <= 0) return;
  a->inMagazine += take;
  a->reserve -= take;
}

void WeaponHolder::Tick(const FpsInput::Frame& input) {
  // Done before the trigger is read, so the weapon can fire in the same frame its reload ends.
  if (reloading_ && Now(*this) >= reloadEnd_) FinishReload();
  if (input.reload) StartReload();
  const WeaponDefinition* def = CurrentDefinition();
  if (!def) return;
  // Fire runs at most once per Tick, and holding the trigger does not repeat a throw.
  if (input.triggerPressed || (input.triggerHeld && def->automatic && def->kind != WeaponKind::Throw)) Fire();
}

bool WeaponHolder::Fire() {
  const WeaponDefinition* def = CurrentDefinition();
  if (!def || reloading_ || IsEquipping() || throwing_) return false;
  double now = Now(*this);
  if (now < nextShot_) return false;
  // A throw from here spends no ammunition, and its interval starts even when ThrowBody finds no
  // template.
  if (def->kind == WeaponKind::Throw) {
    Schedule(now, *def);
    ThrowBody(*def);
    return true;
  }
  // Melee weapons and guns with a magazine of 0 or less skip the round count and can fire without
  // ammunition.
  if (def->kind == WeaponKind::Gun && def->magazine > 0) {
    WeaponAmmo* a = AmmoOf(def->name);
    if (!a || a->inMagazine <= 0) {
      // This pull only starts the reload; the shot needs another pull, or a trigger still held on
      // an automatic weapon.
      if (autoReload) StartReload();
      return false;
    }
    // Spent before Shoot raises OnFired, so listeners see the new count.
    --a->inMagazine;
  }
  Schedule(now, *def);
  Shoot(*def);
  return true;
}

void WeaponHolder::Schedule(double now, const WeaponDefinition& def) {
  // With an interval of 0.2, a shot due at 1.00 but fired at 1.05 makes the next one due at 1.20.
  // Fired at 2.00 instead, it is later than one interval, so the next is due at 2.20 and no
  // backlog of shots builds up.
  double interval = std::max(0.01f, def.fireInterval);
  // Held fire keeps its rate over frames of any length: the next shot counts from when this
  // one was due, not from the frame it fell in.
  nextShot_ = (now - nextShot_ < interval ? nextShot_ : now) + interval;
}

void WeaponHolder::Shoot(const WeaponDefinition& def) {
  Engine& engine = GetEngine();
  Entity* cam = CameraObject();
  Bullet* bullet = BulletOf(def.name);
  Vec3 origin = cam->Position();
  Quat view = cam->Rotation();
  ++shots_;
  if (def.kind == WeaponKind::Melee) {
    // A reach of 0 or less falls back to 1.5 m.
    float reach = def.meleeReach > 0 ? def.meleeReach : 1.5f;
    FpsHit hit;
    if (bullet && fps::SphereCast(engine, origin, 0.2f, view * Vec3::Forward(), reach, GetEntity(), hit)) {
      bullet->ApplyHit(hit, GetEntity());
    }
  } else {
    int pellets = std::max(1, def.pellets);
    float spread = std::max(0.0f, def.spread);
    // Without a Bullet no ray is cast, yet the noise and OnFired still follow.
    for (int p = 0; p < pellets && bullet; ++p) {
      Random& r = engine.GetRandom();
      // A point in the square of the spread; every draw comes from the engine's seeded source.
      Quat stray = Quat::Euler(r.Range(-spread, spread), r.Range(-spread, spread), 0);
      // The stray turns the forward vector before the view does, so the spread stays centred on
      // the aim wherever the camera points.
      Vec3 dir = view * (stray * Vec3::Forward());
      bullet->Fire(origin, dir, def.range > 0 ? def.range : kShotUnlimited, GetEntity());
    }
    // Made once per shot, however many pellets it has; melee blows make none.
    if (def.noiseRadius > 0) MakeNoise(engine, origin, def.noiseRadius, GetEntity());
  }
  OnFired.Raise(def.name);
}

void WeaponHolder::ThrowBody(const WeaponDefinition& def) {
  Engine& engine = GetEngine();
  ++shots_;
  Entity* proto = fps::FindTemplate(engine, def.projectile, "WeaponHolder: weapon \"" + def.name + "\" on " + GetEntity()->Path());
  if (!proto) return;
  Entity* cam = CameraObject();
  Vec3 forward = cam->Forward();
  Vec3 at = cam->Position() + forward * 0.6f;
  Entity* body = engine.Objects().Spawn(*proto, at, cam->Rotation());
  // At a throwSpeed of 15 the body gets 15 m/s along the view plus 3 m/s upward, so a level throw
  // leaves about 11 degrees above the horizon.
  if (body) fps::Launch(*body, forward * def.throwSpeed + Vec3::Up() * (def.throwSpeed * 0.2f));
  OnFired.Raise(def.name);
}

// The name is taken by value because the sequence outlasts the call, and a reference could dangle
// after a wait.
Sequence WeaponHolder::ThrowWeapon(std::string name) {
  const WeaponDefinition* def = Find(name);
  if (!def || def->kind != WeaponKind::Throw) {
    LogLine("WeaponHolder: \"" + name + "\" on " + GetEntity()->Path() + " is not a throwing weapon");
    co_return;
  }
  if (throwing_) co_return;
  std::string previous = currentWeapon;
  // Copied now because `def` points into weapons, which may change during the waits; the
  // definition is looked up afresh before the throw.
  float throwDelay = def->throwDelay, reequipDelay = def->reequipDelay;
  // Set before the draw, so OnWeaponSet listeners already see the throw and Fire refuses
  // throughout.
  throwing_ = true;
  SetWeapon(name);
  co_await Wait(throwDelay);  // game time
  // Calls ThrowBody directly, since Fire would refuse while throwing_ is set; the equip time and
  // fire interval play no part here.
  if (const WeaponDefinition* d = Find(name)) ThrowBody(*d);
  co_await Wait(reequipDelay);  // game time
  // Cleared first, so beforeReequip and the draw's listeners see the throw as over.
  throwing_ = false;
  if (beforeReequip) beforeReequip(previous);
  if (!previous.empty()) SetWeapon(previous);
}

void WeaponHolder::Reflect(ClassBuilder<WeaponHolder>& c) {
  c.Field("weapons", &WeaponHolder::weapons);
  c.Field("startWeapon", &WeaponHolder::startWeapon);
  c.Field("camera", &WeaponHolder::camera);
  c.Field("bulletDamageMode", &WeaponHolder::bulletDamageMode);
  c.Field("bulletMessage", &WeaponHolder::bulletMessage);
  c.Field("bloodfx", &WeaponHolder::bloodfx);
  c.Field("autoReload", &WeaponHolder::autoReload);
  // The weapon in hand and the rounds are registered as state; the timers and the throw flag are
  // not.
  c.State("currentWeapon", &WeaponHolder::currentWeapon);
  c.State("ammo", &WeaponHolder::ammo);
  c.Op("SetWeapon", &WeaponHolder::SetWeaponOp);
  c.Op("Reload", &WeaponHolder::Reload);
  c.Op("Restock", &WeaponHolder::Restock);
  c.Op("Fire", &WeaponHolder::Fire);
  c.Op("ThrowWeapon", &WeaponHolder::ThrowWeapon);
}

}  // namespace outpost
