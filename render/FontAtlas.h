#pragma once
// The UI font: DejaVu Sans rasterised by FreeType into one single-channel texture. Glyphs are
// rasterised once at kBaseSize pixels when first drawn and scaled to the label's size; the
// top-left 4×4 texels are white so plain rectangles share the texture (one draw call).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/Gl.h"

namespace outpost::render {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates
  float width = 0, height = 0;           // bitmap size at base size, px
  float bearingX = 0, bearingY = 0;      // pen to bitmap left / top, px (y up)
  float advance = 0;                     // px
};

class FontAtlas {
 public:
  static constexpr int kBaseSize = 48;     // px
  static constexpr int kAtlasSize = 1024;  // texels a side

  // Loads the font file (needs a current GL context); nullptr after a log line when the file
  // cannot be read.
  static std::unique_ptr<FontAtlas> Load(const std::string& path);
  static std::string DefaultPath();
  ~FontAtlas();

  GLuint Texture() const { return texture_; }
  // The glyph of a code point, rasterised on first use; a missing character shows as '?'.
  const Glyph& Get(uint32_t codePoint);
  float WhiteU() const { return 2.0f / kAtlasSize; }
  float WhiteV() const { return 2.0f / kAtlasSize; }
  float Ascender() const { return ascender_; }    // px at base size
  float Descender() const { return descender_; }  // px at base size, negative
  float LineHeight() const { return lineHeight_; }
  // Width of a UTF-8 text at `size` px.
  float Measure(std::string_view text, float size);

  // Decodes one UTF-8 code point at `i` and moves past it; bad bytes read as U+FFFD.
  static uint32_t NextCodePoint(std::string_view text, size_t& i);

 private:
  FontAtlas() = default;
  bool Rasterise(uint32_t codePoint, Glyph& out);

  struct Face;
  std::unique_ptr<Face> face_;
  GLuint texture_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  int penX_ = 8, penY_ = 0, rowHeight_ = 0;  // shelf packing
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
};

}  // namespace outpost::render
