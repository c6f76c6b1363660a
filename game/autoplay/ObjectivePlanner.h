#pragma once
// What a player does about a level's objectives, for the autoplay: it reads the devices a
// player sees (bomb sites and their planting controls, the detonation zone and its button,
// the door, the key, the waypoint arrow, the crates, the intro's skip button) and gives the
// autopilot generic goals: walk to a point and tap a widget, hold a finger on one, or stay.
// Enemies in sight still come first (the autopilot's own rule). It also counts what was done.
//
// Each frame, in this order of what matters:
//   - an intro playing: the player watches (the autopilot is off), or skips it after a second;
//   - rounds running low (40 % of the weapon's stock or less): the nearest crate (below 75 %, a
//     crate close by); a weapon with no round left is changed for the next one;
//   - a key lying in the level;
//   - the waypoint chain's current waypoint (one standing at a detonation zone not open yet
//     waits for the bomb);
//   - a bomb site: hold the planting button until the bomb is planted;
//   - the open detonation zone: press its button;
//   - a door that can be worked: stay in its zone until it opens;
//   - else no goal: the autopilot hunts the soldiers.
// A goal not reached in kGiveUpSeconds is left alone for as long. Walking to a goal without
// getting anywhere for kStuckSeconds (a barrel in the way: barrels are not cut out of the
// walkable mesh) it steps aside, back and to one side, then tries again; after kSidesteps
// such tries the goal is left alone.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace outpost {

class Autopilot;
class BombAdjuster;
class BombTriggerScript;
class DoorOpeningScript;
class Engine;
class Entity;
class KeyCollectionScript;
class LootScript;

struct ObjectiveCounts {
  int bombsPlanted = 0, doorsOpened = 0, keys = 0, crates = 0, waypoints = 0;
};

class ObjectivePlanner {
 public:
  static constexpr double kGiveUpSeconds = 60;    // game time on one goal before it is left alone
  static constexpr double kSkipAfterSeconds = 1;  // game time an intro is watched before a skip
  static constexpr float kLowRounds = 0.4f;       // share of a weapon's stock that sends it to any crate
  static constexpr float kTopUpRounds = 0.75f;    // ... and to a crate within kTopUpMetres
  static constexpr float kTopUpMetres = 12;
  static constexpr double kStuckSeconds = 2.5;    // game time walking less than kStuckMetres
  static constexpr float kStuckMetres = 0.5f;
  static constexpr double kSidestepSeconds = 1.5; // game time given to a step aside
  static constexpr int kSidesteps = 3;            // steps aside before a goal is left alone

  ObjectivePlanner(Engine& engine, bool skipIntros) : engine_(engine), skipIntros_(skipIntros) {}

  // One frame: reads the level and sets the autopilot's goal (null: none yet).
  void Step(Autopilot* pilot);
  // One frame of a level someone else plays (a replay): only what is counted.
  void Watch();

  ObjectiveCounts Counts() const;
  // "watched", "skipped", or nothing when no staged scene played.
  std::optional<std::string> Intro() const;
  // The rounds of the weapon in hand (magazine and reserve), and whether a gun in hand ever
  // had none left while soldiers were still to kill.
  int RoundsLeft() const;
  bool RanDry() const { return ranDry_; }

 private:
  void Gather();
  bool Intro(Autopilot* pilot);
  // The weapon in hand's rounds; with `act`, an empty gun is changed for another.
  void Rounds(bool act = true);
  void Aim(Autopilot& pilot);
  void Send(Autopilot& pilot, Entity* device, Vec3 point, const std::string& widget, int kind, bool urgent = false);
  void LeaveAlone(Autopilot& pilot, double now);
  // After Aim: a step aside when the walk to the goal has got nowhere.
  void Unstick(Autopilot& pilot, double now);

  Engine& engine_;
  bool skipIntros_;
  bool gathered_ = false;
  std::vector<Ref<BombAdjuster>> sites_;
  std::vector<Ref<BombTriggerScript>> zones_;
  std::vector<Ref<DoorOpeningScript>> doors_;
  std::vector<Ref<KeyCollectionScript>> keys_;
  std::vector<Ref<LootScript>> crates_;
  std::vector<Ref<BombAdjuster>> planting_;  // sites seen planting: gone once planted
  bool lowRounds_ = false;
  float roundsShare_ = 1;     // the weapon in hand's rounds, as a share of its full stock
  bool ranDry_ = false;
  double introSeen_ = -1;     // game time the intro's skip button was first seen
  bool pilotHeld_ = false;    // the autopilot is off for an intro
  Ref<Entity> goal_;          // the device the goal is about
  double goalSince_ = 0;
  std::vector<std::pair<Ref<Entity>, double>> leftAlone_;  // device, until when
  double nextSwitch_ = 0;     // the next weapon change may come then
  int switches_ = 0;          // weapon changes pressed: they alternate previous and next
  Vec3 walkFrom_{};           // where the walk to the goal was last seen getting somewhere
  double walkSince_ = -1;     // ... and when (-1: not walking)
  int sidesteps_ = 0;         // steps aside on the way to the present goal
  double sidestepUntil_ = -1; // game time a step aside ends
};

}  // namespace outpost
