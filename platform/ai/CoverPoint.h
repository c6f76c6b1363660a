#pragma once
// A place in the level where a tactical soldier takes cover (behind a crate, a wall). One
// soldier holds it at a time.
#include "platform/core/Registry.h"

namespace outpost {

class CoverPoint : public Component {
 public:
  float radius = 0.75f;  // a soldier within this many metres is at the point

  bool IsFree() const;
  Entity* Holder() const;
  // Takes the point for `soldier`; false when another holds it.
  bool Claim(Entity* soldier);
  void Release(Entity* soldier);

  static void Reflect(ClassBuilder<CoverPoint>& c);

 private:
  Ref<Entity> holder_;
};

}  // namespace outpost
