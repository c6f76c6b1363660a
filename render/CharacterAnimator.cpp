/*
 * Turns game state into drawable figures, keeping a small memory per entity id. PoseFigure first
 * advances that memory, at most once per engine frame, then builds the pose from it on every call.
 * The pose is layered in order: gait, trunk or arms, flinch, dance, death. Only then are the bones
 * solved and the arms bent to reach the gun. Sweep drops the memory of entities that were not
 * posed since its last call.
 */
#include "render/CharacterAnimator.h"

#include <cmath>
#include <string>

#include "platform/ai/SoldierGun.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/ai/SoldierRagdoll.h"
#include "platform/ai/TeamMember.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/fps/ShotTrace.h"
#include "render/ObjectShapes.h"

namespace outpost::render {

namespace {

float Smooth01(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Times of -1e9 mean "never" and give a huge age, so every window test on them fails. Starting
// times of -1 are ordinary: at game time 0 or later they are at least a second old, longer than
// the gait and act blends.
float Since(double now, double then) { return then < -1e8 ? 1e9f : static_cast<float>(now - then); }

// Shooting, dying, dancing and the other kinds all stand; what sets them apart is layered on
// later.
Gait GaitOf(PoseKind k) {
  return k == PoseKind::Run ? Gait::Run : k == PoseKind::Walk ? Gait::Walk : Gait::Stand;
}

// The gun in a figure's hands: an active child that looks like one (its "Rifle"), not yet
// dropped.
const Entity* HeldGun(const Entity& e) {
  for (const auto& c : e.Children())
    if (c->ActiveSelf() && LookOf(*c) == ObjectLook::Gun) return c.get();
  return nullptr;
}

WeaponModelId SoldierGunModel(CharacterKind kind) {
  switch (kind) {
    case CharacterKind::Boss: return WeaponModelId::M249;
    case CharacterKind::Companion: return WeaponModelId::Famas;
    default: return WeaponModelId::Ak47;
  }
}

}  // namespace

CharacterKind CharacterKindOf(const Entity& e, FigureKind figure) {
  switch (figure) {
    case FigureKind::Boss: return CharacterKind::Boss;
    case FigureKind::Ally: return CharacterKind::Companion;
    case FigureKind::Civilian: return CharacterKind::Civilian;
    case FigureKind::Hen:
    case FigureKind::Animal: return CharacterKind::Hen;
    default: break;
  }
  // Figures not settled by the switch are told apart by team; one without a TeamMember counts as
  // an enemy.
  if (const TeamMember* team = e.GetComponent<TeamMember>(); team && team->team == 0) return CharacterKind::Companion;
  return CharacterKind::Enemy;
}

void CharacterAnimator::PoseFigure(Engine& engine, const Entity& e, FigureKind figure, PosedFigure& out) {
  Memory& m = memory_[e.Id()];
  // Stamped on every call, even for a frame already seen, or Sweep would forget an entity that is
  // still drawn.
  m.mark = mark_;
  const double now = engine.GetTime().time;
  const uint64_t frame = engine.GetTime().frameCount;
  const Animator* animator = e.GetComponent<Animator>();
  const SoldierGun* gun = e.GetComponent<SoldierGun>();
  if (!gun) gun = e.GetComponentInChildren<SoldierGun>(true);
  const SoldierHealth* health = e.GetComponent<SoldierHealth>();
  const SoldierRagdoll* ragdoll = e.GetComponent<SoldierRagdoll>();

  out.kind = CharacterKindOf(e, figure);
  out.position = e.Position();
  out.rotation = e.Rotation();
  Vec3 scale = e.LossyScale();
  // Height alone sets the uniform scale; zero, negative or non-finite values fall back to 1.
  out.scale = std::isfinite(scale.y) && scale.y > 0 ? scale.y : 1.0f;

  PoseKind kind = animator ? PoseFromStateName(animator->CurrentState()) : PoseKind::Idle;
  // Health can report death before the Animator changes state, so it overrides the state unless
  // the ragdoll has already taken over.
  if (health && health->IsDead() && kind != PoseKind::Ragdoll) kind = PoseKind::Die;
  float stateTime = animator ? animator->StateTime() : static_cast<float>(now);
  float speed = animator && std::isfinite(animator->speed) ? animator->speed : 1.0f;

  // Memory moves on once an engine frame (screenshots draw a frame more than once).
  if (m.frame != frame) {
    const bool fresh = m.frame == ~0ull;
    float dt = fresh ? 0.0f : static_cast<float>(now - m.time);
    // Written as a negated test so that NaN is caught as well. After a gap of more than a second
    // the stride stays where it was instead of jumping.
    if (!(dt >= 0) || dt > 1) dt = 0;
    m.frame = frame;
    m.time = now;
    if (fresh) {
      // Seen for the first time: as it is now, without a blend from the defaults.
      m.kind = m.previousKind = kind;
      m.gait = m.previousGait = GaitOf(kind);
    }
    if (kind != m.kind) {
      m.previousKind = m.kind;
      m.kind = kind;
      m.kindSince = now;
    }
    Gait gait = GaitOf(kind);
    // Tracked apart from the kind, so going from idle to shooting, both standing, starts no leg
    // blend.
    if (gait != m.gait) {
      m.previousGait = m.gait;
      m.gait = gait;
      m.gaitSince = now;
    }
    // One stride for walking and running: a walk's stride takes 1 s, a run's 0.7 s (or the
    // state's own length), both sped up with the Animator.
    float length = animator ? animator->CurrentStateLength() : 0.0f;
    float cycle = gait == Gait::Run ? 0.7f : 1.0f;
    // Very short or very long state lengths are not believable strides, so the defaults stay.
    if ((gait == Gait::Walk || gait == Gait::Run) && length > 0.2f && length < 3) cycle = length;
    // The phase is a fraction of a stride: running at speed 1 with the 0.7 s cycle, a 0.07 s frame
    // adds 0.1. It carries over between walk and run, so the feet keep their place in the step.
    m.phase = std::fmod(m.phase + dt * speed / cycle, 1.0f);
    // Shots: the trace says when; the count says when a magazine change is due.
    if (gun) {
      // -1 means the count was never read. The first reading becomes the baseline, so shots fired
      // before the figure was seen trigger neither a recoil nor a reload.
      if (m.shots < 0) m.shots = m.shotsAtReload = gun->shotsFired;
      if (gun->shotsFired != m.shots) {
        m.shots = gun->shotsFired;
        m.lastShot = now;
      }
      bool paused = Since(now, m.lastShot) > 0.15f;
      // A change needs a pause in firing, enough shots and no change under way. With a baseline of
      // 30, a count of 42 allows it, and 42 becomes the new baseline.
      if (paused && m.shots - m.shotsAtReload >= kShotsPerMagazine && Since(now, m.reloadStart) > kReloadSeconds) {
        m.reloadStart = now;
        m.shotsAtReload = m.shots;
      }
    }
    if (const ShotTrace* trace = engine.Find<ShotTrace>())
      for (size_t i = trace->Size(); i-- > 0;)
        if (trace->At(i).shooterId == e.Id()) {
          // Only a later time is taken, so an older trace entry cannot pull back a shot noticed
          // through the count.
          if (trace->At(i).time > m.lastShot) m.lastShot = trace->At(i).time;
          break;
        }
    if (health) {
      // A negative remembered value means no reading yet, so a first sighting never flinches. The
      // margin keeps rounding noise from passing for a hit.
      if (m.health >= 0 && health->health < m.health - 1e-4f) {
        m.hitAt = now;
        // The parity of id and frame picks the side, which varies between hits without a random
        // generator.
        m.hitSide = (e.Id() + frame) % 2 ? 1.0f : -1.0f;
      }
      m.health = health->health;
    }
    bool dead = kind == PoseKind::Die || kind == PoseKind::Ragdoll;
    // Set once per death, so passing from Die to Ragdoll does not restart the fall; a living state
    // clears it below.
    if (dead && m.deathAt < 0) m.deathAt = now;
    if (!dead) m.deathAt = -1;
    // Recorded only while the soldier lives and the ragdoll is idle, because later the part moves
    // away from its resting place.
    if (ragdoll && !ragdoll->IsActive() && !dead)
      for (const auto& part : ragdoll->parts)
        if (const Entity* p = part.get(); p && p->Name() == "Body") m.bodyRest = p->LocalPosition();
    // What the hands do.
    GunAct act = GunAct::LowReady;
    // A reload outranks firing, and firing outranks aiming. Fire is held for 0.35 s after a shot
    // so the gun stays up between the shots of a burst.
    bool reloading = Since(now, m.reloadStart) < kReloadSeconds;
    if (reloading)
      act = GunAct::Reload;
    else if (kind == PoseKind::Shoot || Since(now, m.lastShot) < 0.35f)
      act = GunAct::Fire;
    else if (gun && gun->Target())
      act = GunAct::Aim;
    if (fresh) m.act = m.previousAct = act;
    if (act != m.act) {
      m.previousAct = m.act;
      // The blend starts from the hold last drawn, not the last act's target, so a change in the
      // middle of a blend does not jump.
      m.previousHold = m.shown;
      m.act = act;
      m.actSince = now;
    }
  }

  if (out.kind == CharacterKind::Hen) {
    // The id shifts each hen's clock by 0 to 6 s so that they do not peck in step.
    out.henTime = static_cast<float>(now) + static_cast<float>(e.Id() % 7);
    out.henWalking = kind == PoseKind::Walk || kind == PoseKind::Run;
    out.deadProgress = kind == PoseKind::Die || kind == PoseKind::Ragdoll ? 1.0f : 0.0f;
    // Hens leave before the rig is solved, so the bones and gun fields of `out` stay as the caller
    // passed them.
    return;
  }

  // The body: legs and trunk from the gait, blended from the last gait.
  float gaitBlend = Smooth01(Since(now, m.gaitSince) / 0.25f);
  Pose pose = Blend(GaitPose(m.previousGait, m.phase, stateTime), GaitPose(m.gait, m.phase, stateTime), gaitBlend);

  const Entity* gunObject = HeldGun(e);
  bool dead = m.kind == PoseKind::Die || m.kind == PoseKind::Ragdoll;
  bool dancing = m.kind == PoseKind::Dance;
  out.armed = gunObject != nullptr && !dead && !dancing && out.kind != CharacterKind::Civilian;
  out.gunObject = gunObject;
  // The model follows the character kind, not the object found in the hands.
  out.gun = SoldierGunModel(out.kind);
  const WeaponModel& model = WeaponModelOf(out.gun);

  float actBlend = Smooth01(Since(now, m.actSince) / kBlendSeconds);
  if (out.armed) {
    TrunkForGun(pose, m.act, 1.0f);
  } else {
    SwingArms(pose, m.gait, m.phase);
  }
  // The flinch multiplies onto the chest and head, so it must follow the gun's trunk turn to add
  // to it.
  AddHitFlinch(pose, Since(now, m.hitAt), m.hitSide);
  if (dancing) pose = Blend(pose, DancePose(stateTime), Smooth01(Since(now, m.kindSince) / 0.3f));

  // Death: the fall, and once the ragdoll's body has gone over, the body carries a limp
  // figure.
  float ragdollWeight = 0;
  Vec3 ragPosition = out.position;
  Quat ragRotation = out.rotation;
  if (dead) {
    float progress = m.kind == PoseKind::Ragdoll ? 1.0f
                     : animator && animator->CurrentStateLength() > 0 ? Clamp01(animator->NormalizedTime())
                                                                     : Clamp01(Since(now, m.deathAt) / 1.2f);
    out.deadProgress = progress;
    Pose fall = DeathPose(progress);
    pose = Blend(pose, fall, Smooth01(Since(now, m.deathAt) / 0.12f));
    if (ragdoll && ragdoll->IsActive())
      for (const auto& part : ragdoll->parts) {
        const Entity* body = part.get();
        if (!body || body->Name() != "Body") continue;
        Vec3 up = body->Rotation() * Vec3::Up();
        // Clamped because rounding can push the component just past 1, where acos returns NaN.
        float tilt = std::acos(Clamp(up.y, -1.0f, 1.0f)) * kRadToDeg;
        // Weight rises as the body tilts from 20 to 55 degrees and as time since death runs from
        // 0.1 to 0.4 s. At 37.5 degrees and 0.25 s each factor is 0.5, giving 0.25.
        ragdollWeight = Smooth01((tilt - 20) / 35) * Smooth01((Since(now, m.deathAt) - 0.1f) / 0.3f);
        ragRotation = body->Rotation();
        // Works back from the body part to the figure's origin at the feet, by taking off the
        // part's resting offset, scaled and turned with the body.
        ragPosition = body->Position() - ragRotation * (m.bodyRest * out.scale);
        break;
      }
    if (ragdollWeight > 0) {
      // The limp pose is in the body's frame; the fall's own turn is the body's now.
      Pose limp = LimpPose();
      pose = Blend(pose, limp, ragdollWeight);
      pose.rootTurn = Slerp(pose.rootTurn, Quat{}, ragdollWeight);
      pose.rootOffset = Lerp(pose.rootOffset, Vec3{}, ragdollWeight);
      out.position = Lerp(out.position, ragPosition, ragdollWeight);
      out.rotation = Normalized(Slerp(out.rotation, ragRotation, ragdollWeight));
    }
  }

  Rig rig = Rig::Person(LookOf(out.kind).scale);
  // Every change to the pose must come before this; ReachGun below edits the solved bones
  // directly.
  Solve(rig, pose, out.bones);

  if (out.armed) {
    float reload = Since(now, m.reloadStart) / kReloadSeconds;
    m.hold = HoldGun(model, m.act, Since(now, m.lastShot), reload);
    // A negative time means the act has not changed since first sight, so there is no earlier hold
    // to blend from.
    GunHold hold = m.actSince < 0 ? m.hold : BlendHold(m.previousHold, m.hold, actBlend);
    m.shown = hold;
    // The gun rides with the chest as the body bobs and leans.
    Vec3 chestRest = rig.offset[BoneIndex(Bone::Hips)] + rig.offset[BoneIndex(Bone::Spine)] + rig.offset[BoneIndex(Bone::Chest)];
    // The same shift goes to the grip and the left hand, so both hands keep their places on the
    // gun.
    Vec3 sway = out.bones[BoneIndex(Bone::Chest)].position - chestRest;
    out.grip = hold.grip + sway;
    out.gunTurn = hold.turn;
    out.magazineInHand = hold.magazineInHand;
    ReachGun(rig, out.bones, out.grip, out.gunTurn, hold.leftHand + sway);
  }
}

void CharacterAnimator::Sweep() {
  // Entries posed this round carry the current mark. Raising it afterwards makes them stale until
  // they are posed again, so two calls in a row empty the memory.
  std::erase_if(memory_, [&](const auto& kv) { return kv.second.mark != mark_; });
  ++mark_;
}

}  // namespace outpost::render
