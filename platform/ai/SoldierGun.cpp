/*
 * Turns a held trigger and a target into timed shots. OnUpdate() sets the pace: it waits for
 * nextShot_, calls Fire(), then moves nextShot_ on by the interval or the burst pause, while
 * SetTarget() can push that same time back for the reaction. Fire() bends the aim, casts one ray
 * and hands what it struck to Deliver(), which picks the one receiver that takes the damage.
 */
#include "platform/ai/SoldierGun.h"

#include <cmath>

#include "platform/ai/AiQueries.h"
#include "platform/ai/DamageReceiver.h"
#include "platform/ai/Noise.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/ShotTrace.h"

namespace outpost {

namespace {
// `dir` bent by a random angle within a cone of `coneDegrees` (whole angle), evenly over
// the cone's disc.
Vec3 Bend(Vec3 dir, float coneDegrees, Random& random) {
  // Cross(Up, dir) shrinks towards zero as dir nears vertical, so a steep aim takes the world's
  // right as its side axis instead.
  Vec3 side = std::fabs(dir.y) < 0.99f ? Normalized(Cross(Vec3::Up(), dir)) : Vec3::Right();
  Vec3 up = Cross(dir, side);
  // The square root evens out the disc; a plain random radius would crowd the shots at its centre.
  // A 4 degree cone gives an offset of at most tan(2 degrees), about 0.035, which is 0.7 m at 20
  // m.
  float r = std::tan(0.5f * coneDegrees * kDegToRad) * std::sqrt(random.Value());
  float a = random.Range(0.0f, 2.0f * kPi);
  return Normalized(dir + side * (r * std::cos(a)) + up * (r * std::sin(a)));
}
}  // namespace

void SoldierGun::OnCreate() {
  if (muzzle || muzzlePath.empty()) return;
  muzzle.Reset(GetEntity()->FindDescendant(muzzlePath));
  if (!muzzle) LogLine("SoldierGun: " + GetEntity()->Path() + " muzzlePath has no object at \"" + muzzlePath + "\"");
}

Entity* SoldierGun::Shooter() const {
  if (auto* team = GetComponentInParent<TeamMember>()) return team->GetEntity();
  return GetEntity();
}

void SoldierGun::SetTarget(TeamMember* target) {
  // Only a change of target costs reaction time, so passing the same one every frame is harmless.
  // With 0.5 s the wait is 0.375 to 0.625 s, and a later nextShot_, such as a burst pause, is
  // kept.
  if (target && target != target_.get()) {
    double ready = GetEngine().GetTime().time + reactionTime * GetEngine().GetRandom().Range(0.75f, 1.25f);
    if (ready > nextShot_) nextShot_ = ready;
  }
  target_.Reset(target);
}
TeamMember* SoldierGun::Target() const { return target_.get(); }

void SoldierGun::HoldTrigger(bool held, bool bursts) {
  // Letting go forgets a partly fired burst but leaves nextShot_ alone, so tapping the trigger
  // cannot beat the fire interval.
  if (!held) burstShots_ = 0;
  held_ = held;
  bursts_ = bursts;
}

bool SoldierGun::FiredWithin(float seconds) const {
  return GetEngine().GetTime().time - lastShot_ <= seconds;
}

void SoldierGun::OnUpdate() {
  if (!held_ || !target_ || !target_->CanBeTargeted()) return;
  double now = GetEngine().GetTime().time;
  if (now < nextShot_) return;
  Fire();
  // Counted from now, so a slow frame is not made up for with extra shots: at 0.15 s and frames of
  // 0.1 s, shots fall 0.2 s apart.
  nextShot_ = now + fireInterval;
  // With the defaults the fourth shot resets the count and replaces the 0.15 s interval with 1 to
  // 1.5 s.
  if (bursts_ && burstLength > 0 && ++burstShots_ >= burstLength) {
    burstShots_ = 0;
    nextShot_ = now + burstPause + GetEngine().GetRandom().Range(0.0f, 0.5f * burstPause);
  }
}

bool SoldierGun::Fire() {
  TeamMember* target = target_.get();
  if (!target) return false;
  Engine& engine = GetEngine();
  Entity* shooter = Shooter();
  Vec3 origin = muzzle ? muzzle->Position() : GetEntity()->Position() + Vec3{0, 1.5f, 0};
  Vec3 toTarget = target->AimPoint() - origin;
  float distance = Length(toTarget);
  // A target right at the muzzle gives no direction to normalise; nothing is counted or heard.
  if (distance < 1e-3f) return false;
  ++shotsFired;
  lastShot_ = engine.GetTime().time;
  Vec3 dir = Bend(toTarget / distance, spreadDegrees + spreadPerMetre * distance, engine.GetRandom());

  bool damaged = false;
  AiHit hit;
  bool landed = ai::Raycast(engine, origin, dir, range, shooter, hit);
  RecordShot(engine, origin, landed ? hit.point : origin + dir * range, shooter, landed);  // for the tracer only
  if (landed && hit.object) damaged = Deliver(*hit.object, shooter);
  if (damaged) ++hits;
  if (onFire) onFire(*this);
  MakeNoise(engine, origin, noiseRadius, shooter);
  return damaged;
}

bool SoldierGun::Deliver(Entity& hit, Entity* shooter) {
  // A shooter without a TeamMember has no friends, so its shots hurt everyone.
  const TeamMember* own = shooter ? shooter->GetComponent<TeamMember>() : nullptr;
  auto friendly = [&](const TeamMember* other) { return !friendlyFire && own && other && other->team == own->team; };

  // The hit box must be tried before the body: it applies its zone's multiplier, while the lookup
  // below could reach the same health component and take the damage unscaled.
  if (auto* box = hit.GetComponent<SoldierHitBox>()) {
    SoldierHealth* health = box->Health();
    if (!health || friendly(health->Team())) return false;
    box->Damage(damage, shooter);
    return true;
  }
  if (auto* health = hit.GetComponentInParent<SoldierHealth>()) {
    if (friendly(health->Team())) return false;
    health->Damage(damage, shooter);
    return true;
  }
  if (auto* member = hit.GetComponentInParent<TeamMember>()) {
    if (friendly(member)) return false;
    if (shooter) member->NoteHitBy(shooter->Id(), GetEngine().GetTime().time);
    return GetEngine().Objects().SendMessage(member->GetEntity(), damageMessage, OpArg(damage));
  }
  if (auto* receiver = hit.GetComponentInParent<DamageReceiver>()) {
    receiver->Damage(damage);
    return true;
  }
  return false;
}

void SoldierGun::Reflect(ClassBuilder<SoldierGun>& c) {
  c.Field("damage", &SoldierGun::damage);
  c.Field("fireInterval", &SoldierGun::fireInterval);
  c.Field("burstLength", &SoldierGun::burstLength);
  c.Field("burstPause", &SoldierGun::burstPause);
  c.Field("range", &SoldierGun::range);
  c.Field("spreadDegrees", &SoldierGun::spreadDegrees);
  c.Field("spreadPerMetre", &SoldierGun::spreadPerMetre);
  c.Field("reactionTime", &SoldierGun::reactionTime);
  c.Field("muzzle", &SoldierGun::muzzle);
  c.Field("muzzlePath", &SoldierGun::muzzlePath);
  c.Field("noiseRadius", &SoldierGun::noiseRadius);
  c.Field("damageMessage", &SoldierGun::damageMessage);
  c.Field("friendlyFire", &SoldierGun::friendlyFire);
  c.State("shotsFired", &SoldierGun::shotsFired);
  c.State("hits", &SoldierGun::hits);
}

}  // namespace outpost
