/*
 * Builds and parses the sprite name that stands for a camera's picture. The parser takes the depth
 * and then the size from the right end, and what remains after the prefix is the path.
 */
#include "platform/ui/RenderTextureName.h"

#include <utility>

namespace outpost {

std::string RenderTextureName(const std::string& cameraPath, int width, int height, int depthBits) {
  return kRenderTexturePrefix + cameraPath + ":" + std::to_string(width) + "x" + std::to_string(height) + ":d" +
         std::to_string(depthBits);
}

namespace {

// A whole, positive decimal number of at most five digits.
bool Number(const std::string& s, int& out) {
  // The length cap keeps v at 99999 or less, so it cannot overflow an int.
  if (s.empty() || s.size() > 5) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v <= 0) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseRenderTextureName(const std::string& name, CameraPictureName& out) {
  const std::string prefix = kRenderTexturePrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  size_t depthAt = name.rfind(':');
  // The prefix's own colon does not count: in "rt:d24" the last colon is at 2, below the prefix
  // size of 3.
  if (depthAt == std::string::npos || depthAt < prefix.size()) return false;
  size_t sizeAt = name.rfind(':', depthAt - 1);
  if (sizeAt == std::string::npos || sizeAt < prefix.size() || depthAt == 0) return false;
  const std::string depth = name.substr(depthAt + 1), size = name.substr(sizeAt + 1, depthAt - sizeAt - 1);
  if (depth.size() < 2 || depth[0] != 'd') return false;
  size_t x = size.find('x');
  if (x == std::string::npos) return false;
  CameraPictureName picture;
  if (!Number(size.substr(0, x), picture.width) || !Number(size.substr(x + 1), picture.height) ||
      !Number(depth.substr(1), picture.depthBits))
    return false;
  // "rt:A:B:640x480:d24" gives the path "A:B".
  picture.cameraPath = name.substr(prefix.size(), sizeAt - prefix.size());
  if (picture.cameraPath.empty()) return false;
  // Written only after every check has passed, so a failed parse leaves the caller's value alone.
  out = std::move(picture);
  return true;
}

}  // namespace outpost
