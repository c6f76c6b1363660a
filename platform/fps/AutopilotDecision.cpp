#include "platform/fps/AutopilotDecision.h"

#include <algorithm>
#include <cmath>

namespace outpost::autopilot {

namespace {

// Seconds a hit taken counts as being under fire.
constexpr float kUnderFire = 1.2f;
// Seconds from a look for cover that found none to the next look.
constexpr double kNoCoverRetry = 0.1;
// Seconds under fire without a shot it would take before it stops trading and moves: to
// cover, or to where it gets a line.
constexpr double kNoLineSeconds = 1.5;

float WrapDelta(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// A draw `unit` in [0, 1] mapped to [lo, hi], as Random::Range maps its own.
float Between(float lo, float hi, float unit) { return lo + (hi - lo) * unit; }

Move Toward(Vec3 direction) {
  Move m;
  m.kind = Move::Kind::Toward;
  m.direction = direction;
  return m;
}

Move Along(Vec3 destination, bool lookAlong) {
  Move m;
  m.kind = Move::Kind::Path;
  m.destination = destination;
  m.lookAlong = lookAlong;
  return m;
}

// One frame's decision, step by step; each step reads what the ones before it worked out.
class Decider {
 public:
  Decider(const Senses& s, const Tuning& t, Mind& m, const Draw& draw)
      : s_(s), t_(t), m_(m), draw_(draw), h_(s.weapon.handling), now_(s.now), dt_(s.dt) {}

  Decision Run() {
    if (s_.dead) {
      d_.status = "dead";
      d_.releaseAll = true;
      return d_;
    }
    if (m_.reloadHeld > 0) {
      d_.releaseReload = true;
      m_.reloadHeld = 0;
    }
    FeelHits();
    FeelShots();
    ChooseTarget();
    Reload();
    Aim();
    if (!MoveAndCover()) {
      Decision ask;
      ask.lookForCover = true;
      return ask;
    }
    HoldWidget();
    if (wantSprint_ != m_.sprinting) {
      d_.sprint = wantSprint_ ? Button::Press : Button::Release;
      m_.sprinting = wantSprint_;
    }
    Trigger();
    return d_;
  }

 private:
  enum class CoverStep { Look, None, Taken };

  // Hits taken show as the pain flash and the health bar.
  void FeelHits() {
    float hp = s_.health;
    if (m_.lastHealth >= 0 && hp < m_.lastHealth) {
      if (now_ - m_.hurtAt > kUnderFire) m_.hurtCount = 0;
      ++m_.hurtCount;
      m_.hurtAt = now_;
    }
    m_.lastHealth = hp;
    underFire_ = now_ - m_.hurtAt <= kUnderFire;
    low_ = hp < t_.retreatHealth;
  }

  // The weapon's shots (the hand drifts with each) and its rounds.
  void FeelShots() {
    int shots = s_.weapon.shotsFired;
    if (shots < m_.shotsSeen || shots - m_.shotsSeen > 10) m_.shotsSeen = shots;  // another holder, or switched on late
    for (int i = m_.shotsSeen; i < shots && !h_.melee; ++i)
      m_.kick = m_.kick + Vec2{Between(-0.5f, 0.5f, draw_()) * t_.aimKick, t_.aimKick};
    if (shots != m_.shotsSeen) m_.lastShot = now_;
    m_.shotsSeen = shots;
    if (t_.kickSettle > 0) m_.kick = m_.kick * std::pow(1.0f / 3.0f, dt_ / t_.kickSettle);
    empty_ = s_.weapon.counted && s_.weapon.inMagazine <= 0;
  }

  // The target: kept while it can be seen, else the nearest one in sight.
  void ChooseTarget() {
    uint64_t current = s_.target;
    if (current && s_.targetDown) {
      d_.targetDown = true;
      current = 0;
    }
    for (const Sighting& seen : s_.seen)
      if (current && seen.id == current) {
        sight_ = &seen;
        break;
      }
    if (!sight_) {
      for (const Sighting& seen : s_.seen)
        if (!sight_ || seen.distance < sight_->distance) sight_ = &seen;
      if (sight_) {
        m_.seenFor = 0;
        m_.reaction = t_.reactionTime + Between(0.0f, t_.reactionJitter, draw_());
        float a = Between(0.0f, 2 * kPi, draw_());
        m_.errorDir = {std::cos(a), std::sin(a)};
      }
    }
    d_.target = sight_ ? static_cast<int>(sight_ - s_.seen.data()) : -1;
    // How the target moves, from where it was seen over the last frames.
    if (sight_) {
      Vec3 at = sight_->position;
      if (sight_->id == m_.velocityOf) {
        Vec3 v = Flat(at - m_.lastTargetPosition) / dt_;
        float k = std::min(1.0f, dt_ / 0.2f);
        m_.targetVelocity = m_.targetVelocity * (1 - k) + v * k;
      } else {
        m_.velocityOf = sight_->id;
        m_.targetVelocity = {};
      }
      m_.lastTargetPosition = at;
    } else {
      m_.velocityOf = 0;
      m_.targetVelocity = {};
    }
    if (!s_.seen.empty()) {
      m_.calmSince = now_;
      m_.lowSince = -1;
    }
  }

  // An empty magazine at once, a partly used one when nobody is in view.
  void Reload() {
    const WeaponSense& w = s_.weapon;
    bool calm = s_.seen.empty() && now_ - m_.calmSince >= 0.5;
    bool canReload = w.counted && w.held && w.reserve > 0 && w.inMagazine < w.magazine && !w.reloading &&
                     !w.equipping && !w.throwing;
    bool wantReload =
        canReload && (empty_ || (calm && (w.inMagazine < 0.75f * w.magazine || now_ - m_.calmSince >= 2)));
    if (wantReload) {
      d_.pressReload = true;
      m_.reloadHeld = 1;
    }
    outOfRounds_ = w.reloading || empty_ || wantReload;
    // Nothing left to load: it cannot fight with this weapon at all.
    dry_ = w.counted && w.held && w.inMagazine <= 0 && w.reserve <= 0 && !w.reloading;
  }

  // A visible head when the weapon lands there often enough, else the body; it fires when a
  // shot from where the crosshair sits would land often enough.
  void Aim() {
    if (sight_) {
      m_.seenFor += dt_;
      bool head = false;
      if (!h_.melee && sight_->headVisible) {
        float settled = HitChance(0, 0, kHeadRadius, kHeadRadius, Distance(s_.eye, sight_->head), h_);
        head = !sight_->bodyVisible || settled >= t_.headChance;
      }
      Vec3 aim = head ? sight_->head : sight_->body;
      dist_ = Distance(s_.eye, aim);
      // The aim error falls to a third every aimSettle seconds; the drift of the last shots adds to it.
      float err = t_.aimSettle > 0 ? t_.aimError * std::pow(1.0f / 3.0f, m_.seenFor / t_.aimSettle) : 0.0f;
      Vec2 want = AnglesTo(s_.eye, aim);
      d_.look = Steer(s_.view, want + m_.errorDir * err + m_.kick, t_.turnSpeed, dt_, m_);
      // What the player sees: how far the crosshair sits off the part it aims at.
      float offYaw = WrapDelta(want.x - m_.viewYaw), offPitch = want.y - m_.viewPitch;
      float halfW = head ? kHeadRadius : kBodyHalfWidth, halfH = head ? kHeadRadius : kBodyHalfHeight;
      float p = HitChance(offYaw, offPitch, halfW, halfH, dist_, h_);
      chance_ = h_.pellets > 1 ? 1 - std::pow(1 - p, static_cast<float>(h_.pellets)) : p;
      d_.aiming = true;
      d_.atHead = head;
      d_.aimPoint = aim;
      d_.hitChance = chance_;
    }
    strikeReach_ = h_.melee ? h_.reach + 0.3f : h_.reach;
    // A miss costs little with an automatic weapon: it fires on a lower chance.
    needed_ = h_.automatic ? 0.5f * t_.minHitChance : t_.minHitChance;
    const WeaponSense& w = s_.weapon;
    wantFire_ = sight_ && w.held && !w.thrown && m_.seenFor >= m_.reaction && chance_ >= needed_ &&
                dist_ <= strikeReach_ && !outOfRounds_ && !w.equipping;
    d_.wantFire = wantFire_;
    // Only a gun in hand counts: a blade charges, a throw is over in a moment.
    const bool gun = w.held && !w.thrown && !h_.melee;
    if (wantFire_ || !sight_ || !gun) m_.lineAt = now_;
    noLine_ = sight_ && gun && underFire_ && now_ - m_.lineAt > kNoLineSeconds;
  }

  // Where it goes; false when it needs a fresh look for cover first.
  bool MoveAndCover() {
    // Cover from the enemies in sight while out of rounds, at low health, or under heavy fire;
    // from one enemy alone when it has been hit for a while without a shot of its own (one
    // it cannot hit is not traded with in the open).
    size_t enemiesInSight = s_.seen.size();
    bool wantCover = enemiesInSight > 0 && !h_.melee &&
                     (outOfRounds_ || (noLine_ && s_.health < t_.coverHealth) ||
                      (enemiesInSight >= 2 &&
                       (low_ || (underFire_ && m_.hurtCount >= 3 && s_.health < t_.coverHealth))));
    if (wantCover) m_.coverUntil = std::max(m_.coverUntil, now_ + 0.8);
    covering_ = enemiesInSight > 0 && !h_.melee && (wantCover || now_ < m_.coverUntil);
    if (!covering_) m_.hasCover = false;
    if (sight_ && !(s_.hasGoal && s_.goalUrgent && !AtGoal())) return MoveInFight();
    if (s_.hasGoal)
      MoveToGoal();
    else
      MoveAlone();
    return true;
  }

  bool MoveInFight() {
    // It stops to shoot: still while a burst runs or the next shot is about to be ready.
    bool steady = wantFire_ && (m_.firing || (s_.weapon.held && now_ + 0.2 >= m_.lastShot + s_.weapon.fireInterval));
    Vec3 tpos = sight_->position;
    Vec3 feet = s_.feet;
    Vec3 toward = Flat(tpos - feet);
    float flatDist = Length(toward);
    toward = flatDist > 1e-3f ? toward / flatDist : Flat(s_.view.direction);
    Vec3 side = Cross(Vec3::Up(), toward);
    if (h_.melee && flatDist > t_.ambushRange && now_ < m_.waitUntil) {
      // Waiting in ambush: one seen farther off does not draw it out of hiding.
      CoverStep step = TakeCover();
      if (step == CoverStep::Look) return false;
      if (step == CoverStep::Taken) {
        d_.status = "lying in wait";
        return true;
      }
    }
    if (h_.melee) {
      Charge(tpos, toward, side, flatDist);
      return true;
    }
    if (covering_) {
      CoverStep step = TakeCover();
      if (step == CoverStep::Look) return false;
      if (step == CoverStep::Taken) {
        d_.status = dry_ ? "out of rounds" : outOfRounds_ ? "reloading in cover" : "taking cover";
        return true;
      }
    }
    if (dry_) {
      // Nothing to fight with and no cover near: away from the enemy, swerving.
      d_.move = Toward(side * (0.5f * Zig(0.5f, 1.0f)) - toward);
      d_.status = "breaking off";
      return true;
    }
    if (noLine_ && !sight_->bodyVisible && flatDist > 3) {
      // Only a head shows and it cannot hit it: closer, to where the body shows.
      d_.move = Along(tpos, false);
      Swerve(side * (0.5f * Zig(0.4f, 0.8f)));
      d_.status = "getting a line";
      return true;
    }
    if (flatDist > h_.fightRange + 1.5f) {
      d_.move = Along(tpos, false);
      if (underFire_) Swerve(side * (0.5f * Zig(0.4f, 0.8f)));
      d_.status = "closing in";
    } else if (h_.fightRange >= 8 && flatDist < 0.4f * h_.fightRange) {
      d_.move = Toward(side * (0.5f * Zig(0.5f, 1.0f)) - toward);
      d_.status = "backing off";
    } else if (underFire_ && !steady) {
      d_.move.kind = Move::Kind::Strafe;
      d_.move.direction = side;
      d_.move.sign = Zig(0.5f, 1.0f);
      d_.status = "strafing";
    } else {
      d_.status = "firing";
    }
    return true;
  }

  // Rush the target, heading for where it runs to (it walks slower than the player),
  // zig-zagging while it can still shoot from afar, and strike within reach.
  void Charge(Vec3 tpos, Vec3 toward, Vec3 side, float flatDist) {
    Vec3 feet = s_.feet;
    if (flatDist <= t_.ambushRange) m_.waitUntil = 0;
    wantSprint_ = flatDist > 6.0f;
    float speed = std::max(1.0f, wantSprint_ ? s_.view.sprintSpeed : s_.view.walkSpeed);
    Vec3 meet = tpos;
    for (int i = 0; i < 3; ++i) meet = tpos + m_.targetVelocity * std::min(2.0f, Length(Flat(meet - feet)) / speed);
    Vec3 dir = Flat(meet - feet);
    Move& m = d_.move;
    m.kind = Move::Kind::Charge;
    m.direction = Length(dir) > 1e-3f ? Normalized(dir) : toward;
    m.destination = tpos;
    if (flatDist > 8) {
      m.checkLine = true;
      m.lineFrom = feet + Vec3{0, 0.9f, 0};
      m.lineTo = meet + Vec3{0, 0.9f, 0};
    }
    if (flatDist > 10) Swerve(side * (0.35f * Zig(0.3f, 0.7f)));
    if (flatDist <= 0.9f) m = Move{};
    d_.status = flatDist > h_.fightRange + 0.7f ? "charging" : "striking";
  }

  bool AtGoal() const {
    Vec3 flat{s_.goal.x - s_.feet.x, 0, s_.goal.z - s_.feet.z};
    return Length(flat) <= t_.arriveDistance;
  }

  // Nobody in sight: to the goal, and there what the goal says.
  void MoveToGoal() {
    if (!AtGoal()) {
      // Under fire on an urgent errand the eyes stay on the enemy; the feet follow the path.
      d_.move = Along(s_.goal, !sight_);
      d_.status = sight_ ? "breaking off" : "walking";
      return;
    }
    switch (s_.goalKind) {
      case GoalKind::Press:
        d_.pressWidget = true;
        d_.goalDone = true;
        d_.status = "arrived";
        break;
      case GoalKind::Hold:
        d_.status = "arrived";  // HoldWidget says "holding" while the finger is on
        break;
      case GoalKind::Stay:
        d_.status = "waiting";
        break;
    }
  }

  // A finger goes on the goal's widget at the goal once it shows, and comes off when the
  // widget goes (the goal is then done) or the goal is taken back. Enemies in sight do not
  // lift it: the other hand fights.
  void HoldWidget() {
    const bool holdGoal = s_.hasGoal && s_.goalKind == GoalKind::Hold;
    if (s_.holding) {
      if (!holdGoal || !s_.goalWidgetShown) {
        d_.hold = Button::Release;
        d_.goalDone = holdGoal;
      } else if (!sight_) {
        d_.status = "holding";
      }
      return;
    }
    if (holdGoal && s_.goalWidgetShown && AtGoal()) {
      d_.hold = Button::Press;
      if (!sight_) d_.status = "holding";
    }
  }

  // Nobody in sight: reload, hide a while with low health, else walk to the nearest enemy,
  // looking where it goes.
  void MoveAlone() {
    bool anyEnemy = s_.enemies > 0;
    if (low_ && anyEnemy && m_.lowSince < 0) m_.lowSince = now_;
    // Hit by someone it cannot see: staying put is no hiding place.
    bool hide = low_ && s_.enemies >= 2 && now_ - m_.lowSince < t_.hideSeconds && !underFire_;
    // With a knife, after a charge it lies in wait for the next one to come close: a soldier
    // seen from afar backs away and shoots all the way.
    if (h_.melee && anyEnemy && m_.waitUntil <= 0) m_.waitUntil = now_ + t_.ambushSeconds;
    if (dry_ && anyEnemy) {
      d_.status = "out of rounds";  // it does not go looking for a fight it cannot have
    } else if (outOfRounds_ && anyEnemy) {
      d_.status = "reloading";
    } else if (h_.melee && anyEnemy && now_ < m_.waitUntil && !underFire_) {
      d_.status = "lying in wait";
    } else if (anyEnemy && !hide) {
      d_.move = Along(s_.nearestEnemy, true);
      d_.status = "hunting";
    } else {
      d_.status = anyEnemy ? "hiding" : "idle";
    }
  }

  // Goes to (or stays at) a spot the enemies in sight cannot see. Looks are spaced in time
  // whether the last one found a spot or not.
  CoverStep TakeCover() {
    if (now_ >= m_.coverCheck) {
      if (!s_.cover.looked) return CoverStep::Look;
      m_.hasCover = s_.cover.found;
      if (s_.cover.found) m_.cover = s_.cover.spot;
      // A spot found is checked again in 0.4 s; after a look that found none it looks again
      // sooner, as the fight around it moves.
      m_.coverCheck = now_ + (s_.cover.found ? 0.4 : kNoCoverRetry);
    }
    if (!m_.hasCover) return CoverStep::None;
    Vec3 to = Flat(m_.cover - s_.feet);
    d_.move = Length(to) > 0.3f ? Toward(Normalized(to)) : Move{};
    d_.inCover = true;
    return CoverStep::Taken;
  }

  void Swerve(Vec3 offset) {
    d_.move.swerve = true;
    d_.move.offset = offset;
  }

  // The side to strafe or zig-zag to (+1 / -1), changed at random intervals.
  float Zig(float minSeconds, float maxSeconds) {
    if (now_ >= m_.zigUntil) {
      m_.zigSign = -m_.zigSign;
      m_.zigUntil = now_ + Between(minSeconds, maxSeconds, draw_());
    }
    return m_.zigSign;
  }

  // The trigger. In the crosshair's automatic fire mode the tracker pulls it: only aim.
  void Trigger() {
    // A stop-firing request of the game lets go of the trigger under a held button.
    if ((m_.firing || m_.tapDown) && s_.triggerReleased && s_.playerFrame > m_.pressFrame) {
      d_.fire = Button::Release;
      m_.firing = m_.tapDown = false;
      m_.pauseUntil = now_ + 0.1;
      return;
    }
    int shots = s_.weapon.shotsFired;
    if (s_.autoFire) {
      if (m_.firing || m_.tapDown) d_.fire = Button::Release;
      m_.firing = m_.tapDown = false;
    } else if (h_.automatic && !h_.melee) {
      // Bursts: held while the crosshair stays on; beyond close range cut after three times
      // burstShots rounds, beyond the effective range after burstShots, so the aim can settle.
      int burst = shots - m_.burstStart;
      int limit = dist_ <= t_.closeRange ? 1 << 30
                                         : std::max(1, dist_ <= h_.effectiveRange ? 3 * t_.burstShots : t_.burstShots);
      if (m_.firing) {
        bool keep = sight_ && !outOfRounds_ && dist_ <= strikeReach_ && chance_ >= 0.6f * needed_ && burst < limit;
        if (!keep) {
          d_.fire = Button::Release;
          m_.firing = false;
          m_.pauseUntil = now_ + (burst >= limit ? t_.burstPause : 0.0f);
        }
      } else if (wantFire_ && now_ >= m_.pauseUntil) {
        Press();
        m_.firing = true;
        m_.burstStart = shots;
      }
    } else if (m_.firing || m_.tapDown) {
      // One pull per shot, when the weapon is ready for the next one.
      d_.fire = Button::Release;
      m_.firing = m_.tapDown = false;
    } else if (wantFire_ && s_.weapon.held && now_ + dt_ >= m_.lastShot + s_.weapon.fireInterval) {
      Press();
      m_.tapDown = true;
    }
  }

  void Press() {
    d_.fire = Button::Press;
    m_.pressFrame = s_.frame;
  }

  const Senses& s_;
  const Tuning& t_;
  Mind& m_;
  const Draw& draw_;
  const Handling& h_;
  const double now_;
  const float dt_;
  Decision d_;
  bool underFire_ = false, low_ = false, empty_ = false, outOfRounds_ = false, dry_ = false, noLine_ = false;
  const Sighting* sight_ = nullptr;
  float chance_ = 0, dist_ = 0, strikeReach_ = 0, needed_ = 0;
  bool wantFire_ = false, covering_ = false, wantSprint_ = false;
};

}  // namespace

Decision Decide(const Senses& senses, const Tuning& tuning, Mind& mind, const Draw& draw) {
  return Decider(senses, tuning, mind, draw).Run();
}

LookFeed Steer(const ViewSense& view, Vec2 want, float turnSpeed, float dt, Mind& mind) {
  float yawNow = view.yaw, pitchNow = view.pitch;
  // Look fed last frame that the player has not applied yet counts as done.
  if (view.lookPending) {
    yawNow += mind.pendingYaw;
    pitchNow += mind.pendingPitch;
  }
  float maxTurn = turnSpeed * dt;
  float dy = Clamp(WrapDelta(want.x - yawNow), -maxTurn, maxTurn);
  float dp = Clamp(Clamp(want.y, view.minPitch, view.maxPitch) - pitchNow, -maxTurn, maxTurn);
  LookFeed feed;
  mind.pendingYaw = mind.pendingPitch = 0;
  if (std::fabs(view.yawPerUnit) > 1e-6f && dy != 0) {
    feed.yaw = true;
    feed.x = dy / view.yawPerUnit;
    mind.pendingYaw = dy;
  }
  if (std::fabs(view.pitchPerUnit) > 1e-6f && dp != 0) {
    feed.pitch = true;
    feed.y = dp / view.pitchPerUnit;
    mind.pendingPitch = dp;
  }
  mind.viewYaw = yawNow + mind.pendingYaw;
  mind.viewPitch = pitchNow + mind.pendingPitch;
  return feed;
}

Vec2 AnglesTo(Vec3 from, Vec3 to) {
  Vec3 d = to - from;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return {std::atan2(d.x, d.z) * kRadToDeg, std::atan2(d.y, flat) * kRadToDeg};
}

}  // namespace outpost::autopilot
