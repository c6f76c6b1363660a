#include "game/behaviours/FaceCamera_Late.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

#include "platform/fps/FpsCamera.h"

namespace outpost {

namespace {
Vec3 AxisOf(FaceAxis a) {
  switch (a) {
    case FaceAxis::down: return {0, -1, 0};
    case FaceAxis::left: return {-1, 0, 0};
    case FaceAxis::right: return {1, 0, 0};
    case FaceAxis::forward: return {0, 0, 1};
    case FaceAxis::back: return {0, 0, -1};
    case FaceAxis::up:
    default: return {0, 1, 0};
  }
}
}  // namespace

// The main camera: the player's view while it shows, else the object tagged "MainCamera".
Entity* FaceCamera_Late::FindCamera() const {
  if (auto* cam = GetEngine().Objects().FindComponent<FpsCamera>(); cam && cam->GetEntity()->ActiveInHierarchy())
    return cam->GetEntity();
  return GetEngine().Objects().FindWithTag("MainCamera");
}

void FaceCamera_Late::OnCreate() { referenceCamera = FindCamera(); }

void FaceCamera_Late::OnLateUpdate() {
  Entity* cam = referenceCamera.get();
  if (!cam || !cam->ActiveInHierarchy()) {
    referenceCamera = FindCamera();
    cam = referenceCamera.get();
    if (!cam) return;
  }
  const Quat q = cam->Rotation();
  // It looks along the camera's backward direction (forward with reverseFace): its face, the
  // side a label is read from, turned to the camera.
  const Vec3 look = q * (reverseFace ? Vec3::Forward() : Vec3{0, 0, -1});
  GetEntity()->SetRotation(Quat::LookRotation(look, q * AxisOf(axis)));
}

void FaceCamera_Late::Reflect(ClassBuilder<FaceCamera_Late>& c) {
  c.Field("reverseFace", &FaceCamera_Late::reverseFace);
  c.Field("axis", &FaceCamera_Late::axis);
}

}  // namespace outpost
