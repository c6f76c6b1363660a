/*
 * Wraps a label into its box and picks the size it is drawn at once the player's text-size factor
 * is applied. TextScale::FromStore turns the stored percent into that factor, and FittedTextSize
 * searches between the label's own size and the enlarged one, trying candidates through WrapText.
 * Nothing is kept between calls.
 */
#include "render/TextFit.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "render/FontAtlas.h"

namespace outpost::render {

WrappedText WrapText(FontAtlas& font, std::string_view text, float size, float boxWidth) {
  WrappedText fit;
  const float scale = size / FontAtlas::kBaseSize;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t lineStart = 0, lastSpace = std::string_view::npos;
    float width = 0;
    for (size_t i = 0; i < para.size();) {
      const size_t at = i;
      const uint32_t cp = FontAtlas::NextCodePoint(para, i);
      if (cp == ' ') lastSpace = at;
      width += font.Get(cp).advance * scale;
      // A space that opens the line is no break point, as it would leave an empty line. After a
      // break, scanning resumes just past the space, so the carried word is measured again from
      // zero.
      if (width > boxWidth && lastSpace != std::string_view::npos && lastSpace > lineStart) {
        fit.width = std::max(fit.width, font.Measure(para.substr(lineStart, lastSpace - lineStart), size));
        ++fit.lines;
        lineStart = lastSpace + 1;
        i = lineStart;
        lastSpace = std::string_view::npos;
        width = 0;
      }
    }
    fit.width = std::max(fit.width, font.Measure(para.substr(lineStart), size));
    ++fit.lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fit;
}

float FittedTextSize(FontAtlas& font, std::string_view text, float size, float scale, float boxWidth, float boxHeight) {
  // The negated test also sends a NaN scale back with the plain size.
  if (!(scale > 1.0f) || text.empty()) return size;
  auto fits = [&](float s) {
    const WrappedText w = WrapText(font, text, s, boxWidth);
    return w.width <= boxWidth &&
           static_cast<float>(w.lines) * font.LineHeight() * s / FontAtlas::kBaseSize <= boxHeight;
  };
  const float most = size * std::min(scale, 4.0f);
  if (fits(most)) return most;
  // A label too big even at its own size keeps that size and overflows.
  if (!fits(size)) return size;
  // Fits at `lo`, not at `hi`: halve the gap to a quarter pixel.
  float lo = size, hi = most;
  // Between 20 and 30 px the gap of 10 is halved six times, to about 0.16. `lo` has passed the
  // test throughout, so it is the one returned.
  while (hi - lo > 0.25f) {
    const float mid = 0.5f * (lo + hi);
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

float TextScale::FromStore(Engine& engine) {
  const auto stored = engine.Store().FindInt(kKey);
  if (!stored) return 1.0f;
  const int percent = std::clamp(*stored, kMinPercent, kMaxPercent);
  if (percent != *stored)
    engine.LogOnce("TextScale." + std::to_string(*stored),
                   std::string("TextScale: stored ") + kKey + " " + std::to_string(*stored) +
                       " is outside 100..150; drawn at " + std::to_string(percent) + "%");
  return static_cast<float>(percent) / 100.0f;
}

}  // namespace outpost::render
