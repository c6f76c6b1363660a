/*
 * Loads a font with FreeType and packs its glyphs into one GL texture as they are needed. Load
 * opens the face, creates the texture and fills in printable ASCII; after that, Get answers from
 * the glyph cache and on a miss has Rasterise upload the bitmap at the pen position and move the
 * pen on. Measure goes through the same cache, so even measuring text can upload and needs the GL
 * context current. Glyphs are never evicted.
 */
#include "render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "platform/core/Log.h"

namespace outpost::render {

struct FontAtlas::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes before its library, because FT_Done_FreeType also destroys faces still open in
  // it. The null checks cover a Load that stopped halfway.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::string FontAtlas::DefaultPath() { return std::string(OUTPOST_FONT_DIR) + "/DejaVuSans.ttf"; }

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->face_ = std::make_unique<Face>();
  if (FT_Init_FreeType(&atlas->face_->library) != 0) {
    LogLine("Font: FreeType does not start");
    return nullptr;
  }
  if (FT_New_Face(atlas->face_->library, path.c_str(), 0, &atlas->face_->face) != 0) {
    LogLine("Font: cannot read " + path);
    return nullptr;
  }
  FT_Face f = atlas->face_->face;
  FT_Set_Pixel_Sizes(f, 0, kBaseSize);
  // FreeType gives these metrics in 26.6 fixed point, 64 units to a pixel: 2880 becomes 45.
  atlas->ascender_ = static_cast<float>(f->size->metrics.ascender) / 64.0f;
  atlas->descender_ = static_cast<float>(f->size->metrics.descender) / 64.0f;
  atlas->lineHeight_ = static_cast<float>(f->size->metrics.height) / 64.0f;

  std::vector<unsigned char> blank(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  // WhiteU and WhiteV point at the middle of this block, so linear filtering there blends only
  // white texels.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) blank[static_cast<size_t>(y) * kAtlasSize + x] = 255;
  glGenTextures(1, &atlas->texture_);
  glBindTexture(GL_TEXTURE_2D, atlas->texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Printable ASCII up front: nearly every label uses only these.
  for (uint32_t c = 32; c < 127; ++c) atlas->Get(c);
  return atlas;
}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::Rasterise(uint32_t codePoint, Glyph& out) {
  FT_Face f = face_->face;
  FT_UInt index = FT_Get_Char_Index(f, codePoint);
  if (index == 0 && codePoint != ' ') return false;
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) return false;
  FT_GlyphSlot g = f->glyph;
  int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
  // One texel of padding keeps linear filtering from bleeding neighbours in.
  if (penX_ + w + 2 > kAtlasSize) {
    // Starts a new shelf below the tallest glyph of this one: at penX_ 1000, a glyph 30 wide would
    // need 1032 of the 1024 texels.
    penX_ = 0;
    penY_ += rowHeight_ + 2;
    rowHeight_ = 0;
  }
  if (penY_ == 0 && penX_ < 8) penX_ = 8;  // the white corner
  if (penY_ + h + 2 > kAtlasSize) {
    LogLine("Font: atlas full, code point " + std::to_string(codePoint) + " not drawn");
    return false;
  }
  if (w > 0 && h > 0) {
    // Rows in FreeType's bitmap lie pitch bytes apart, which can exceed w. They are copied
    // tightly, and the unpack alignment of 1 lets GL read them at any width.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        pixels[static_cast<size_t>(row) * w + col] = g->bitmap.buffer[row * g->bitmap.pitch + col];
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_ + 1, penY_ + 1, w, h, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  }
  const float inv = 1.0f / kAtlasSize;
  out.u0 = (penX_ + 1) * inv;
  out.v0 = (penY_ + 1) * inv;
  out.u1 = (penX_ + 1 + w) * inv;
  out.v1 = (penY_ + 1 + h) * inv;
  out.width = static_cast<float>(w);
  out.height = static_cast<float>(h);
  out.bearingX = static_cast<float>(g->bitmap_left);
  out.bearingY = static_cast<float>(g->bitmap_top);
  out.advance = static_cast<float>(g->advance.x) / 64.0f;
  penX_ += w + 2;
  if (h > rowHeight_) rowHeight_ = h;
  return true;
}

const Glyph& FontAtlas::Get(uint32_t codePoint) {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (!Rasterise(codePoint, g)) {
    // Remember the miss as the question mark so the lookup is not repeated every frame.
    if (codePoint != '?') g = Get('?');
  }
  // References into an unordered_map survive a rehash, so a returned glyph stays valid as others
  // are added. If '?' itself is missing, an empty glyph with zero advance is cached.
  return glyphs_.emplace(codePoint, g).first->second;
}

float FontAtlas::Measure(std::string_view text, float size) {
  float scale = size / kBaseSize, w = 0;
  for (size_t i = 0; i < text.size();) w += Get(NextCodePoint(text, i)).advance * scale;
  return w;
}

uint32_t FontAtlas::NextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // Rejects a sequence cut off by the end of the text before its missing bytes are read.
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  if (extra == 0) {
    ++i;
    return c;
  }
  // Keeps the lead byte's payload bits: for C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6) | 29
  // gives E9.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = byte(i + k);
    if ((n & 0xC0) != 0x80) {
      // Skips only the lead byte, so decoding resumes at the next one and a valid character there
      // is kept.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace outpost::render
