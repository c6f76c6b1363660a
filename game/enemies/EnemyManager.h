#pragma once
// A configured list of soldier objects with a random pick. Nothing in the game calls it.
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class EnemyManager : public Component {
 public:
  std::vector<Ref<Entity>> Enemies;  // the objects to pick from

  // A random entry of Enemies; nullptr when the list is empty.
  Entity* GetEnemy();

  static void Reflect(ClassBuilder<EnemyManager>& c);
};

}  // namespace outpost
