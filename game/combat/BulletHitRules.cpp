#include "game/combat/BulletHitRules.h"

#include <cstdio>
#include <string>

#include "game/combat/BarrelExplotionHandlerScript.h"
#include "game/combat/FloatingTextController.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/LevelPlacementManager.h"
#include "game/core/AnimalDamage.h"
#include "game/core/StoredCounters.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/Bullet.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

namespace {
constexpr float kHeadshotDamage = 100;  // damage units a counted head hit sends

// A value as the hit logs have always shown it: "100", "37.5".
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

int Mode(const Engine& engine) {
  const UserStatsHolder* h = UserStatsHolder::Instance.Get(engine);
  return h ? h->modeID : 0;
}

void Headshot(Engine& engine) {
  if (LevelManagerScript* shell = LevelManagerScript::instance.Get(engine))
    shell->Headshot();
  else
    engine.LogOnce("ApplyBulletHitRules/LevelManagerScript", "ApplyBulletHitRules: no live LevelManagerScript; headshot not shown");
}

void Popup(Engine& engine, Vec3 where) {
  if (FloatingTextController* popups = FloatingTextController::instance.Get(engine))
    popups->CreateFloatingText("", where);
  else
    engine.LogOnce("ApplyBulletHitRules/FloatingTextController",
                         "ApplyBulletHitRules: no live FloatingTextController; no popup");
}

void SetScore(SettingsStore& store) {
  store.SetInt("Score", 1);
  LogLine("Score prefs " + std::to_string(store.GetInt("Score")));
}

void LogIds(const SoldierHitBox* box) {
  if (box) LogLine("hitboxScript.IDs" + std::to_string(box->IDs));
}

// The hit box the rules read; a zone tagged as one without it is a data fault, said once.
SoldierHitBox* HitBoxOf(const BulletHit& h) {
  auto* box = h.hit.object->GetComponentInParent<SoldierHitBox>();
  if (!box)
    h.bullet->GetEngine().LogOnce("ApplyBulletHitRules.hitbox/" + h.hit.object->Path(),
                         "ApplyBulletHitRules: \"" + h.tag + "\" object " + h.hit.object->Path() +
                             " has no SoldierHitBox; its IDs and health steps are skipped");
  return box;
}

LevelPlacementManager* LevelPlacement(Engine& engine) { return LevelPlacementManager::Find(engine, false); }

void SwitchOff(Component* collider) {
  if (collider) collider->SetEnabled(false);
}

void HeadHit(BulletHit& h, Bullet& bullet, Engine& engine) {
  const int mode = Mode(engine);
  if (mode == 2) {
    bullet.Damage = 0;  // a melee level's head hit deals no damage at all
    return;
  }
  SettingsStore& store = engine.Store();
  SoldierHitBox* box = HitBoxOf(h);
  Headshot(engine);
  if (UserStatsHolder::IsTeamMatch(mode)) {
    bullet.Damage = kHeadshotDamage;
    SetScore(store);
    LogIds(box);
    AddToCounter(store, "TDMHeadshots", 1, kTallyRange, "ApplyBulletHitRules");
    LogLine("TDMHeadshots" + std::to_string(store.GetInt("TDMHeadshots")));
  } else if (LevelPlacementManager* lpm = LevelPlacement(engine)) {
    lpm->headShots += 1;
  } else {
    engine.LogOnce("ApplyBulletHitRules/LevelPlacementManager",
                         "ApplyBulletHitRules: no LevelPlacementManager in the level; headShots not counted");
  }
  SwitchOff(h.hit.collider);  // the head cannot be hit again
  SetScore(store);
  LogIds(box);
  bullet.Damage = kHeadshotDamage;
  // The logo is showing now, so this second call counts nothing.
  Headshot(engine);
  SwitchOff(h.hit.collider);
  Popup(engine, h.hit.point);
  bullet.Damage = kHeadshotDamage;
}

void BodyHit(BulletHit& h, Bullet& bullet, Engine& engine) {
  const int mode = Mode(engine);
  SoldierHitBox* box = HitBoxOf(h);
  if (box && (mode == 1 || mode == 3 || mode == 4)) {
    if (box->health > 0) {
      LogIds(box);
      LogLine("hitboxScript.health" + Number(box->health));
    } else {
      SetScore(engine.Store());
      LogIds(box);
    }
  }
  LogLine("BloodEffect");
  Popup(engine, h.hit.point);
  if (Entity* blood = bullet.bloodfx.get()) {
    Entity* made = engine.Objects().Spawn(*blood, h.hit.point, Quat::Identity());
    // The effect may be kept as a hidden part of the player: the copy shows.
    if (made && !made->ActiveSelf()) made->SetActive(true);
    // Blood lasts as long as the bullet's impact marks, so long fights do not pile it up.
    if (made) engine.Objects().Destroy(made, bullet.impactLifetime);
  } else {
    engine.LogOnce("ApplyBulletHitRules.bloodfx/" + bullet.GetEntity()->Name(),
                         "ApplyBulletHitRules: bullet " + bullet.GetEntity()->Name() + " has no bloodfx; no blood shown");
  }
}

void BarrelHit(BulletHit& h, Engine& engine) {
  Popup(engine, h.hit.point);
  if (auto* barrel = h.hit.object->GetComponent<BarrelExplotionHandlerScript>())
    barrel->DoDamageExplodeBarrel();
  else
    engine.LogOnce("ApplyBulletHitRules.barrel/" + h.hit.object->Path(),
                         "ApplyBulletHitRules: \"Barrel\" object " + h.hit.object->Path() +
                             " has no BarrelExplotionHandlerScript; no barrel damage");
}

// The animal's damage component, among the components of the object hit.
AnimalDamage* AnimalOf(const Entity& e) {
  for (const auto& c : e.Components())
    if (auto* animal = dynamic_cast<AnimalDamage*>(c.get()); animal && c->IsAlive()) return animal;
  return nullptr;
}

void AnimalHit(BulletHit& h, Engine& engine) {
  if (AnimalDamage* animal = AnimalOf(*h.hit.object))
    animal->ApplyDamage();
  else
    engine.LogOnce("ApplyBulletHitRules.animal/" + h.hit.object->Path(),
                         "ApplyBulletHitRules: \"Hen\" object " + h.hit.object->Path() +
                             " has no AnimalCharacterDamage; no animal damage");
}
}  // namespace

namespace {
// The player's side: a team match's companions, whom the player's shots spare, as the
// soldiers' own guns spare their side.
bool SameSide(const BulletHit& h) {
  const TeamMember* shooter = h.shooter ? h.shooter->GetComponentInParent<TeamMember>() : nullptr;
  const TeamMember* hit = h.hit.object->GetComponentInParent<TeamMember>();
  return shooter && hit && hit != shooter && hit->team == shooter->team;
}
}  // namespace

void ApplyBulletHitRules(BulletHit& h) {
  if (!h.bullet || !h.hit.object) return;
  Bullet& bullet = *h.bullet;
  Engine& engine = bullet.GetEngine();
  if (SameSide(h)) {
    bullet.Damage = 0;
    return;
  }
  if (h.tag == "Hen")
    AnimalHit(h, engine);
  else if (h.tag == "Head")
    HeadHit(h, bullet, engine);
  else if (h.tag == "HitBox")
    BodyHit(h, bullet, engine);
  else if (h.tag == "Barrel")
    BarrelHit(h, engine);
}

}  // namespace outpost
