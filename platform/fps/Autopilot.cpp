#include "platform/fps/Autopilot.h"

#include <cmath>

#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/FpsInputNames.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/FpsQueries.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiRect.h"

namespace outpost {

namespace {

float WrapDelta(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

Vec3 EyeOf(Entity& player) {
  if (auto* cam = player.GetComponentInChildren<FpsCamera>(true)) return cam->GetEntity()->Position();
  return player.Position() + Vec3{0, 1.6f, 0};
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
}

void Autopilot::OnDisable() { ReleaseAll(); }

void Autopilot::ReleaseAll() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  Input& in = GetInput(*engine);
  in.SetAxis(fps::kAxisMoveX, 0);
  in.SetAxis(fps::kAxisMoveY, 0);
  if (firing_ || tapDown_) in.ReleaseButton(fps::kButtonFire);
  firing_ = tapDown_ = false;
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

bool Autopilot::AimPointFor(Entity& self, Vec3 eye, Entity& targetRoot, Vec3& point) const {
  if (!headTag.empty())
    if (Entity* head = targetRoot.FindActiveTagged(headTag); head && Visible(self, eye, head->Position(), targetRoot)) {
      point = head->Position();
      return true;
    }
  auto* member = targetRoot.GetComponent<TeamMember>();
  Vec3 body = member ? member->AimPoint() : targetRoot.Position();
  if (!Visible(self, eye, body, targetRoot)) return false;
  point = body;
  return true;
}

Entity* Autopilot::ChooseTarget(Entity& self, Vec3 eye) {
  Entity* best = nullptr;
  float bestDist = 0;
  for (TeamMember* m : TeamMember::Fighters(GetEngine())) {
    if (m->team == team || m->GetEntity()->IsSelfOrUnder(&self)) continue;
    Vec3 p;
    if (!AimPointFor(self, eye, *m->GetEntity(), p)) continue;
    float d = Distance(p, eye);
    if (!best || d < bestDist) {
      best = m->GetEntity();
      bestDist = d;
    }
  }
  return best;
}

void Autopilot::Steer(FpsPlayer& fp, Vec3 eye, Vec3 aimPoint, float dt) {
  Vec3 d = aimPoint - eye;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  float wantYaw = std::atan2(d.x, d.z) * kRadToDeg;
  float wantPitch = std::atan2(d.y, flat) * kRadToDeg;
  float yawNow = fp.yaw, pitchNow = fp.pitch;
  // Look fed last frame that the player has not applied yet counts as done.
  if (fp.LastUpdateFrame() < GetEngine().GetTime().frameCount) {
    yawNow += pendingYaw_;
    pitchNow += pendingPitch_;
  }
  float maxTurn = turnSpeed * dt;
  float dy = Clamp(WrapDelta(wantYaw - yawNow), -maxTurn, maxTurn);
  float dp = Clamp(wantPitch - pitchNow, -maxTurn, maxTurn);
  float hs = fp.horizontalSensitivity * fp.degreesPerLookUnit;
  float vs = fp.verticalSensitivity * fp.degreesPerLookUnit;
  Input& in = GetInput(GetEngine());
  pendingYaw_ = pendingPitch_ = 0;
  if (std::fabs(hs) > 1e-6f && dy != 0) {
    in.AddAxisDelta(fps::kAxisLookX, dy / hs);
    pendingYaw_ = dy;
  }
  if (std::fabs(vs) > 1e-6f && dp != 0) {
    in.AddAxisDelta(fps::kAxisLookY, dp / vs);
    pendingPitch_ = dp;
  }
  lookError_ = std::fabs(WrapDelta(wantYaw - yawNow - dy)) + std::fabs(wantPitch - pitchNow - dp);
}

void Autopilot::Walk(FpsPlayer& fp, Vec3 from, Vec3 to, bool away) {
  Input& in = GetInput(GetEngine());
  Vec3 dir;
  if (away) {
    dir = from - to;
  } else {
    // Follow the navigation path, asked again when the destination moves or now and then.
    if (path_.empty() || Distance(pathGoal_, to) > 1.0f || repathIn_ <= 0) {
      path_.clear();
      if (!fps::FindPath(GetEngine(), from, to, path_)) path_ = {to};
      pathGoal_ = to;
      repathIn_ = 1.0f;
    }
    while (path_.size() > 1 && Distance(Vec3{path_[0].x, from.y, path_[0].z}, from) < 0.4f) path_.erase(path_.begin());
    dir = path_.front() - from;
  }
  dir.y = 0;
  float len = Length(dir);
  if (len < 1e-3f) {
    in.SetAxis(fps::kAxisMoveX, 0);
    in.SetAxis(fps::kAxisMoveY, 0);
    return;
  }
  dir = dir / len;
  float yawNow = fp.yaw * kDegToRad;
  Vec3 forward{std::sin(yawNow), 0, std::cos(yawNow)};
  Vec3 right{std::cos(yawNow), 0, -std::sin(yawNow)};
  in.SetAxis(fps::kAxisMoveX, Clamp(Dot(dir, right), -1, 1));
  in.SetAxis(fps::kAxisMoveY, Clamp(Dot(dir, forward), -1, 1));
}

void Autopilot::PressWidget() {
  if (goalWidget.empty()) return;
  Engine& engine = GetEngine();
  Entity* widget = nullptr;
  for (Scene* s : engine.LoadedScenes())
    if (!widget) widget = s->FindPath(goalWidget);
  if (!widget || !widget->ActiveInHierarchy()) {
    LogLine("Autopilot: no active widget at \"" + goalWidget + "\" to press");
    return;
  }
  if (auto* rect = widget->GetComponent<UiRect>()) {
    GetInput(engine).Tap(rect->ScreenRect().Center());
  } else {
    engine.SendMessage(widget, "Press");
  }
}

void Autopilot::OnUpdate() {
  Engine& engine = GetEngine();
  float dt = engine.GetTime().deltaTime;
  Entity* self = PlayerObject();
  auto* fp = self ? self->GetComponent<FpsPlayer>() : nullptr;
  if (!fp || dt <= 0) return;
  Input& in = GetInput(engine);
  if (auto* health = self->GetComponent<PlayerDamageHandler>(); health && health->IsDead()) {
    status = "dead";
    ReleaseAll();
    return;
  }
  if (reloadHeld_ > 0) {
    in.ReleaseButton(fps::kButtonReload);
    reloadHeld_ = 0;
  }
  Vec3 eye = EyeOf(*self);
  Vec3 feet = self->Position();

  // The target: kept while it can be seen, else the nearest one in sight.
  Entity* t = target.get();
  if (t) {
    auto* m = t->GetComponent<TeamMember>();
    if (!m || !m->CanBeTargeted()) {
      ++kills;
      target.Reset();
      t = nullptr;
    }
  }
  Vec3 aim;
  bool seen = t && AimPointFor(*self, eye, *t, aim);
  if (!seen) {
    Entity* next = ChooseTarget(*self, eye);
    if (next && next != t) {
      Random& r = engine.GetRandom();
      seenFor_ = 0;
      reaction_ = reactionTime + r.Range(0.0f, reactionJitter);
      float a = r.Range(0.0f, 2 * kPi);
      errorDir_ = {std::cos(a), std::sin(a)};
    }
    target.Reset(next);
    t = next;
    seen = t && AimPointFor(*self, eye, *t, aim);
  }

  auto* holder = self->GetComponent<WeaponHolder>();
  auto* health = self->GetComponent<PlayerDamageHandler>();
  bool low = health && health->CurrentHealth < retreatHealth;
  bool wantFire = false;
  if (seen) {
    seenFor_ += dt;
    // The aim error falls to a third every aimSettle seconds.
    float err = aimSettle > 0 ? aimError * std::pow(1.0f / 3.0f, seenFor_ / aimSettle) : 0.0f;
    Vec3 toAim = aim - eye;
    float dist = Length(toAim);
    Vec3 side = Normalized(Cross(Vec3::Up(), toAim));
    float off = std::tan(err * kDegToRad) * dist;
    Vec3 shown = aim + side * (errorDir_.x * off) + Vec3::Up() * (errorDir_.y * off);
    Steer(*fp, eye, shown, dt);
    wantFire = seenFor_ >= reaction_ && lookError_ <= fireCone;
    const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
    if (def && def->range > 0 && dist > def->range) wantFire = false;
    if (def && def->kind == WeaponKind::Melee && dist > std::max(def->meleeReach, 1.0f)) wantFire = false;
    if (low) {
      Walk(*fp, feet, t->Position(), true);
      status = "backing off";
    } else if (dist > preferredRange || (def && def->kind == WeaponKind::Melee)) {
      Walk(*fp, feet, t->Position(), false);
      status = "attacking";
    } else {
      in.SetAxis(fps::kAxisMoveX, 0);
      in.SetAxis(fps::kAxisMoveY, 0);
      status = "firing";
    }
  } else if (hasGoal) {
    Vec3 flat{goal.x - feet.x, 0, goal.z - feet.z};
    if (Length(flat) <= arriveDistance) {
      in.SetAxis(fps::kAxisMoveX, 0);
      in.SetAxis(fps::kAxisMoveY, 0);
      PressWidget();
      ClearGoal();
      status = "arrived";
    } else {
      Walk(*fp, feet, goal, false);
      Vec3 corner = path_.empty() ? goal : path_.front();
      Steer(*fp, eye, Vec3{corner.x, eye.y, corner.z}, dt);
      status = "walking";
    }
  } else {
    // Nobody in sight: walk to the nearest enemy, looking where it goes.
    Entity* nearest = nullptr;
    float best = 0;
    for (TeamMember* m : TeamMember::Fighters(engine)) {
      if (m->team == team || m->GetEntity()->IsSelfOrUnder(self)) continue;
      float d = Distance(m->GetEntity()->Position(), feet);
      if (!nearest || d < best) {
        nearest = m->GetEntity();
        best = d;
      }
    }
    if (nearest && !low) {
      Walk(*fp, feet, nearest->Position(), false);
      Vec3 corner = path_.empty() ? nearest->Position() : path_.front();
      Steer(*fp, eye, Vec3{corner.x, eye.y, corner.z}, dt);
      status = "hunting";
    } else {
      in.SetAxis(fps::kAxisMoveX, 0);
      in.SetAxis(fps::kAxisMoveY, 0);
      status = nearest ? "hiding" : "idle";
    }
  }
  repathIn_ -= dt;

  // Trigger: held for automatic weapons, tapped for the others.
  const WeaponDefinition* def = holder ? holder->CurrentDefinition() : nullptr;
  if (holder && def && def->kind == WeaponKind::Gun && def->magazine > 0) {
    WeaponAmmo* a = holder->AmmoOf(def->name);
    if (a && a->inMagazine == 0 && a->reserve > 0 && !holder->IsReloading()) {
      in.PressButton(fps::kButtonReload);
      reloadHeld_ = 1;
      wantFire = false;
    }
  }
  bool automatic = def && def->automatic;
  if (wantFire && automatic) {
    if (!firing_) in.PressButton(fps::kButtonFire);
    firing_ = true;
    tapDown_ = false;
  } else if (wantFire) {
    if (tapDown_ || firing_) in.ReleaseButton(fps::kButtonFire);
    else in.PressButton(fps::kButtonFire);
    tapDown_ = !tapDown_ && !firing_;
    firing_ = false;
  } else if (firing_ || tapDown_) {
    in.ReleaseButton(fps::kButtonFire);
    firing_ = tapDown_ = false;
  }
}

void Autopilot::Reflect(ClassBuilder<Autopilot>& c) {
  c.Field("player", &Autopilot::player);
  c.Field("reactionTime", &Autopilot::reactionTime);
  c.Field("reactionJitter", &Autopilot::reactionJitter);
  c.Field("aimError", &Autopilot::aimError);
  c.Field("aimSettle", &Autopilot::aimSettle);
  c.Field("turnSpeed", &Autopilot::turnSpeed);
  c.Field("fireCone", &Autopilot::fireCone);
  c.Field("preferredRange", &Autopilot::preferredRange);
  c.Field("retreatHealth", &Autopilot::retreatHealth);
  c.Field("arriveDistance", &Autopilot::arriveDistance);
  c.Field("headTag", &Autopilot::headTag);
  c.Field("team", &Autopilot::team);
  c.State("target", &Autopilot::target);
  c.State("hasGoal", &Autopilot::hasGoal);
  c.State("goal", &Autopilot::goal);
  c.State("goalWidget", &Autopilot::goalWidget);
  c.State("kills", &Autopilot::kills);
  c.State("status", &Autopilot::status);
}

}  // namespace outpost
