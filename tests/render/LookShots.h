#pragma once
// For the screenshot tests of the game's look: where their pictures go (the folder the test
// output keeps: $OUTPOST_SCREENSHOT_DIR, else "screenshots" in the working directory, which
// ctest makes the build's tests folder), where a world point lands on the screen, and a few
// measures of pixels.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Math.h"
#include "render/Screenshot.h"

namespace outpost::render::testing {

inline std::filesystem::path ScreenshotDir() {
  const char* env = std::getenv("OUTPOST_SCREENSHOT_DIR");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env) : std::filesystem::current_path() / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

// Writes the picture as NAME.png in the screenshot folder; returns its path.
inline std::string KeepShot(const PixelImage& image, const std::string& name) {
  std::string path = (ScreenshotDir() / (name + ".png")).string(), error;
  WritePng(image, path, error);
  return path;
}

// Where a world point lands on a 1280×720 screen seen from `eye` turned by `turn`, with a
// vertical field of view of `fov` degrees; z is the distance in front (negative: behind).
inline Vec3 OnScreen(Vec3 eye, Quat turn, Vec3 point, float fov = 60) {
  Vec3 local = turn.Conjugate() * (point - eye);
  const float f = 360.0f / std::tan(fov * 0.5f * kDegToRad);
  return {640 + local.x / local.z * f, 360 - local.y / local.z * f, local.z};
}

struct MeanColor {
  float r = 0, g = 0, b = 0;
  int count = 0;
  float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

// The mean colour of the pixels in a rectangle (px, top-left origin).
inline MeanColor MeanIn(const PixelImage& img, int x0, int y0, int x1, int y1) {
  MeanColor m;
  double r = 0, g = 0, b = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      uint8_t p[4];
      img.At(x, y, p);
      r += p[0];
      g += p[1];
      b += p[2];
      ++m.count;
    }
  if (m.count) {
    m.r = static_cast<float>(r / m.count);
    m.g = static_cast<float>(g / m.count);
    m.b = static_cast<float>(b / m.count);
  }
  return m;
}

// How far apart two colours are: the length of their difference (0..441).
inline float ColorDistance(const MeanColor& a, const MeanColor& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace outpost::render::testing
