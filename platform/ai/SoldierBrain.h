#pragma once
// A soldier's decisions, once a frame. With an enemy known (SoldierPerception) it fights in
// its style:
//   tactical   keeps between `minDistance` and `maxDistance` of the enemy, preferring a free
//              cover point (CoverPoint) in that band near itself, and fires in bursts;
//   berserker  runs at the enemy until `chargeDistance` and fires without pause.
// Without one it follows its squad captain if it has one, goes to the last noise it heard,
// or does its idle behaviour:
//   search     hunts: walks towards the area of the nearest enemy of the level;
//   wander     strolls between random points within `wanderRadius` of where it started;
//   patrol     walks its patrol points in turn (stands guard when it has none).
// StopBrain() ends all of it for good (death).
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace outpost {

enum class SoldierStyle { Tactical, Berserker };
inline constexpr const char* kSoldierStyleNames[] = {"tactical", "berserker"};
template <>
struct EnumNames<SoldierStyle> {
  static constexpr const char* const* names = kSoldierStyleNames;
  static constexpr int count = 2;
};

enum class IdleBehaviour { Search, Wander, Patrol };
inline constexpr const char* kIdleBehaviourNames[] = {"search", "wander", "patrol"};
template <>
struct EnumNames<IdleBehaviour> {
  static constexpr const char* const* names = kIdleBehaviourNames;
  static constexpr int count = 3;
};

enum class BrainState { Idle, Following, Investigating, Fighting, Stopped };
inline constexpr const char* kBrainStateNames[] = {"idle", "following", "investigating", "fighting", "stopped"};
template <>
struct EnumNames<BrainState> {
  static constexpr const char* const* names = kBrainStateNames;
  static constexpr int count = 5;
};

class CoverPoint;
class NavMeshAgent;
class SoldierGun;
class SoldierPerception;
class SquadMember;
class TeamMember;

class SoldierBrain : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  SoldierStyle style = SoldierStyle::Tactical;
  IdleBehaviour idleBehaviour = IdleBehaviour::Search;
  std::vector<Ref<Entity>> patrolPoints;  // walked in order, then from the first again
  float walkSpeed = 1.8f;       // metres per second, idle
  float runSpeed = 4.0f;        // metres per second, fighting
  float turnSpeed = 360;        // degrees per second
  float minDistance = 8;        // tactical: closest it lets an enemy be, metres
  float maxDistance = 20;       // tactical: farthest it fights from, metres
  float coverSearchRadius = 20; // tactical: looks for cover this far from itself, metres
  float repositionInterval = 2; // tactical: seconds between choices of a position
  float chargeDistance = 2;     // berserker: stops this close to the enemy, metres
  float wanderRadius = 8;       // metres around the start point
  float searchRadius = 6;       // search: random offset around the enemy's area, metres
  float idlePause = 2;          // seconds standing at each idle destination (up to)
  float investigateSeconds = 8; // how long a heard noise keeps it busy

  BrainState state = BrainState::Idle;  // state: what it does now

  // Ends the brain for good: it stops moving, looking, aiming and firing.
  void StopBrain();
  bool IsStopped() const { return state == BrainState::Stopped; }
  // A hit reached the soldier; `source` (may be null) made it.
  void OnHit(Entity* source);
  // Ops for the game's generator: 1 tactical, other values berserker; 1 search, 3 wander,
  // other values patrol.
  void SetStyleId(int id) { style = id == 1 ? SoldierStyle::Tactical : SoldierStyle::Berserker; }
  void SetIdleId(int id) {
    idleBehaviour = id == 1 ? IdleBehaviour::Search : id == 3 ? IdleBehaviour::Wander : IdleBehaviour::Patrol;
  }

  // Where it is walking (valid while moving).
  Vec3 Destination() const { return destination_; }
  bool Moving() const { return moving_; }
  // Horizontal speed over the last frame, metres per second.
  float Speed() const { return speed_; }
  CoverPoint* Cover() const;

  static void Reflect(ClassBuilder<SoldierBrain>& c);

 private:
  void Fight(TeamMember& enemy, bool visible, float dt);
  void FightTactical(TeamMember& enemy, bool visible, Vec3 enemyPos);
  void FightBerserker(TeamMember& enemy, Vec3 enemyPos);
  void Idle();
  bool FollowCaptain();
  void Search();
  void Wander();
  void Patrol();
  CoverPoint* FindCover(Vec3 enemyPos);
  void ReleaseCover();
  void Go(Vec3 destination, float speed);
  void Halt();
  bool Arrived(float tolerance) const;
  void Face(Vec3 point, float dt);
  void StepStraight(float dt);
  float Rand(float lo, float hi);

  SoldierPerception* Perception() const;
  SoldierGun* Gun() const;

  mutable Ref<SoldierPerception> perception_;
  mutable Ref<SoldierGun> gun_;
  // Kept once found (looked up again while there is none): read every frame.
  Ref<NavMeshAgent> agent_;
  Ref<SquadMember> member_;
  // The object's component count and last component when it was last found in no squad.
  size_t noMemberCount_ = ~size_t{0};
  const Component* noMemberLast_ = nullptr;
  bool AgentReady();
  SquadMember* Member();
  Vec3 home_{};
  Vec3 destination_{};
  float moveSpeed_ = 0;
  bool moving_ = false;
  bool hasAgent_ = false;
  Vec3 lastPosition_{};
  float speed_ = 0;
  double nextChoice_ = 0;      // game time of the next idle or tactical decision
  size_t patrolIndex_ = 0;
  Ref<CoverPoint> cover_;
};

}  // namespace outpost
