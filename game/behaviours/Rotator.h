#pragma once
// Turns its object about the vertical by curve(time) x speed degrees a frame; pitch and roll
// are reset to 0. The curve is a list of (time, value) keys, linear between them and held
// at its ends.
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Registry.h"

namespace outpost {

struct RotatorKey {
  float time = 0;   // s
  float value = 0;

  static void Reflect(RecordBuilder<RotatorKey>& r) {
    r.Field("time", &RotatorKey::time);
    r.Field("value", &RotatorKey::value);
  }
};

class Rotator : public Component {
 public:
  void OnUpdate() override;

  std::vector<RotatorKey> curve;  // by time
  float speed = 1;

  float Evaluate(float t) const;

  static void Reflect(ClassBuilder<Rotator>& c);

 private:
  float time = 0;  // s since it first ran
};

}  // namespace outpost
