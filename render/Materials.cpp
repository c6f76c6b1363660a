/*
 * Chooses which surface texture a level piece gets and owns the GL textures behind that choice.
 * SurfaceOfPiece searches word tables for the piece's name, then its material, then its impact
 * surface. MaterialTextures::Load fills one array layer per Surface value, plus a separate effects
 * picture, and puts generated pixels where a file cannot be used, so both textures have contents
 * afterwards. The enum's order ties it all together: it indexes both kSurfaces and the array's
 * layers.
 */
#include "render/Materials.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/core/Log.h"
#include "render/MipChain.h"
#include "render/SpriteImages.h"

namespace outpost::render {

namespace {

// One row per Surface value, in the enum's order. A null file means that no picture is looked for
// and the layer is generated.
struct SurfaceInfo {
  const char* file;
  float tileMetres;
};
// Tiles sized so the pattern reads at play distances on a phone: bricks rows of 20 cm, slabs
// of 50 cm, planks of 20 cm, formwork panels of 1.5 m.
const SurfaceInfo kSurfaces[kSurfaceCount] = {
    {"surface_concrete", 3.0f}, {"surface_brick", 1.6f},  {"surface_plaster", 3.0f},
    {"surface_asphalt", 4.0f},  {"surface_grass", 3.0f},  {"surface_sand", 4.0f},
    {"surface_metal", 2.0f},    {"surface_wood", 1.6f},   {"surface_fabric", 0.6f},
    {"surface_camouflage", 0.8f}, {"surface_paving", 2.0f}, {"surface_foliage", 1.5f},
    {"surface_glass", 3.0f},    {nullptr, 1.0f},
};

std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The word is searched for anywhere in the lower-cased text, so it must be written in lower case.
// A longer word has to stand before a shorter one it contains: "sandbag" before "sand",
// "warehouse" before "house".
struct WordRule {
  const char* word;
  Surface surface;
};
// Words of a piece's name, first match wins: what the piece is says more than what it is
// made of ("Planter_0_Bush" is dirt to a bullet but a bush to the eye).
const WordRule kNameRules[] = {
    {"lane", Surface::Plain},      {"marking", Surface::Plain},   {"_win", Surface::Glass},
    {"window", Surface::Glass},    {"glass", Surface::Glass},     {"bush", Surface::Foliage},
    {"hedge", Surface::Foliage},   {"crown", Surface::Foliage},   {"trunk", Surface::Wood},
    {"tree", Surface::Foliage},    {"leaf", Surface::Foliage},    {"foliage", Surface::Foliage},
    {"sandbag", Surface::Fabric},  {"awning", Surface::Fabric},   {"tarp", Surface::Fabric},
    {"tent", Surface::Fabric},     {"crate", Surface::Wood},      {"plank", Surface::Wood},
    {"counter", Surface::Wood},    {"ground", Surface::Asphalt},  {"road", Surface::Asphalt},
    {"street", Surface::Asphalt},  {"asphalt", Surface::Asphalt}, {"parking", Surface::Asphalt},
    {"walk", Surface::Paving},     {"square", Surface::Paving},   {"plaza", Surface::Paving},
    {"pavement", Surface::Paving}, {"paving", Surface::Paving},   {"warehouse", Surface::Brick},
    {"brick", Surface::Brick},     {"hotel", Surface::Plaster},   {"shop", Surface::Plaster},
    {"office", Surface::Plaster},  {"apartment", Surface::Plaster}, {"store", Surface::Plaster},
    {"house", Surface::Plaster},   {"kiosk", Surface::Plaster},   {"booth", Surface::Plaster},
    {"car_", Surface::Metal},      {"lamp", Surface::Metal},      {"grass", Surface::Grass},
    {"lawn", Surface::Grass},      {"sand", Surface::Sand},       {"dune", Surface::Sand},
};
// Drawing materials and impact surfaces.
const WordRule kMaterialRules[] = {
    {"glass", Surface::Glass},   {"water", Surface::Plain},  {"wood", Surface::Wood},   {"metal", Surface::Metal},
    {"steel", Surface::Metal},   {"brick", Surface::Brick},  {"plaster", Surface::Plaster}, {"wall", Surface::Concrete},
    {"rock", Surface::Concrete}, {"stone", Surface::Concrete}, {"concrete", Surface::Concrete},
    {"asphalt", Surface::Asphalt}, {"grass", Surface::Grass}, {"ground", Surface::Grass},
    {"dirt", Surface::Sand},     {"sand", Surface::Sand},    {"snow", Surface::Plain},  {"fabric", Surface::Fabric},
};

// Writes `out` only on a match. The order of the rules decides, not the place of the word in the
// text: "Tree_Trunk" is wood because the "trunk" rule stands before "tree".
bool Match(const std::string& text, const WordRule* rules, size_t n, Surface& out) {
  if (text.empty()) return false;
  std::string t = Lower(text);
  for (size_t i = 0; i < n; ++i)
    if (t.find(rules[i].word) != std::string::npos) {
      out = rules[i].surface;
      return true;
    }
  return false;
}

// Acts on whatever texture is bound to `target`, so bind it first.
void SetFilters(GLenum target, bool smooth) {
  // The low preset takes one texel of the nearest level: a quarter of the reads.
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

// The range check also covers Surface::Count and stray casts, which get nullptr here and a tile of
// 1 m below.
const char* SurfaceFileName(Surface s) {
  int i = static_cast<int>(s);
  return i >= 0 && i < kSurfaceCount ? kSurfaces[i].file : nullptr;
}

float SurfaceTileMetres(Surface s) {
  int i = static_cast<int>(s);
  return i >= 0 && i < kSurfaceCount ? kSurfaces[i].tileMetres : 1.0f;
}

// "Warehouse_NW_Wall_s" is brick by its name, whatever its material. A name without a known word,
// such as "Block_7", with the material "rock" gets concrete from the second table. When nothing
// matches, concrete is the default.
Surface SurfaceOfPiece(const std::string& name, const std::string& material, const std::string& surface) {
  Surface s = Surface::Concrete;
  if (Match(name, kNameRules, std::size(kNameRules), s)) return s;
  if (Match(material, kMaterialRules, std::size(kMaterialRules), s)) return s;
  if (Match(surface, kMaterialRules, std::size(kMaterialRules), s)) return s;
  return Surface::Concrete;
}


// Deletes GL textures, so the context that made them must still be current.
MaterialTextures::~MaterialTextures() { Release(); }

// Zeroing the names makes a second call harmless and lets SetSmoothMips see that there is no array
// to change.
void MaterialTextures::Release() {
  if (surfaces_) glDeleteTextures(1, &surfaces_);
  if (effects_) glDeleteTextures(1, &effects_);
  surfaces_ = effects_ = 0;
  loaded_ = 0;
}

// Before Load this only stores the choice, which Load then applies. The effects texture keeps its
// trilinear filter in both presets.
void MaterialTextures::SetSmoothMips(bool on) {
  if (on == smooth_) return;
  smooth_ = on;
  if (surfaces_) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
    SetFilters(GL_TEXTURE_2D_ARRAY, smooth_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  }
}

void MaterialTextures::Load(const std::string& textureDir) {
  // `tried_` is needed because an empty `textureDir` would equal the initial `folder_` and skip
  // the first load. The folder is remembered even when files were missing, so calling again with
  // the same one does not look for them again.
  if (tried_ && textureDir == folder_) return;
  Release();
  tried_ = true;
  folder_ = textureDir;
  // One layer's worth of RGBA bytes, 256 * 256 * 4 = 262144, refilled for each layer that has no
  // usable picture.
  std::vector<unsigned char> layer(static_cast<size_t>(kSide) * kSide * 4);
  glGenTextures(1, &surfaces_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
  AllocateMipmappedArray(kSide, kSide, kSurfaceCount);
  std::string missing;
  for (int i = 0; i < kSurfaceCount; ++i) {
    const char* file = kSurfaces[i].file;
    Picture p;
    std::string error;
    bool ok = false;
    if (file) {
      std::string path = folder_ + "/" + file + ".png";
      std::error_code ec;
      // All layers of an array texture share one size, so a picture that is not 256 by 256 is
      // treated like a missing one.
      if (std::filesystem::is_regular_file(path, ec) && LoadPicture(path, p, error) && p.width == kSide &&
          p.height == kSide) {
        ok = true;
        ++loaded_;
      } else {
        // Plain never gets here, as it has no file, so the log names only layers that should have
        // had one.
        missing += missing.empty() ? file : std::string(", ") + file;
      }
    }
    if (!ok) {
      // Mid grey fully tinted: the piece's own colour, as an untextured surface.
      for (size_t t = 0; t < layer.size(); t += 4) {
        layer[t] = layer[t + 1] = layer[t + 2] = 128;
        layer[t + 3] = 255;
      }
    }
    // Uploaded in both cases: a layer left out would have undefined texels.
    UploadMipmappedLayer(i, ok ? p.rgba : layer, kSide, kSide);
  }
  SetFilters(GL_TEXTURE_2D_ARRAY, smooth_);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  if (!missing.empty())
    LogLine("Renderer: no surface texture in " + folder_ + " for " + missing + "; those surfaces are drawn plain");

  glGenTextures(1, &effects_);
  glBindTexture(GL_TEXTURE_2D, effects_);
  Picture fx;
  std::string error;
  std::string path = folder_ + "/effects.png";
  std::error_code ec;
  // Unlike the surfaces, this is a texture of its own and may have any size.
  if (std::filesystem::is_regular_file(path, ec) && LoadPicture(path, fx, error)) {
    UploadMipmapped2D(fx.rgba, fx.width, fx.height);
  } else {
    // A soft white disc in every cell: decals and puffs still show as round blots.
    const int side = 64;
    std::vector<unsigned char> disc(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // The 64-texel square holds four 32-texel cells, each with its own disc. Offsets run from
        // -0.97 to 0.97 across a cell, and alpha falls with the squared distance: texel (15,15)
        // gets 254, (0,15) gets 15, and a corner goes below zero and is cut to 0.
        float dx = (static_cast<float>(x % 32) - 15.5f) / 16, dy = (static_cast<float>(y % 32) - 15.5f) / 16;
        float a = 1 - (dx * dx + dy * dy);
        unsigned char* t = &disc[(static_cast<size_t>(y) * side + x) * 4];
        t[0] = t[1] = t[2] = 200;
        t[3] = static_cast<unsigned char>(a > 0 ? a * 255 : 0);
      }
    UploadMipmapped2D(disc, side, side);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace outpost::render
