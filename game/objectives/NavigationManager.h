#pragma once
// The waypoint chain of a level: the HUD arrow points at the current waypoint (as the player
// sees it, turned about the screen's normal) and a label shows the metres to the
// destination. Each waypoint zone entered for the first time moves the chain on
// (TargetPassDetector); past the last one the arrow and the label keep their last state.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Text;

class NavigationManager : public Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  Ref<Entity> arrow;                          // the HUD arrow
  Ref<Entity> playerTransform;                // the player
  std::vector<Ref<Entity>> targets;           // the waypoints, in order
  int passTargerts = 0;                       // waypoints passed: the index of the current one (state)
  Ref<Text> disText;                          // "25 m"
  std::vector<Ref<Entity>> destinationPoint;  // destinations the label measures to
  int distPoint = 0;                          // index into destinationPoint

  // The level's chain, set when it first becomes active.
  static constexpr ClassInstance<NavigationManager> instance{};

  // The current waypoint, or nullptr once the last one has been passed.
  Entity* CurrentTarget() const;

  static void Reflect(ClassBuilder<NavigationManager>& c);
};

}  // namespace outpost
