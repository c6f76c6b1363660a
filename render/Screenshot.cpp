/*
 * Reads the bound framebuffer back into an RGBA image and writes such images as PNG files. Rows
 * are tightly packed at four bytes a pixel, which At and WritePng both rely on. A size of zero or
 * less gives an empty image, which WritePng refuses.
 */
#include "render/Screenshot.h"

#include <cstring>

#include <stb_image_write.h>

#include "render/Gl.h"

namespace outpost::render {

void PixelImage::At(int x, int y, uint8_t out[4]) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    std::memset(out, 0, 4);
    return;
  }
  // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  std::memcpy(out, &rgba[(static_cast<size_t>(y) * width + x) * 4], 4);
}

PixelImage ReadFramebuffer(int width, int height) {
  PixelImage img;
  if (width <= 0 || height <= 0) return img;
  img.width = width;
  img.height = height;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  img.rgba.resize(raw.size());
  // GL's rows start at the bottom.
  size_t row = static_cast<size_t>(width) * 4;
  // With a height of 3, row 0 is copied from raw row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
  // The window is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool WritePng(const PixelImage& image, const std::string& path, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "nothing was drawn";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace outpost::render
