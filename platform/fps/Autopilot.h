#pragma once
// A bot that plays the player's side. It only feeds the Input service, as the touch controls
// do (move and look axes, fire, reload), and reads what a player could see: the enemies in
// view, the crosshair on them, its health falling, the weapon in hand and its ammunition.
//
// It fights as a human would with the weapon in hand:
//   - it turns onto the nearest hostile in sight at a human turning speed with an aim error
//     that settles while it tracks, and opens fire after a reaction time;
//   - it pulls the trigger when the crosshair sits on the target well enough for the
//     weapon's spread at that distance (an estimated hit chance), so a wide weapon fires at
//     the body and only an accurate one goes for a visible head;
//   - automatic weapons fire in bursts beyond close range: the hand drifts a little with
//     every shot, the burst ends when the crosshair slips off or after a number of rounds
//     that falls with distance (`burstShots` beyond the weapon's effective range), and the
//     pause lets the aim settle before the next one;
//   - it fights at the weapon's effective range: closes in with wide-spread guns, holds back
//     with accurate ones (up to `preferredRange`), and with a melee weapon rushes and strikes
//     within reach (heading for where the target runs, zig-zagging from afar, aiming at the
//     body); after each charge it lies in wait, hidden, for the next one to come close;
//   - under fire it strafes; it takes cover from the enemies in sight while it reloads, when
//     its health is low, or when several shoot at it, and from a single one that keeps hitting
//     it while it has no shot (or it moves in to where the body shows); it reloads an empty
//     magazine at once and a partly empty one when no enemy is in view; with no round left
//     at all it neither fights nor hunts, but hides or backs away;
//   - in the crosshair's automatic fire mode (CrosshairTracker::autoFire, set by the game)
//     the tracker pulls the trigger, so it only aims.
// With nobody in sight it walks along the navigation mesh to the nearest enemy.
//
// It can also be sent to a point (GoTo) and there tap a widget, hold a finger on one until
// it goes away, or stand until the goal is taken back; enemies in view still come first
// (a held finger stays on). Every random draw comes from the engine's seeded source.
//
// Each frame it senses (autopilot::Sense, AutopilotSenses.h), decides from that and its memory
// alone (autopilot::Decide, AutopilotDecision.h), and acts on the decision here: the buttons and
// axes, following the navigation path, pressing the widget.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/fps/AutopilotDecision.h"

namespace outpost {

class FpsPlayer;

class Autopilot : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  Ref<Entity> player;              // the player it plays; empty = its own object
  float reactionTime = 0.3f;       // seconds from seeing a target to the first shot
  float reactionJitter = 0.15f;    // seconds added at random to each reaction
  float aimError = 2.5f;           // degrees of aim error when a target is first seen
  float aimSettle = 0.3f;          // seconds for the aim error to fall to a third
  float turnSpeed = 240;           // degrees per second at most
  float minHitChance = 0.4f;       // fires when a shot would land with at least this chance (half for automatic weapons)
  float headChance = 0.5f;         // aims at a visible head when a settled shot lands on it this often
  int burstShots = 4;              // rounds in a burst of automatic fire beyond the effective range
  float burstPause = 0.25f;        // seconds between bursts
  float closeRange = 6;            // metres: within this automatic weapons fire without pause
  float aimKick = 0.25f;           // degrees the aim drifts with each shot
  float kickSettle = 0.2f;         // seconds for that drift to fall to a third
  float preferredRange = 12;       // metres: the farthest it fights from (accurate weapons hold there)
  float retreatHealth = 30;        // below this health it backs off into cover
  float coverHealth = 70;          // below this, fire from two or more enemies sends it to cover
  float hideSeconds = 4;           // seconds it hides with low health before it hunts again
  float ambushRange = 5;           // melee: metres within which it charges a soldier at once
  float ambushSeconds = 8;         // melee: seconds it lies in wait after a charge
  float arriveDistance = 1;        // metres: a GoTo point is reached
  std::string headTag = "Head";    // tag of the head hit zone of a target
  std::string bodyTag = "HitBox";  // tag of the body hit zone of a target
  int team = 0;                    // its side; members of other teams are enemies

  // State.
  Ref<Entity> target;              // the enemy it fights (its team object)
  bool hasGoal = false;
  Vec3 goal{};
  std::string goalWidget;          // path of the widget to press or hold at the goal ("" = none)
  autopilot::GoalKind goalKind = autopilot::GoalKind::Press;
  bool goalUrgent = false;         // walked to even with enemies in sight
  bool holding = false;            // its finger holds the goal's widget
  int kills = 0;                   // targets that went down while it fought them
  std::string status;              // what it does now, for `get autopilot`

  // Walks to `point` and presses the widget at `widgetPath` there (empty: nothing to press).
  void GoTo(Vec3 point, const std::string& widgetPath);
  // The same with what it does there: Press as above, Hold a finger on the widget until it
  // goes away, or Stay until the goal is cleared. A new goal lifts a finger still down. An
  // urgent goal is walked to even with enemies in sight (it aims and fires at them on the way).
  void GoTo(Vec3 point, const std::string& widgetPath, autopilot::GoalKind kind, bool urgent = false);
  void ClearGoal();

  static void Reflect(ClassBuilder<Autopilot>& c);

 private:
  Entity* PlayerObject() const;
  autopilot::Tuning TuningNow() const;
  void Act(const autopilot::Senses& senses, const autopilot::Decision& d, Entity& self);
  // `fought`: the target, whose own body does not block the line of a charge.
  void Walk(const autopilot::Senses& senses, const autopilot::Move& move, Entity& self, Entity* fought);
  void Feed(const autopilot::LookFeed& look);
  Vec3 PathDirection(Vec3 from, Vec3 to);
  void MoveAlong(const autopilot::ViewSense& view, Vec3 worldDirection);
  void Stand();
  void PressWidget();
  // The goal's widget: the object at goalWidget, looked up once per goal (null: none or gone).
  Entity* GoalWidget();
  void HoldWidget(bool down);
  void ReleaseAll();

  autopilot::Mind mind_;
  autopilot::HandlingMemo handling_;
  std::vector<float> draws_;  // this frame's random draws, for a second decision
  autopilot::Senses senses_;        // this frame's senses (their lists keep their memory)
  autopilot::SenseBuffers buffers_;  // lists the senses fill every frame
  Ref<Entity> goalWidget_;     // goalWidget, once looked up
  bool widgetLooked_ = false;
  Vec2 holdAt_{};              // where the holding finger is down, reference px
  std::vector<Vec3> path_;    // corners to the current walk destination
  Vec3 pathGoal_{};
  float repathIn_ = 0;
};

}  // namespace outpost
