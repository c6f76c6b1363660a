#pragma once
// A bot that plays the player's side. It only feeds the Input service, as the touch controls
// do (move and look axes, fire, reload), and reads what a player could see: the enemies in
// view, its health, its ammunition. It picks the nearest hostile it can see (else walks to
// the nearest one along the navigation mesh), turns onto it at a human turning speed, opens
// fire after a reaction time with an aim error that settles while it tracks, prefers the
// head when the head is in sight, and backs off while its health is low.
//
// It can also be sent to a point, and press a named widget there (GoTo); enemies in view
// still come first. Every random draw comes from the engine's seeded source.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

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
  float aimError = 3;              // degrees of aim error when a target is first seen
  float aimSettle = 0.6f;          // seconds for the aim error to fall to a third
  float turnSpeed = 240;           // degrees per second at most
  float fireCone = 1.5f;           // degrees off the aim point within which it fires
  float preferredRange = 12;       // metres: closer than this it stops walking in
  float retreatHealth = 30;        // below this health it backs away from its target
  float arriveDistance = 1;        // metres: a GoTo point is reached
  std::string headTag = "Head";    // tag of the head hit zone of a target
  int team = 0;                    // its side; members of other teams are enemies

  // State.
  Ref<Entity> target;              // the enemy it fights (its team object)
  bool hasGoal = false;
  Vec3 goal{};
  std::string goalWidget;          // path of the widget to press at the goal ("" = none)
  int kills = 0;                   // targets that went down while it fought them
  std::string status;              // what it does now, for `get autopilot`

  // Walks to `point` and presses the widget at `widgetPath` there (empty: nothing to press).
  void GoTo(Vec3 point, const std::string& widgetPath);
  void ClearGoal();

  static void Reflect(ClassBuilder<Autopilot>& c);

 private:
  Entity* PlayerObject() const;
  Entity* ChooseTarget(Entity& self, Vec3 eye);
  bool Visible(Entity& self, Vec3 eye, Vec3 point, Entity& targetRoot) const;
  bool AimPointFor(Entity& self, Vec3 eye, Entity& targetRoot, Vec3& point) const;
  void Steer(FpsPlayer& fp, Vec3 eye, Vec3 aimPoint, float dt);
  void Walk(FpsPlayer& fp, Vec3 from, Vec3 to, bool away);
  void PressWidget();
  void ReleaseAll();

  bool firing_ = false;
  bool tapDown_ = false;
  float seenFor_ = 0;       // seconds the current target has been tracked
  float reaction_ = 0;      // seconds to wait before firing at it
  Vec2 errorDir_{};         // unit direction of the aim error
  std::vector<Vec3> path_;  // corners to the current walk destination
  Vec3 pathGoal_{};
  float repathIn_ = 0;
  float reloadHeld_ = 0;
  float pendingYaw_ = 0;    // degrees of look fed last frame
  float pendingPitch_ = 0;
  float lookError_ = 1e9f;  // degrees left between the view and the aim point after this turn
};

}  // namespace outpost
