#pragma once
// What a soldier knows of its enemies. Every `scanInterval` it looks for team members of
// other teams within `sightRange` inside its sight cone and in line of sight from its eyes,
// and keeps the nearest one seen as its target. A target out of sight is remembered for
// `memorySeconds` at its last seen position. Noises (shots) within their radius are heard
// and turn the soldier's attention: its next scan looks all around.
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

class TeamMember;

class SoldierPerception : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  float sightRange = 40;      // metres
  float sightAngle = 120;     // whole cone, degrees
  float eyeHeight = 1.6f;     // metres above the object's origin
  float scanInterval = 0.25f; // seconds between looks
  float memorySeconds = 6;    // an enemy out of sight stays the target this long
  float hearing = 1;          // factor on the radius of noises

  // The current target (seen now or remembered); nullptr when none.
  TeamMember* Target() const;
  bool TargetVisible() const { return visible_ && Target(); }
  Vec3 LastSeenPosition() const { return lastSeen_; }
  // The last noise heard, and when (game time; negative when none).
  Vec3 HeardPosition() const { return heard_; }
  double HeardTime() const { return heardTime_; }
  Vec3 EyePosition() const;

  // Looks now.
  void Scan();
  // A noise at `position` with `radius`, made by `source` (may be null).
  void Hear(Vec3 position, float radius, Entity* source);
  // Someone told us of an enemy (a squad mate, a hit): it becomes the target unless one is
  // in sight.
  void Inform(TeamMember* enemy, Vec3 position);
  // A hit from an unknown direction: the next looks go all around for a while.
  void Alarm(float seconds);
  void Forget();

  static void Reflect(ClassBuilder<SoldierPerception>& c);

 private:
  TeamMember* Self() const;

  Ref<TeamMember> target_;
  bool visible_ = false;
  Vec3 lastSeen_{};
  double lastSeenTime_ = -1e9;
  Vec3 heard_{};
  double heardTime_ = -1;
  double nextScan_ = 0;
  double alarmUntil_ = -1;
};

}  // namespace outpost
