#pragma once
// The name of a picture a camera draws, as an Image's sprite: "rt:<camera path>:<width>x<height>:d<depth bits>".
// Scene behaviours write it; the window build reads it back, draws what the camera at that
// object path sees into a target of that size and shows it where the Image is. Headless, the
// Image just keeps the name. The path may hold ':' (names are free text): the size and the
// depth are read from the end.
#include <string>

namespace outpost {

struct CameraPictureName {
  std::string cameraPath;
  int width = 0, height = 0;
  int depthBits = 24;
};

inline constexpr const char* kRenderTexturePrefix = "rt:";

std::string RenderTextureName(const std::string& cameraPath, int width, int height, int depthBits);
// False for a name that is not one (or whose sizes are not positive numbers).
bool ParseRenderTextureName(const std::string& name, CameraPictureName& out);

}  // namespace outpost
