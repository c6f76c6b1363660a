#pragma once
// The surfaces drawn on level geometry, characters and weapons: one texture array of the
// pictures content/textures/make_textures.py writes (256 texels a side, mipmapped), mapped by
// position, so a wall of any size tiles cleanly. Which surface a level piece gets is a short
// rule table (words of its name, then its drawing material, then its impact surface:
// SurfaceOfPiece). A layer whose file is missing or unreadable is plain mid grey, so the
// piece shows its colour as before.
#include <string>

#include "render/Gl.h"

namespace outpost::render {

// In the order of the texture array's layers (the SURFACES list of make_textures.py); Plain
// is a flat layer made here.
enum class Surface : int {
  Concrete, Brick, Plaster, Asphalt, Grass, Sand, Metal, Wood, Fabric, Camouflage, Paving, Foliage, Glass,
  Plain,
  Count
};
constexpr int kSurfaceCount = static_cast<int>(Surface::Count);

const char* SurfaceFileName(Surface s);  // "surface_concrete", ...; nullptr for Plain
// Metres of world one repeat of the texture covers.
float SurfaceTileMetres(Surface s);
// The surface of a level piece from its name ("Lane_NS_2", "Warehouse_NW_Wall_s"), its
// drawing material ("wall", "rock") and its impact surface ("Concrete", "Dirt").
Surface SurfaceOfPiece(const std::string& name, const std::string& material, const std::string& surface);

class MaterialTextures {
 public:
  static constexpr int kSide = 256;
  MaterialTextures() = default;
  ~MaterialTextures();
  MaterialTextures(const MaterialTextures&) = delete;
  MaterialTextures& operator=(const MaterialTextures&) = delete;

  // Loads the layers from `textureDir` the first time, or again for another folder. Needs a
  // current GL context.
  void Load(const std::string& textureDir);
  GLuint Surfaces() const { return surfaces_; }  // GL_TEXTURE_2D_ARRAY
  GLuint Effects() const { return effects_; }    // GL_TEXTURE_2D: decals and particle puffs
  // Trilinear filtering (between mip levels) on the high preset, the nearest texel of the
  // nearest level on the low.
  void SetSmoothMips(bool on);
  int LoadedLayers() const { return loaded_; }

 private:
  void Release();
  std::string folder_;
  bool tried_ = false;
  GLuint surfaces_ = 0, effects_ = 0;
  int loaded_ = 0;
  bool smooth_ = true;
};

}  // namespace outpost::render
