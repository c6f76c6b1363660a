#pragma once
// A label in the world that turns to face the camera every frame after movement, with the
// camera's rotation applied to `axis` as its up direction.
#include "platform/core/Codec.h"
#include "platform/core/Registry.h"

namespace outpost {

enum class FaceAxis { up, down, left, right, forward, back };
template <>
struct EnumNames<FaceAxis> {
  static constexpr const char* const kNames[] = {"up", "down", "left", "right", "forward", "back"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 6;
};

class FaceCamera_Late : public Component {
 public:
  void OnCreate() override;
  void OnLateUpdate() override;

  bool reverseFace = false;
  FaceAxis axis = FaceAxis::up;

  static void Reflect(ClassBuilder<FaceCamera_Late>& c);

 private:
  Entity* FindCamera() const;
  Ref<Entity> referenceCamera;
};

}  // namespace outpost
