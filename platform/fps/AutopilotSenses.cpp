#include "platform/fps/AutopilotSenses.h"

#include <algorithm>

#include "platform/ai/SightService.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/fps/CrosshairTracker.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsInput.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/physics/PhysicsWorld.h"

namespace outpost::autopilot {

namespace {

// Enemies it watches at most by distance (the one it fights and those that hit it come on top).
constexpr size_t kWatchedEnemies = 6;
// Seconds a hit from an enemy makes it watch that enemy.
constexpr double kHitMemorySeconds = 3;

Vec3 EyeOf(Entity& player) {
  if (auto* cam = player.GetComponentInChildren<FpsCamera>(true)) return cam->GetEntity()->Position();
  return player.Position() + Vec3{0, 1.6f, 0};
}

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Parts of a sighting, each its own line of sight to keep.
enum SightPart : uint32_t { kHeadPart, kBodyPart, kChestPart };

// Nothing of the level between the eye and `point` of `root` (the autopilot's own sight, kept
// a moment per part), and no other fighter's body across the line.
bool SightLine(Engine& engine, SightService& sight, Entity& self, Vec3 eye, Vec3 point, Entity& root, SightPart part,
               const std::vector<SightService::Body>& bodies) {
  return sight.Clear(engine, self, root, part, eye, point) &&
         !SightService::BodyInTheWay(bodies, eye, point, SightService::kAnyTeam, &self, &root);
}

// Which parts of `root` can be seen from `eye`; false when none.
bool Look(Engine& engine, SightService& sight, Entity& self, Vec3 eye, Entity& root, const Eyes& eyes,
          const std::vector<SightService::Body>& fighters, Sighting& out) {
  out = {};
  out.id = root.Id();
  out.object = &root;
  out.position = root.Position();
  if (!eyes.headTag.empty())
    if (Entity* head = root.FindActiveTagged(eyes.headTag)) {
      out.head = head->Position();
      out.headVisible = SightLine(engine, sight, self, eye, out.head, root, kHeadPart, fighters);
    }
  auto* member = root.GetComponent<TeamMember>();
  Entity* body = eyes.bodyTag.empty() ? nullptr : root.FindActiveTagged(eyes.bodyTag);
  out.body = body ? body->Position() : member ? member->AimPoint() : root.Position();
  out.bodyVisible = SightLine(engine, sight, self, eye, out.body, root, kBodyPart, fighters);
  if (!out.bodyVisible && member && body) {
    // Low cover may hide the middle of the body but not the chest.
    Vec3 chest = member->AimPoint();
    if (SightLine(engine, sight, self, eye, chest, root, kChestPart, fighters)) {
      out.body = chest;
      out.bodyVisible = true;
    }
  }
  out.distance = Distance(eye, out.bodyVisible ? out.body : out.head);
  return out.headVisible || out.bodyVisible;
}

WeaponSense SenseWeapon(Entity& self, const Eyes& eyes, HandlingMemo& memo) {
  WeaponSense w;
  auto* holder = self.GetComponent<WeaponHolder>();
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  const std::string name = def ? def->name : std::string();
  if (name != memo.weapon) {
    memo.handling = HandlingOf(def, eyes.preferredRange);
    memo.weapon = name;
  }
  w.handling = memo.handling;
  w.held = def != nullptr;
  w.thrown = def && def->kind == WeaponKind::Throw;
  w.fireInterval = def ? def->fireInterval : 0.0f;
  w.magazine = def ? def->magazine : 0;
  w.shotsFired = holder ? holder->ShotsFired() : 0;
  if (WeaponAmmo* ammo = holder && def && w.handling.magazine ? holder->AmmoOf(def->name) : nullptr) {
    w.counted = true;
    w.inMagazine = ammo->inMagazine;
    w.reserve = ammo->reserve;
  }
  w.reloading = holder && holder->IsReloading();
  w.equipping = holder && holder->IsEquipping();
  w.throwing = holder && holder->IsThrowing();
  return w;
}

}  // namespace

void Sense(Engine& engine, Entity& self, Entity* target, const Eyes& eyes, HandlingMemo& memo, SenseBuffers& buffers,
           Senses& out) {
  std::vector<Sighting> seen = std::move(out.seen);
  seen.clear();
  out = Senses{};
  out.seen = std::move(seen);
  Senses& s = out;
  const Time& time = engine.GetTime();
  s.now = time.time;
  s.dt = time.deltaTime;
  s.frame = time.frameCount;
  // Hits taken show as the pain flash and the health bar.
  auto* health = self.GetComponent<PlayerDamageHandler>();
  s.dead = health && health->IsDead();
  if (s.dead) return;
  s.health = health ? health->CurrentHealth : 100.0f;
  s.eye = EyeOf(self);
  s.feet = self.Position();

  if (auto* fp = self.GetComponent<FpsPlayer>()) {
    ViewSense& v = s.view;
    v.yaw = fp->yaw;
    v.pitch = fp->pitch;
    v.minPitch = fp->minPitch;
    v.maxPitch = fp->maxPitch;
    v.yawPerUnit = fp->horizontalSensitivity * fp->degreesPerLookUnit;
    // Invert-Y turns upward input down: the autopilot's look units follow the player's choice.
    v.pitchPerUnit = (fp->invertY ? -1.0f : 1.0f) * fp->verticalSensitivity * fp->degreesPerLookUnit;
    v.lookPending = fp->LastUpdateFrame() < s.frame;
    v.direction = fp->ViewDirection();
    v.walkSpeed = fp->walkSpeed;
    v.sprintSpeed = fp->sprintSpeed;
    s.playerFrame = fp->LastUpdateFrame();
  }
  s.weapon = SenseWeapon(self, eyes, memo);

  // The enemies: where the nearest one is, and which are in sight. It watches the nearest
  // few, the one it fights and those whose shots hit it lately; the others are too far
  // behind them to matter.
  float best = 0;
  TeamMember::Fighters(engine, buffers.fighters);
  std::vector<float>& distances = buffers.distances;
  distances.clear();
  for (TeamMember* m : buffers.fighters) {
    Entity& e = *m->GetEntity();
    if (m->team == eyes.team || e.IsSelfOrUnder(&self)) continue;
    float d = Distance(e.Position(), s.feet);
    distances.push_back(d);
    if (s.enemies++ == 0 || d < best) {
      s.nearestEnemy = e.Position();
      best = d;
    }
  }
  float watched = kUnlimitedDistance;
  if (distances.size() > kWatchedEnemies) {
    std::nth_element(distances.begin(), distances.begin() + (kWatchedEnemies - 1), distances.end());
    watched = distances[kWatchedEnemies - 1];
  }
  SightService::Bodies(buffers.fighters, buffers.bodies);
  const TeamMember* own = self.GetComponent<TeamMember>();
  const double hitSince = s.now - kHitMemorySeconds;
  for (TeamMember* m : buffers.fighters) {
    Entity& e = *m->GetEntity();
    if (m->team == eyes.team || e.IsSelfOrUnder(&self)) continue;
    const bool watch = Distance(e.Position(), s.feet) <= watched || &e == target ||
                       (own && own->HitBySince(e.Id(), hitSince));
    Sighting sighting;
    if (watch && Look(engine, buffers.sight, self, s.eye, e, eyes, buffers.bodies, sighting)) s.seen.push_back(sighting);
  }
  if (target) {
    s.target = target->Id();
    auto* m = target->GetComponent<TeamMember>();
    s.targetDown = !m || !m->CanBeTargeted();
  }

  auto* tracker = self.GetComponent<CrosshairTracker>();
  s.autoFire = tracker && tracker->autoFire;
  auto* controls = self.GetComponent<FpsInput>();
  s.triggerReleased = controls && !controls->TriggerHeld();
}

bool ClearLine(Engine& engine, Entity& self, Vec3 from, Vec3 to, Entity& targetRoot) {
  // Only the level hides or blocks: the bodies on the way are passed over.
  return SightService::StaticLineClear(engine, from, to, &self, &targetRoot);
}

bool SideFree(Engine& engine, Entity& self, Vec3 feet, Vec3 side) {
  FpsHit hit;
  return !fps::SphereCast(engine, feet + Vec3{0, 0.9f, 0}, 0.35f, side, 1.2f, &self, hit);
}

CoverSense LookForCover(Engine& engine, Entity& self, const Senses& senses, SenseBuffers& buffers) {
  CoverSense cover;
  cover.looked = true;
  Vec3 feet = senses.feet;
  // The nearest few enemies in sight are the ones that shoot.
  std::vector<const Sighting*>& threats = buffers.threats;
  threats.clear();
  for (const Sighting& s : senses.seen) threats.push_back(&s);
  std::sort(threats.begin(), threats.end(), [](const Sighting* a, const Sighting* b) { return a->distance < b->distance; });
  if (threats.size() > 6) threats.resize(6);
  float best = 0;
  for (float radius : {1.5f, 3.0f, 4.5f, 6.5f}) {
    for (int i = 0; i < 12; ++i) {
      float a = (i + (radius > 3.5f ? 0.5f : 0.0f)) * (2 * kPi / 12);
      Vec3 dir{std::sin(a), 0, std::cos(a)};
      Vec3 spot = feet + dir * radius;
      // Nearer spots first; spots towards the enemies are worse. A spot no better than the one
      // found is not tried: the tests below only read the world, so their order is free, and
      // the cheapest go first (the sweep for the body is the dearest).
      float cost = radius;
      if (!threats.empty()) {
        Vec3 toEnemy = Flat(threats.front()->position - feet);
        if (Length(toEnemy) > 1e-3f) cost += 1.5f * std::max(0.0f, Dot(dir, Normalized(toEnemy)));
      }
      if (cover.found && !(cost < best)) continue;
      FpsHit hit;
      // The spot must have a floor, be out of the enemies' sight, and the way there must be
      // free for the player's body.
      if (!fps::Raycast(engine, spot + Vec3{0, 0.5f, 0}, Vec3{0, -1, 0}, 1.5f, &self, hit)) continue;
      Vec3 eye = spot + Vec3{0, 1.6f, 0};
      bool hidden = true;
      for (const Sighting* s : threats) {
        Vec3 enemyEye = s->position + Vec3{0, 1.6f, 0};
        if (!s->object || ClearLine(engine, self, eye, enemyEye, *s->object)) {
          hidden = false;
          break;
        }
      }
      if (!hidden) continue;
      if (fps::SphereCast(engine, feet + Vec3{0, 0.9f, 0}, 0.4f, dir, radius, &self, hit)) continue;
      best = cost;
      cover.spot = spot;
      cover.found = true;
    }
    if (cover.found) return cover;
  }
  return cover;
}

}  // namespace outpost::autopilot
