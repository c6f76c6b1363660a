#pragma once
// A marker on a gun object: its configured number. No behaviour.
#include "platform/core/Registry.h"

namespace outpost {

class GunID : public Component {
 public:
  int ID = 0;

  static void Reflect(ClassBuilder<GunID>& c) { c.Field("ID", &GunID::ID); }
};

}  // namespace outpost
