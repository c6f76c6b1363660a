/*
 * Makes each smaller level on the CPU by feeding the previous one back through HalveRgba, then
 * hands it to the currently bound texture. MipLevelCount sets the length of the chain in both the
 * 2D and the array path, so allocation, upload and GL_TEXTURE_MAX_LEVEL agree. An array needs
 * AllocateMipmappedArray first, then UploadMipmappedLayer for each layer with the same width and
 * height.
 */
#include "render/MipChain.h"

#include <algorithm>

namespace outpost::render {

std::vector<unsigned char> HalveRgba(const std::vector<unsigned char>& rgba, int width, int height) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // The clamp matters only for a side of 1, where both samples land on row 0. An odd height of 5
    // gives 2 rows, read from rows 0 to 3, and its last row is dropped.
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const unsigned char* a = &rgba[(static_cast<size_t>(y0) * width + x0) * 4];
      const unsigned char* b = &rgba[(static_cast<size_t>(y0) * width + x1) * 4];
      const unsigned char* c = &rgba[(static_cast<size_t>(y1) * width + x0) * 4];
      const unsigned char* d = &rgba[(static_cast<size_t>(y1) * width + x1) * 4];
      unsigned char* o = &out[(static_cast<size_t>(y) * w + x) * 4];
      // Adding 2 rounds to nearest: channel values 1, 1, 0, 0 give 4 / 4 = 1, not 0.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<unsigned char>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return out;
}

int MipLevelCount(int width, int height) {
  int levels = 1;
  // The longer side decides: 5×2 steps through 5, 2, 1, so 3 levels.
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

void UploadMipmapped2D(const std::vector<unsigned char>& rgba, int width, int height) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<unsigned char> level = rgba;
  int w = width, h = height;
  const int levels = MipLevelCount(width, height);
  for (int l = 1; l < levels; ++l) {
    level = HalveRgba(level, w, h);
    // Stepped after the call, which needs the old size, and with the same rounding as HalveRgba,
    // so the size matches the buffer.
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

void AllocateMipmappedArray(int width, int height, int layers) {
  const int levels = MipLevelCount(width, height);
  // Only width and height shrink; every level keeps all the layers. The null data reserves storage
  // without filling it.
  for (int l = 0, w = width, h = height; l < levels; ++l, w = std::max(1, w / 2), h = std::max(1, h / 2))
    glTexImage3D(GL_TEXTURE_2D_ARRAY, l, GL_RGBA8, w, h, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

void UploadMipmappedLayer(int layer, const std::vector<unsigned char>& rgba, int width, int height) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<unsigned char> level = rgba;
  int w = width, h = height;
  const int levels = MipLevelCount(width, height);
  for (int l = 1; l < levels; ++l) {
    level = HalveRgba(level, w, h);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, layer, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
}

}  // namespace outpost::render
