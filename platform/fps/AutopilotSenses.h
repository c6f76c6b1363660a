#pragma once
// What the autopilot perceives in one frame, as a player would: its health falling, the
// weapon in hand and its rounds, the enemies in sight and which parts of them show, where
// the crosshair points, and the time. Sense() reads it from the scene; the decision
// (AutopilotDecision.h) reads only this record, so a test can fill one by hand.
//
// The other functions here are the questions the autopilot asks the scene on the way: a line
// of sight, room to the side, a spot out of sight of the enemies.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ai/SightService.h"
#include "platform/core/Codec.h"
#include "platform/core/Math.h"
#include "platform/fps/AutopilotHandling.h"

namespace outpost {

class TeamMember;

class Engine;
class Entity;

namespace autopilot {

// What it does at a point it was sent to (Autopilot::GoTo).
enum class GoalKind {
  Press,  // taps the goal's widget (if any) on arrival, then forgets the goal
  Hold,   // holds a finger on the goal's widget from arrival until the widget goes away
  Stay,   // stands there until the goal is taken back
};

}  // namespace autopilot

template <>
struct EnumNames<autopilot::GoalKind> {
  static constexpr const char* const kNames[] = {"press", "hold", "stay"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

namespace autopilot {

// An enemy in sight and the parts of it that can be seen.
struct Sighting {
  uint64_t id = 0;             // its object's id: the decision follows a target by it
  Entity* object = nullptr;    // its object, for the questions to the scene (null in a test)
  Vec3 position{};             // where its object stands
  Vec3 head{}, body{};
  bool headVisible = false, bodyVisible = false;
  float distance = 0;          // metres from the eye to the body (or head)
};

// The weapon in hand, its shots and its rounds.
struct WeaponSense {
  bool held = false;           // something is in hand
  bool thrown = false;         // a throwing weapon: not fired with the trigger
  Handling handling;
  float fireInterval = 0;      // seconds between shots
  int magazine = 0;            // rounds a full magazine holds
  bool counted = false;        // a gun with a magazine: the rounds below are its own
  int inMagazine = 0, reserve = 0;
  bool reloading = false, equipping = false, throwing = false;
  int shotsFired = 0;          // the holder's shot count
};

// Where the player looks and how the look axis turns it.
struct ViewSense {
  float yaw = 0, pitch = 0;                // degrees, as the player has applied them
  float minPitch = -80, maxPitch = 80;     // degrees
  float yawPerUnit = 0, pitchPerUnit = 0;  // degrees a unit of the look axes turns
  // The player has not moved yet this frame, so the look fed last frame is still to come.
  bool lookPending = false;
  Vec3 direction{0, 0, 1};                 // unit view direction
  float walkSpeed = 5, sprintSpeed = 7;    // m/s
};

// A spot out of sight of the enemies in view. Looking for one is costly, so it is looked for
// only when the decision asks (Decision::lookForCover).
struct CoverSense {
  bool looked = false;         // it was looked for this frame
  bool found = false;
  Vec3 spot{};
};

struct Senses {
  double now = 0;              // game time, seconds
  float dt = 0;                // seconds since the last frame
  uint64_t frame = 0;
  bool dead = false;
  float health = 100;
  Vec3 eye{}, feet{};
  ViewSense view;
  WeaponSense weapon;
  std::vector<Sighting> seen;  // the enemies in sight
  uint64_t target = 0;         // id of the target it fights (0: none)
  bool targetDown = false;     // that target cannot be fought any more (it fell)
  // The nearest enemy, wherever it is, and how many are left.
  int enemies = 0;
  Vec3 nearestEnemy{};
  // Its orders: a point it was sent to (Autopilot::GoTo), what to do there, whether the
  // widget to press or hold there is shown, and whether its finger holds that widget now.
  bool hasGoal = false;
  Vec3 goal{};
  GoalKind goalKind = GoalKind::Press;
  bool goalUrgent = false;      // it goes there even with enemies in sight, fighting on the way
  bool goalWidgetShown = false;
  bool holding = false;
  // The trigger: the crosshair's automatic fire pulls it itself; the game can let go of it.
  bool autoFire = false;
  bool triggerReleased = false;  // the player's controls let go of a held trigger
  uint64_t playerFrame = 0;      // the frame the player last moved
  CoverSense cover;
};

// How it looks at the scene: its side, the tags of the parts it aims at, the range it fights at.
struct Eyes {
  int team = 0;
  std::string headTag, bodyTag;
  float preferredRange = 12;
};

// The handling worked out for the weapon last held, kept until another is drawn.
struct HandlingMemo {
  std::string weapon;
  Handling handling;
};

// Lists the senses fill every frame, kept by the bot so that their memory is reused.
struct SenseBuffers {
  std::vector<TeamMember*> fighters;
  std::vector<float> distances;
  std::vector<SightService::Body> bodies;
  std::vector<const Sighting*> threats;
  // The autopilot's own lines of sight, kept and budgeted apart from the soldiers' shared ones:
  // a player's looking must not change what the soldiers see (nor when), so that a level
  // played by the autopilot replays from its input alone.
  SightService sight;
};

// Everything but the orders and the cover, for the player `self` fighting `target` (null:
// none), into `out` (whose lists keep their memory).
void Sense(Engine& engine, Entity& self, Entity* target, const Eyes& eyes, HandlingMemo& memo, SenseBuffers& buffers,
           Senses& out);

// True when nothing of the level stands between `from` and `to` (moving bodies are passed
// over, and so are the colliders of `self` and `targetRoot`).
bool ClearLine(Engine& engine, Entity& self, Vec3 from, Vec3 to, Entity& targetRoot);
// True when the player's body can step 1.2 m along `side` from `feet`.
bool SideFree(Engine& engine, Entity& self, Vec3 feet, Vec3 side);
// The nearest spot within 6.5 m, reachable in a straight line, that none of the nearest six
// enemies in `senses.seen` can see.
CoverSense LookForCover(Engine& engine, Entity& self, const Senses& senses, SenseBuffers& buffers);

}  // namespace autopilot
}  // namespace outpost
