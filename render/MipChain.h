#pragma once
// Mip levels of an RGBA8 picture made on the CPU, each a 2×2 box average of the level above
// (what a halving blit gives). The driver's own mip generation (glGenerateMipmap) draws every
// level through shaders that a software rasteriser compiles and keeps for the process's life,
// ~2 MB for the three kinds of texture the game mipmaps.
#include <vector>

#include "render/Gl.h"

namespace outpost::render {

// The level below one of `width`×`height` (GL's sizes: halved and rounded down, at least 1).
std::vector<unsigned char> HalveRgba(const std::vector<unsigned char>& rgba, int width, int height);
// Number of levels down to 1×1.
int MipLevelCount(int width, int height);
// Gives the bound GL_TEXTURE_2D `rgba` as level 0 and every level below it.
void UploadMipmapped2D(const std::vector<unsigned char>& rgba, int width, int height);
// Allocates every level of the bound GL_TEXTURE_2D_ARRAY (`layers` deep), then
// UploadMipmappedLayer fills one layer's levels.
void AllocateMipmappedArray(int width, int height, int layers);
void UploadMipmappedLayer(int layer, const std::vector<unsigned char>& rgba, int width, int height);

}  // namespace outpost::render
