#include "render/SpriteStyles.h"

#include <cctype>
#include <cstdint>

namespace outpost::render {

namespace {

struct Rule {
  const char* word;  // found anywhere in the lower-case name
  SpriteStyle style;
};

// Readable on a small screen: dark panels, bright buttons, clear state colours.
const Rule kRules[] = {
    {"marker", {{1.0f, 0.82f, 0.2f, 1}, true, 5}},
    {"selected", {{1.0f, 0.82f, 0.2f, 1}, true, 5}},
    {"glow", {{1.0f, 0.85f, 0.35f, 0.55f}}},
    {"lock", {{0.05f, 0.05f, 0.06f, 0.6f}}},
    {"toggle_on", {{0.22f, 0.66f, 0.3f, 1}}},
    {"toggle_off", {{0.42f, 0.44f, 0.47f, 1}}},
    {"input", {{0.93f, 0.93f, 0.9f, 1}}},
    {"slider", {{0.16f, 0.19f, 0.23f, 1}}},
    {"fill", {{0.95f, 0.62f, 0.12f, 1}}},
    {"bar", {{0.95f, 0.62f, 0.12f, 1}}},
    {"loading", {{0.04f, 0.05f, 0.07f, 1}}},
    {"dialog", {{0.13f, 0.16f, 0.21f, 1}}},  // opaque: a panel hides the view it stops
    {"panel", {{0.09f, 0.12f, 0.16f, 1}}},
    {"stats", {{0.15f, 0.19f, 0.24f, 0.92f}}},
    {"cash", {{0.12f, 0.28f, 0.16f, 0.95f}}},
    {"coin", {{0.96f, 0.78f, 0.2f, 1}}},
    {"health", {{0.8f, 0.16f, 0.14f, 1}}},
    {"icon", {{0.82f, 0.84f, 0.86f, 1}}},
    {"background", {{0.12f, 0.15f, 0.19f, 1}}},  // before "back": a whole screen's backdrop, not a back button
    {"back", {{0.82f, 0.84f, 0.86f, 1}}},
    {"crosshair", {{1, 1, 1, 0.9f}}},
    {"button", {{0.86f, 0.5f, 0.12f, 1}}},
    {"btn", {{0.86f, 0.5f, 0.12f, 1}}},
    {"_bg", {{0.12f, 0.15f, 0.19f, 0.95f}}},
    {"bg", {{0.12f, 0.15f, 0.19f, 0.95f}}},
};

// Portraits and the like by number: avatar_0 .. avatar_N get distinct hues.
const Color kNumbered[] = {{0.35f, 0.55f, 0.8f, 1}, {0.75f, 0.35f, 0.35f, 1}, {0.4f, 0.7f, 0.4f, 1},
                           {0.7f, 0.55f, 0.25f, 1}, {0.6f, 0.4f, 0.75f, 1},  {0.3f, 0.7f, 0.7f, 1}};

}  // namespace

SpriteStyle StyleOfSprite(const std::string& sprite) {
  std::string n;
  for (char c : sprite) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Rule& r : kRules)
    if (n.find(r.word) != std::string::npos) return r.style;
  uint32_t h = 2166136261u;
  for (char c : n) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  if (!n.empty() && std::isdigit(static_cast<unsigned char>(n.back())))
    return {kNumbered[static_cast<size_t>(n.back() - '0') % (sizeof kNumbered / sizeof kNumbered[0])]};
  // Muted: each channel 0.3..0.7.
  return {{0.3f + 0.4f * static_cast<float>(h & 0xFF) / 255.0f, 0.3f + 0.4f * static_cast<float>((h >> 8) & 0xFF) / 255.0f,
           0.3f + 0.4f * static_cast<float>((h >> 16) & 0xFF) / 255.0f, 1}};
}

}  // namespace outpost::render
