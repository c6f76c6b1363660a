#include "platform/fps/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsInputNames.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"

namespace outpost {

namespace {

// The parts of a soldier it judges a shot against, metres: half the width and height of
// the body, the radius of the head.
constexpr float kBodyHalfWidth = 0.28f;
constexpr float kBodyHalfHeight = 0.5f;
constexpr float kHeadRadius = 0.12f;
// The melee sweep is a sphere of this radius along the view (WeaponHolder).
constexpr float kSweepRadius = 0.2f;
// Seconds a hit taken counts as being under fire.
constexpr float kUnderFire = 1.2f;

float WrapDelta(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

Vec3 EyeOf(Entity& player) {
  if (auto* cam = player.GetComponentInChildren<FpsCamera>(true)) return cam->GetEntity()->Position();
  return player.Position() + Vec3{0, 1.6f, 0};
}

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Yaw and pitch (degrees) of the direction from `from` to `to`.
Vec2 AnglesTo(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return {std::atan2(d.x, d.z) * kRadToDeg, std::atan2(d.y, flat) * kRadToDeg};
}

// The share of a shot's spread square [o - s, o + s] that falls on a target [-a, a], on one
// axis, degrees.
float AxisChance(float o, float s, float a) {
  if (s < 1e-3f) return std::fabs(o) <= a ? 1.0f : 0.0f;
  float lo = std::max(o - s, -a), hi = std::min(o + s, a);
  return std::max(0.0f, hi - lo) / (2 * s);
}

}  // namespace

Entity* Autopilot::PlayerObject() const {
  Entity* p = player.get();
  return p ? p : GetEntity();
}

void Autopilot::OnEnable() {
  status = "idle";
  target.Reset();
  path_.clear();
  seen_.clear();
  hasCover_ = false;
  lastHealth_ = -1;
  lowSince_ = -1;
  waitUntil_ = 0;
  hurtCount_ = 0;
  kick_ = {};
  handlingOf_.clear();
}

void Autopilot::OnDisable() { ReleaseAll(); }

void Autopilot::ReleaseAll() {
  Engine* engine = &GetEngine();
  Input& in = engine->Get<Input>();
  in.SetAxis(fps::kAxisMoveX, 0);
  in.SetAxis(fps::kAxisMoveY, 0);
  if (firing_ || tapDown_) in.ReleaseButton(fps::kButtonFire);
  if (sprinting_) in.ReleaseButton(fps::kButtonSprint);
  firing_ = tapDown_ = sprinting_ = false;
}

void Autopilot::GoTo(Vec3 point, const std::string& widgetPath) {
  hasGoal = true;
  goal = point;
  goalWidget = widgetPath;
  path_.clear();
}

void Autopilot::ClearGoal() {
  hasGoal = false;
  goalWidget.clear();
  path_.clear();
}

bool Autopilot::Visible(Entity& self, Vec3 eye, Vec3 point, Entity& targetRoot) const {
  Vec3 d = point - eye;
  float dist = Length(d);
  if (dist < 1e-3f) return true;
  FpsHit hit;
  if (!fps::Raycast(GetEngine(), eye, d / dist, dist + 0.5f, &self, hit)) return true;
  return (hit.object && hit.object->IsSelfOrUnder(&targetRoot)) || hit.distance >= dist - 0.05f;
}

bool Autopilot::Look(Entity& self, Vec3 eye, Entity& root, Sighting& out) const {
  out = {};
  out.root = &root;
  if (!headTag.empty())
    if (Entity* head = root.FindActiveTagged(headTag)) {
      out.head = head->Position();
      out.headVisible = Visible(self, eye, out.head, root);
    }
  auto* member = root.GetComponent<TeamMember>();
  Entity* body = bodyTag.empty() ? nullptr : root.FindActiveTagged(bodyTag);
  out.body = body ? body->Position() : member ? member->AimPoint() : root.Position();
  out.bodyVisible = Visible(self, eye, out.body, root);
  if (!out.bodyVisible && member && body) {
    // Low cover may hide the middle of the body but not the chest.
    Vec3 chest = member->AimPoint();
    if (Visible(self, eye, chest, root)) {
      out.body = chest;
      out.bodyVisible = true;
    }
  }
  out.distance = Distance(eye, out.bodyVisible ? out.body : out.head);
  return out.headVisible || out.bodyVisible;
}

void Autopilot::Perceive(Entity& self, Vec3 eye) {
  seen_.clear();
  for (TeamMember* m : TeamMember::Fighters(GetEngine())) {
    if (m->team == team || m->GetEntity()->IsSelfOrUnder(&self)) continue;
    Sighting s;
    if (Look(self, eye, *m->GetEntity(), s)) seen_.push_back(s);
  }
}

const Autopilot::Sighting* Autopilot::SightingOf(const Entity* root) const {
  for (const Sighting& s : seen_)
    if (s.root == root) return &s;
  return nullptr;
}

float Autopilot::HitChance(float offYaw, float offPitch, float halfWidth, float halfHeight, float distance,
                           const Handling& h) const {
  float d = std::max(distance, 0.1f);
  float widen = h.melee ? kSweepRadius : 0.0f;
  float aw = std::atan((halfWidth + widen) / d) * kRadToDeg;
  float ah = std::atan((halfHeight + widen) / d) * kRadToDeg;
  float p = AxisChance(offYaw, h.spread, aw) * AxisChance(offPitch, h.spread, ah);
  return p;
}

Autopilot::Handling Autopilot::HandlingOf(const WeaponDefinition* def) const {
  Handling h;
  if (!def) return h;
  h.melee = def->kind == WeaponKind::Melee;
  h.automatic = def->automatic;
  h.magazine = def->kind == WeaponKind::Gun && def->magazine > 0;
  h.spread = h.melee ? 0.0f : std::max(0.0f, def->spread);
  h.pellets = std::max(1, def->pellets);
  if (h.melee) {
    h.reach = def->meleeReach > 0 ? def->meleeReach : 1.5f;
    h.effectiveRange = h.reach;
    h.fightRange = 0.6f * h.reach;
    return h;
  }
  h.reach = def->range > 0 ? def->range : kShotUnlimited;
  // The farthest distance at which a settled shot still lands on the body half of the time
  // (a shotgun: two of its pellets on average).
  float limit = std::min(h.reach, 100.0f);
  float share = h.pellets > 1 ? std::min(0.5f, 2.0f / static_cast<float>(h.pellets)) : 0.5f;
  h.effectiveRange = 2;
  for (float d = 2; d <= limit; d += 0.5f) {
    if (HitChance(0, 0, kBodyHalfWidth, kBodyHalfHeight, d, h) < share) break;
    h.effectiveRange = d;
  }
  // Soldiers hit less the farther they are: fight as far off as the weapon still hits well.
  h.fightRange = Clamp(h.effectiveRange, 3.0f, std::max(3.0f, preferredRange));
  return h;
}

// Turns towards the view angles `want` (yaw, pitch, degrees) at the turning speed.
void Autopilot::Steer(FpsPlayer& fp, Vec2 want, float dt) {
  float yawNow = fp.yaw, pitchNow = fp.pitch;
  // Look fed last frame that the player has not applied yet counts as done.
  if (fp.LastUpdateFrame() < GetEngine().GetTime().frameCount) {
    yawNow += pendingYaw_;
    pitchNow += pendingPitch_;
  }
  float maxTurn = turnSpeed * dt;
  float dy = Clamp(WrapDelta(want.x - yawNow), -maxTurn, maxTurn);
  float dp = Clamp(Clamp(want.y, fp.minPitch, fp.maxPitch) - pitchNow, -maxTurn, maxTurn);
  float hs = fp.horizontalSensitivity * fp.degreesPerLookUnit;
  float vs = fp.verticalSensitivity * fp.degreesPerLookUnit;
  Input& in = GetEngine().Get<Input>();
  pendingYaw_ = pendingPitch_ = 0;
  if (std::fabs(hs) > 1e-6f && dy != 0) {
    in.AddAxisDelta(fps::kAxisLookX, dy / hs);
    pendingYaw_ = dy;
  }
  if (std::fabs(vs) > 1e-6f && dp != 0) {
    in.AddAxisDelta(fps::kAxisLookY, dp / vs);
    pendingPitch_ = dp;
  }
  viewYaw_ = yawNow + pendingYaw_;
  viewPitch_ = pitchNow + pendingPitch_;
}

void Autopilot::Move(FpsPlayer& fp, Vec3 dir) {
  Input& in = GetEngine().Get<Input>();
  dir.y = 0;
  float len = Length(dir);
  if (len < 1e-3f) {
    Stand();
    return;
  }
  if (len > 1) dir = dir / len;
  // Moves happen in the frame the look fed now is applied: turn the axes by that view.
  float yawNow = (fp.LastUpdateFrame() < GetEngine().GetTime().frameCount ? fp.yaw + pendingYaw_ : fp.yaw) * kDegToRad;
  Vec3 forward{std::sin(yawNow), 0, std::cos(yawNow)};
  Vec3 right{std::cos(yawNow), 0, -std::sin(yawNow)};
  in.SetAxis(fps::kAxisMoveX, Clamp(Dot(dir, right), -1, 1));
  in.SetAxis(fps::kAxisMoveY, Clamp(Dot(dir, forward), -1, 1));
}

void Autopilot::Stand() {
  Input& in = GetEngine().Get<Input>();
  in.SetAxis(fps::kAxisMoveX, 0);
  in.SetAxis(fps::kAxisMoveY, 0);
}

// The flat unit direction along the navigation path to `to`, asked again when the
// destination moves or now and then; zero when there.
Vec3 Autopilot::PathDirection(Vec3 from, Vec3 to) {
  if (path_.empty() || Distance(pathGoal_, to) > 1.0f || repathIn_ <= 0) {
    path_.clear();
    if (!fps::FindPath(GetEngine(), from, to, path_)) path_ = {to};
    pathGoal_ = to;
    repathIn_ = 1.0f;
  }
  while (path_.size() > 1 && Distance(Vec3{path_[0].x, from.y, path_[0].z}, from) < 0.4f) path_.erase(path_.begin());
  Vec3 dir = Flat(path_.front() - from);
  float len = Length(dir);
  return len < 1e-3f ? Vec3{} : dir / len;
}

// The side to strafe or zig-zag to (+1 / -1), changed at random intervals.
float Autopilot::Zig(float minSeconds, float maxSeconds) {
  double now = GetEngine().GetTime().time;
  if (now >= zigUntil_) {
    Random& r = GetEngine().GetRandom();
    zigSign_ = -zigSign_;
    zigUntil_ = now + r.Range(minSeconds, maxSeconds);
  }
  return zigSign_;
}

bool Autopilot::SideFree(Entity& self, Vec3 feet, Vec3 side) const {
  FpsHit hit;
  return !fps::SphereCast(GetEngine(), feet + Vec3{0, 0.9f, 0}, 0.35f, side, 1.2f, &self, hit);
}

// A spot near by, reachable in a straight line, that none of the enemies in sight can see.
bool Autopilot::FindCover(Entity& self, Vec3 feet, Vec3& out) {
  Engine& engine = GetEngine();
  // The nearest few enemies in sight are the ones that shoot.
  std::vector<const Sighting*> threats;
  for (const Sighting& s : seen_) threats.push_back(&s);
  std::sort(threats.begin(), threats.end(), [](const Sighting* a, const Sighting* b) { return a->distance < b->distance; });
  if (threats.size() > 6) threats.resize(6);
  float best = 0;
  bool found = false;
  for (float radius : {1.5f, 3.0f, 4.5f, 6.5f}) {
    for (int i = 0; i < 12; ++i) {
      float a = (i + (radius > 3.5f ? 0.5f : 0.0f)) * (2 * kPi / 12);
      Vec3 dir{std::sin(a), 0, std::cos(a)};
      Vec3 spot = feet + dir * radius;
      FpsHit hit;
      // The way there must be free for the player's body, and the spot must have a floor.
      if (fps::SphereCast(engine, feet + Vec3{0, 0.9f, 0}, 0.4f, dir, radius, &self, hit)) continue;
      if (!fps::Raycast(engine, spot + Vec3{0, 0.5f, 0}, Vec3{0, -1, 0}, 1.5f, &self, hit)) continue;
      Vec3 eye = spot + Vec3{0, 1.6f, 0};
      bool hidden = true;
      for (const Sighting* s : threats) {
        Vec3 enemyEye = s->root->Position() + Vec3{0, 1.6f, 0};
        if (Visible(self, eye, enemyEye, *s->root)) {
          hidden = false;
          break;
        }
      }
      if (!hidden) continue;
      // Nearer spots first; spots towards the enemies are worse.
      float cost = radius;
      if (!threats.empty()) {
        Vec3 toEnemy = Flat(threats.front()->root->Position() - feet);
        if (Length(toEnemy) > 1e-3f) cost += 1.5f * std::max(0.0f, Dot(dir, Normalized(toEnemy)));
      }
      if (!found || cost < best) {
        best = cost;
        out = spot;
        found = true;
      }
    }
    if (found) return true;
  }
  return false;
}

// Goes to (or stays at) a spot the enemies in sight cannot see; false when there is none.
bool Autopilot::TakeCover(FpsPlayer& fp, Entity& self, Vec3 feet, double now) {
  if (!hasCover_ || now >= coverCheck_) {
    hasCover_ = FindCover(self, feet, cover_);
    coverCheck_ = now + 0.4;
  }
  if (!hasCover_) return false;
  Vec3 to = Flat(cover_ - feet);
  if (Length(to) > 0.3f)
    Move(fp, Normalized(to));
  else
    Stand();
  return true;
}

void Autopilot::PressWidget() {
  if (goalWidget.empty()) return;
  Engine& engine = GetEngine();
  Entity* widget = nullptr;
  for (Scene* s : engine.Scenes().LoadedScenes())
    if (!widget) widget = s->FindPath(goalWidget);
  if (!widget || !widget->ActiveInHierarchy()) {
    LogLine("Autopilot: no active widget at \"" + goalWidget + "\" to press");
    return;
  }
  if (auto* rect = widget->GetComponent<UiRect>()) {
    engine.Get<Input>().Tap(rect->ScreenRect().Center());
  } else {
    engine.Objects().SendMessage(widget, "Press");
  }
}

void Autopilot::OnUpdate() {
  Engine& engine = GetEngine();
  float dt = engine.GetTime().deltaTime;
  double now = engine.GetTime().time;
  uint64_t frame = engine.GetTime().frameCount;
  Entity* self = PlayerObject();
  auto* fp = self ? self->GetComponent<FpsPlayer>() : nullptr;
  if (!fp || dt <= 0) return;
  Input& in = engine.Get<Input>();
  bool wantSprint = false;  // run: only on a knife charge from afar
  auto* health = self->GetComponent<PlayerDamageHandler>();
  if (health && health->IsDead()) {
    status = "dead";
    ReleaseAll();
    return;
  }
  if (reloadHeld_ > 0) {
    in.ReleaseButton(fps::kButtonReload);
    reloadHeld_ = 0;
  }
  Random& random = engine.GetRandom();
  Vec3 eye = EyeOf(*self);
  Vec3 feet = self->Position();

  // Hits taken show as the pain flash and the health bar.
  float hp = health ? health->CurrentHealth : 100.0f;
  if (lastHealth_ >= 0 && hp < lastHealth_) {
    if (now - hurtAt_ > kUnderFire) hurtCount_ = 0;
    ++hurtCount_;
    hurtAt_ = now;
  }
  lastHealth_ = hp;
  bool underFire = now - hurtAt_ <= kUnderFire;
  bool low = hp < retreatHealth;

  // The weapon in hand, its shots (the hand drifts with each) and its rounds.
  auto* holder = self->GetComponent<WeaponHolder>();
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  const std::string weaponName = def ? def->name : std::string();
  if (weaponName != handlingOf_) {
    handling_ = HandlingOf(def);
    handlingOf_ = weaponName;
  }
  const Handling h = handling_;
  int shots = holder ? holder->ShotsFired() : 0;
  if (shots < shotsSeen_ || shots - shotsSeen_ > 10) shotsSeen_ = shots;  // another holder, or switched on late
  for (int i = shotsSeen_; i < shots && !h.melee; ++i) kick_ = kick_ + Vec2{random.Range(-0.5f, 0.5f) * aimKick, aimKick};
  if (shots != shotsSeen_) lastShot_ = now;
  shotsSeen_ = shots;
  if (kickSettle > 0) kick_ = kick_ * std::pow(1.0f / 3.0f, dt / kickSettle);
  WeaponAmmo* ammo = holder && def && h.magazine ? holder->AmmoOf(def->name) : nullptr;
  bool reloading = holder && holder->IsReloading();
  bool empty = ammo && ammo->inMagazine <= 0;

  // The target: kept while it can be seen, else the nearest one in sight.
  Perceive(*self, eye);
  Entity* t = target.get();
  if (t) {
    auto* m = t->GetComponent<TeamMember>();
    if (!m || !m->CanBeTargeted()) {
      ++kills;
      target.Reset();
      t = nullptr;
    }
  }
  const Sighting* sight = SightingOf(t);
  if (!sight) {
    for (const Sighting& s : seen_)
      if (!sight || s.distance < sight->distance) sight = &s;
    Entity* next = sight ? sight->root : nullptr;
    if (next && next != t) {
      seenFor_ = 0;
      reaction_ = reactionTime + random.Range(0.0f, reactionJitter);
      float a = random.Range(0.0f, 2 * kPi);
      errorDir_ = {std::cos(a), std::sin(a)};
    }
    target.Reset(next);
    t = next;
  }
  // How the target moves, from where it was seen over the last frames.
  if (t && sight) {
    Vec3 at = t->Position();
    if (t == velocityOf_.get()) {
      Vec3 v = Flat(at - lastTargetPosition_) / dt;
      float k = std::min(1.0f, dt / 0.2f);
      targetVelocity_ = targetVelocity_ * (1 - k) + v * k;
    } else {
      velocityOf_.Reset(t);
      targetVelocity_ = {};
    }
    lastTargetPosition_ = at;
  } else {
    velocityOf_.Reset();
    targetVelocity_ = {};
  }
  if (!seen_.empty()) {
    calmSince_ = now;
    lowSince_ = -1;
  }
  bool calm = seen_.empty() && now - calmSince_ >= 0.5;

  // Reloads: an empty magazine at once, a partly used one when nobody is in view.
  bool canReload = ammo && def && ammo->reserve > 0 && ammo->inMagazine < def->magazine && !reloading &&
                   !holder->IsEquipping() && !holder->IsThrowing();
  bool wantReload = canReload && (empty || (calm && (ammo->inMagazine < 0.75f * def->magazine || now - calmSince_ >= 2)));
  if (wantReload) {
    in.PressButton(fps::kButtonReload);
    reloadHeld_ = 1;
  }
  bool outOfRounds = reloading || empty || wantReload;

  // Aim: a visible head when the weapon lands there often enough, else the body.
  float chance = 0, dist = 0;
  if (sight) {
    seenFor_ += dt;
    bool head = false;
    if (!h.melee && sight->headVisible) {
      float settled = HitChance(0, 0, kHeadRadius, kHeadRadius, Distance(eye, sight->head), h);
      head = !sight->bodyVisible || settled >= headChance;
    }
    Vec3 aim = head ? sight->head : sight->body;
    dist = Distance(eye, aim);
    // The aim error falls to a third every aimSettle seconds; the drift of the last shots adds to it.
    float err = aimSettle > 0 ? aimError * std::pow(1.0f / 3.0f, seenFor_ / aimSettle) : 0.0f;
    Vec2 want = AnglesTo(eye, aim);
    Steer(*fp, want + errorDir_ * err + kick_, dt);
    // What the player sees: how far the crosshair sits off the part it aims at.
    float offYaw = WrapDelta(want.x - viewYaw_), offPitch = want.y - viewPitch_;
    float halfW = head ? kHeadRadius : kBodyHalfWidth, halfH = head ? kHeadRadius : kBodyHalfHeight;
    float p = HitChance(offYaw, offPitch, halfW, halfH, dist, h);
    chance = h.pellets > 1 ? 1 - std::pow(1 - p, static_cast<float>(h.pellets)) : p;
  }
  float strikeReach = h.melee ? h.reach + 0.3f : h.reach;
  // A miss costs little with an automatic weapon: it fires on a lower chance.
  float needed = h.automatic ? 0.5f * minHitChance : minHitChance;
  bool wantFire = sight && def && def->kind != WeaponKind::Throw && seenFor_ >= reaction_ && chance >= needed &&
                  dist <= strikeReach && !outOfRounds && (!holder || !holder->IsEquipping());

  // Cover from the enemies in sight while out of rounds, at low health, or under heavy fire.
  // One enemy alone is fought out, whatever the health.
  bool wantCover = !seen_.empty() && !h.melee &&
                   (outOfRounds || (seen_.size() >= 2 && (low || (underFire && hurtCount_ >= 3 && hp < coverHealth))));
  if (wantCover) coverUntil_ = std::max(coverUntil_, now + 0.8);
  bool covering = !seen_.empty() && !h.melee && (wantCover || now < coverUntil_);
  if (!covering) hasCover_ = false;

  // It stops to shoot: still while a burst runs or the next shot is about to be ready.
  bool steady = sight && wantFire && (firing_ || (def && now + 0.2 >= lastShot_ + def->fireInterval));
  if (sight) {
    Vec3 tpos = t->Position();
    Vec3 toward = Flat(tpos - feet);
    float flatDist = Length(toward);
    toward = flatDist > 1e-3f ? toward / flatDist : Flat(fp->ViewDirection());
    Vec3 side = Cross(Vec3::Up(), toward);
    if (h.melee && flatDist > ambushRange && now < waitUntil_ && TakeCover(*fp, *self, feet, now)) {
      // Waiting in ambush: one seen farther off does not draw it out of hiding.
      status = "lying in wait";
    } else if (h.melee) {
      if (flatDist <= ambushRange) waitUntil_ = 0;
      // Rush it, heading for where it runs to (it walks slower than the player), zig-zagging
      // while it can still shoot from afar, and strike within reach.
      wantSprint = flatDist > 6.0f;
      float speed = std::max(1.0f, wantSprint ? fp->sprintSpeed : fp->walkSpeed);
      Vec3 meet = tpos;
      for (int i = 0; i < 3; ++i) meet = tpos + targetVelocity_ * std::min(2.0f, Length(Flat(meet - feet)) / speed);
      Vec3 dir = Flat(meet - feet);
      dir = Length(dir) > 1e-3f ? Normalized(dir) : toward;
      if (flatDist > 8 && !Visible(*self, feet + Vec3{0, 0.9f, 0}, meet + Vec3{0, 0.9f, 0}, *t)) dir = PathDirection(feet, tpos);
      if (flatDist > 10) dir = dir + side * (0.35f * Zig(0.3f, 0.7f));
      if (flatDist > 0.9f) Move(*fp, dir);
      else Stand();
      status = flatDist > h.fightRange + 0.7f ? "charging" : "striking";
    } else if (covering && TakeCover(*fp, *self, feet, now)) {
      status = outOfRounds ? "reloading in cover" : "taking cover";
    } else if (flatDist > h.fightRange + 1.5f) {
      Vec3 dir = PathDirection(feet, tpos);
      if (underFire) dir = dir + side * (0.5f * Zig(0.4f, 0.8f));
      Move(*fp, dir);
      status = "closing in";
    } else if (h.fightRange >= 8 && flatDist < 0.4f * h.fightRange) {
      Move(*fp, side * (0.5f * Zig(0.5f, 1.0f)) - toward);
      status = "backing off";
    } else if (underFire && !steady) {
      float s = Zig(0.5f, 1.0f);
      if (!SideFree(*self, feet, side * s)) {
        zigSign_ = s = -s;
      }
      Move(*fp, side * s);
      status = "strafing";
    } else {
      Stand();
      status = "firing";
    }
  } else if (hasGoal) {
    Vec3 flat{goal.x - feet.x, 0, goal.z - feet.z};
    if (Length(flat) <= arriveDistance) {
      Stand();
      PressWidget();
      ClearGoal();
      status = "arrived";
    } else {
      Move(*fp, PathDirection(feet, goal));
      Vec3 corner = path_.empty() ? goal : path_.front();
      Steer(*fp, AnglesTo(eye, Vec3{corner.x, eye.y, corner.z}), dt);
      status = "walking";
    }
  } else {
    // Nobody in sight: reload, hide a while with low health, else walk to the nearest enemy,
    // looking where it goes.
    Entity* nearest = nullptr;
    float best = 0;
    int enemies = 0;
    for (TeamMember* m : TeamMember::Fighters(engine)) {
      if (m->team == team || m->GetEntity()->IsSelfOrUnder(self)) continue;
      ++enemies;
      float d = Distance(m->GetEntity()->Position(), feet);
      if (!nearest || d < best) {
        nearest = m->GetEntity();
        best = d;
      }
    }
    if (low && nearest && lowSince_ < 0) lowSince_ = now;
    // Hit by someone it cannot see: staying put is no hiding place.
    bool hide = low && enemies >= 2 && now - lowSince_ < hideSeconds && !underFire;
    // With a knife, after a charge it lies in wait for the next one to come close: a soldier
    // seen from afar backs away and shoots all the way.
    if (h.melee && nearest && waitUntil_ <= 0) waitUntil_ = now + ambushSeconds;
    if (outOfRounds && nearest) {
      Stand();
      status = "reloading";
    } else if (h.melee && nearest && now < waitUntil_ && !underFire) {
      Stand();
      status = "lying in wait";
    } else if (nearest && !hide) {
      Move(*fp, PathDirection(feet, nearest->Position()));
      Vec3 corner = path_.empty() ? nearest->Position() : path_.front();
      Steer(*fp, AnglesTo(eye, Vec3{corner.x, eye.y, corner.z}), dt);
      status = "hunting";
    } else {
      Stand();
      status = nearest ? "hiding" : "idle";
    }
  }
  repathIn_ -= dt;
  if (wantSprint != sprinting_) {
    if (wantSprint)
      in.PressButton(fps::kButtonSprint);
    else
      in.ReleaseButton(fps::kButtonSprint);
    sprinting_ = wantSprint;
  }

  // The trigger. In the crosshair's automatic fire mode the tracker pulls it: only aim.
  auto* tracker = self->GetComponent<CrosshairTracker>();
  auto* controls = self->GetComponent<FpsInput>();
  bool autoFire = tracker && tracker->autoFire;
  // A stop-firing request of the game lets go of the trigger under a held button.
  if ((firing_ || tapDown_) && controls && fp->LastUpdateFrame() > pressFrame_ && !controls->TriggerHeld()) {
    in.ReleaseButton(fps::kButtonFire);
    firing_ = tapDown_ = false;
    pauseUntil_ = now + 0.1;
    return;
  }
  auto press = [&] {
    in.PressButton(fps::kButtonFire);
    pressFrame_ = frame;
  };
  if (autoFire) {
    if (firing_ || tapDown_) in.ReleaseButton(fps::kButtonFire);
    firing_ = tapDown_ = false;
  } else if (h.automatic && !h.melee) {
    // Bursts: held while the crosshair stays on; beyond close range cut after three times
    // burstShots rounds, beyond the effective range after burstShots, so the aim can settle.
    int burst = shots - burstStart_;
    int limit = dist <= closeRange ? 1 << 30 : std::max(1, dist <= h.effectiveRange ? 3 * burstShots : burstShots);
    if (firing_) {
      bool keep = sight && !outOfRounds && dist <= strikeReach && chance >= 0.6f * needed && burst < limit;
      if (!keep) {
        in.ReleaseButton(fps::kButtonFire);
        firing_ = false;
        pauseUntil_ = now + (burst >= limit ? burstPause : 0.0f);
      }
    } else if (wantFire && now >= pauseUntil_) {
      press();
      firing_ = true;
      burstStart_ = shots;
    }
  } else {
    // One pull per shot, when the weapon is ready for the next one.
    if (firing_ || tapDown_) {
      in.ReleaseButton(fps::kButtonFire);
      firing_ = tapDown_ = false;
    } else if (wantFire && def && now + dt >= lastShot_ + def->fireInterval) {
      press();
      tapDown_ = true;
    }
  }
}

void Autopilot::Reflect(ClassBuilder<Autopilot>& c) {
  c.Field("player", &Autopilot::player);
  c.Field("reactionTime", &Autopilot::reactionTime);
  c.Field("reactionJitter", &Autopilot::reactionJitter);
  c.Field("aimError", &Autopilot::aimError);
  c.Field("aimSettle", &Autopilot::aimSettle);
  c.Field("turnSpeed", &Autopilot::turnSpeed);
  c.Field("minHitChance", &Autopilot::minHitChance);
  c.Field("headChance", &Autopilot::headChance);
  c.Field("burstShots", &Autopilot::burstShots);
  c.Field("burstPause", &Autopilot::burstPause);
  c.Field("closeRange", &Autopilot::closeRange);
  c.Field("aimKick", &Autopilot::aimKick);
  c.Field("kickSettle", &Autopilot::kickSettle);
  c.Field("preferredRange", &Autopilot::preferredRange);
  c.Field("retreatHealth", &Autopilot::retreatHealth);
  c.Field("coverHealth", &Autopilot::coverHealth);
  c.Field("hideSeconds", &Autopilot::hideSeconds);
  c.Field("ambushRange", &Autopilot::ambushRange);
  c.Field("ambushSeconds", &Autopilot::ambushSeconds);
  c.Field("arriveDistance", &Autopilot::arriveDistance);
  c.Field("headTag", &Autopilot::headTag);
  c.Field("bodyTag", &Autopilot::bodyTag);
  c.Field("team", &Autopilot::team);
  c.State("target", &Autopilot::target);
  c.State("hasGoal", &Autopilot::hasGoal);
  c.State("goal", &Autopilot::goal);
  c.State("goalWidget", &Autopilot::goalWidget);
  c.State("kills", &Autopilot::kills);
  c.State("status", &Autopilot::status);
}

}  // namespace outpost
