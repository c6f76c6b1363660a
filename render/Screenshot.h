#pragma once
// Reading back what was drawn: the framebuffer's pixels (top row first, RGBA) and PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace outpost::render {

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first

  // The pixel at (x, y) from the top-left corner; zeros outside the image.
  void At(int x, int y, uint8_t out[4]) const;
};

// Reads the current framebuffer (call before the swap).
PixelImage ReadFramebuffer(int width, int height);
// Writes a PNG; false (and why in `error`) when the file cannot be written.
bool WritePng(const PixelImage& image, const std::string& path, std::string& error);

}  // namespace outpost::render
