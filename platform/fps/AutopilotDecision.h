#pragma once
// What the autopilot does in one frame, worked out from what it perceives (Senses) and what
// it remembers (Mind) alone: no engine, no scene. Autopilot senses, decides and then acts on
// the Decision through the Input service; a test can fill a Senses record by hand and read
// the Decision.
//
// Random draws come from `draw`, uniform in [0, 1] and taken in order as the decision needs
// them (the engine's seeded source in the game, a list in a test).
//
// Two questions to the scene are left to the acting side, since their answer only bends the
// way it moves: whether the straight line of a charge is clear, and whether there is room to
// strafe (it turns back at walls). A spot in cover decides more (without one it fights on),
// and looking for one is costly: the decision asks for it (lookForCover) only when it wants
// cover and the spot it knows is stale; the caller looks, then decides again from the same
// memory with the same draws.
#include <cstdint>
#include <functional>

#include "platform/core/Math.h"
#include "platform/fps/AutopilotSenses.h"

namespace outpost::autopilot {

using Draw = std::function<float()>;

// How it plays; Autopilot's fields of the same names say what each is.
struct Tuning {
  float reactionTime = 0.3f, reactionJitter = 0.15f;
  float aimError = 2.5f, aimSettle = 0.3f, turnSpeed = 240;
  float minHitChance = 0.4f, headChance = 0.5f;
  int burstShots = 4;
  float burstPause = 0.25f, closeRange = 6;
  float aimKick = 0.25f, kickSettle = 0.2f;
  float retreatHealth = 30, coverHealth = 70, hideSeconds = 4;
  float ambushRange = 5, ambushSeconds = 8;
  float arriveDistance = 1;
};

// What it remembers from frame to frame. Times are game seconds.
struct Mind {
  // The look.
  float pendingYaw = 0, pendingPitch = 0;  // degrees of look fed last frame
  float viewYaw = 0, viewPitch = 0;        // the view after the look fed this frame, degrees
  // Hits taken.
  float lastHealth = -1;
  double hurtAt = -1e9;                    // the last hit taken
  int hurtCount = 0;                       // hits taken in the last second or so
  // Its shots and its aim on the target.
  int shotsSeen = 0;                       // the holder's shot count last frame
  double lastShot = -1e9;
  Vec2 kick{};                             // degrees the aim drifted with the last shots (yaw, pitch)
  float seenFor = 0;                       // seconds the current target has been tracked
  float reaction = 0;                      // seconds to wait before firing at it
  Vec2 errorDir{};                         // unit direction of the aim error
  // How the target moves.
  uint64_t velocityOf = 0;                 // id of the target whose movement is measured
  Vec3 lastTargetPosition{};
  Vec3 targetVelocity{};                   // metres per second, smoothed
  // Calm, hiding, cover, ambush.
  double calmSince = 0;                    // since then no enemy has been in sight
  double lowSince = -1;                    // it started hiding with low health (-1: not hiding)
  bool hasCover = false;
  Vec3 cover{};
  double coverCheck = 0;                   // the next look for cover
  double coverUntil = 0;                   // it stays in cover at least until then
  double lineAt = 0;                       // the last moment it had a shot it would take (or nobody in sight)
  double waitUntil = 0;                    // melee: it lies in wait until then (0: not since its last charge)
  double zigUntil = 0;
  float zigSign = 1;                       // the side it strafes or zig-zags to
  // Buttons it holds.
  bool firing = false, tapDown = false, sprinting = false;
  float reloadHeld = 0;
  uint64_t pressFrame = 0;                 // the frame the fire button was last pressed
  int burstStart = 0;                      // the holder's shot count when the burst began
  double pauseUntil = 0;                   // no new burst starts before then
};

enum class Button { Leave, Press, Release };

// Look axis units to feed this frame.
struct LookFeed {
  bool yaw = false, pitch = false;
  float x = 0, y = 0;
};

struct Move {
  enum class Kind {
    Stand,
    Toward,  // along `direction`
    Path,    // along the navigation path to `destination`
    Charge,  // along `direction` straight at the target, or the path to `destination` when the line is blocked
    Strafe,  // along `direction` × `sign`, the other way when a wall is there (Mind::zigSign follows)
  };
  Kind kind = Kind::Stand;
  Vec3 direction{};         // flat, world
  float sign = 1;
  Vec3 destination{};
  bool swerve = false;      // Path, Charge: `offset` is added to the way (zig-zag, dodging)
  Vec3 offset{};
  bool lookAlong = false;   // Path: look towards the path's next corner
  bool checkLine = false;   // Charge: go straight only when the line from `lineFrom` to `lineTo` is clear
  Vec3 lineFrom{}, lineTo{};
};

struct Decision {
  bool lookForCover = false;  // look for cover (Senses::cover) and decide again; nothing else here holds
  bool releaseAll = false;    // dead: let go of everything
  bool targetDown = false;    // the target it fought fell: one more kill
  int target = -1;            // the target it fights, an index in Senses::seen (-1: none)
  // The aim.
  bool aiming = false;
  bool atHead = false;
  Vec3 aimPoint{};
  float hitChance = 0;        // of a shot from where the crosshair sits now
  bool wantFire = false;
  LookFeed look;
  // Rounds, moving, cover, buttons.
  bool releaseReload = false, pressReload = false;
  bool inCover = false;       // it goes to (or stays at) its cover spot
  Move move;
  bool pressWidget = false;   // at the goal: press its widget
  Button hold = Button::Leave;  // put the finger on the goal's widget, or lift it
  bool goalDone = false;      // forget the goal
  Button sprint = Button::Leave;
  Button fire = Button::Leave;
  const char* status = "";    // for `get autopilot`
};

Decision Decide(const Senses& senses, const Tuning& tuning, Mind& mind, const Draw& draw);

// Turns towards the view angles `want` (yaw, pitch, degrees) at `turnSpeed` °/s at most;
// the look to feed, remembered as the pending look and the view after it.
LookFeed Steer(const ViewSense& view, Vec2 want, float turnSpeed, float dt, Mind& mind);

// Yaw and pitch (degrees) of the direction from `from` to `to`.
Vec2 AnglesTo(Vec3 from, Vec3 to);

}  // namespace outpost::autopilot
