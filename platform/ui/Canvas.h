#pragma once
// The root of a set of widgets. Canvases with a higher sortingOrder are drawn over (and take
// pointer presses before) those with a lower one; within a canvas, later objects in the
// hierarchy are over earlier ones.
#include <string>

#include "platform/core/Registry.h"

namespace outpost {

enum class CanvasRenderMode { Overlay, Camera, World };
inline constexpr const char* kCanvasRenderModeNames[] = {"overlay", "camera", "world"};
template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr const char* const* names = kCanvasRenderModeNames;
  static constexpr int count = 3;
};

class Canvas : public Component {
 public:
  // overlay and camera canvases cover the reference screen; world canvases sit in the 3D
  // scene and take no screen pointer presses.
  CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
  std::string sortingLayer = "Default";  // kept for drawing
  int sortingOrder = 0;                  // higher is on top

  bool IsScreenSpace() const { return renderMode != CanvasRenderMode::World; }

  static void Reflect(ClassBuilder<Canvas>& c);
};

}  // namespace outpost
