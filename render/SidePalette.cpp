/*
 * Supplies the sets of side and pickup colours, and the colour maths for judging how far apart two
 * colours look. FromStore turns the stored setting into one of two fixed palettes and falls back
 * to the standard one. The simulation and the distance both undo the sRGB curve first, since their
 * matrices work on linear light; feeding simulated colours to ColourDistance measures a pair as a
 * colour-blind player sees it.
 */
#include "render/SidePalette.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace outpost::render {

SidePalette SidePalette::Standard() {
  SidePalette p;
  p.enemy = {0.95f, 0.38f, 0.18f, 1};      // red-orange
  p.companion = {0.25f, 0.70f, 1.00f, 1};  // cyan-blue
  p.boss = {1.00f, 0.75f, 0.20f, 1};       // gold
  p.pickup = {0.45f, 0.85f, 0.30f, 1};     // green
  p.enemyAccent = {0.72f, 0.13f, 0.10f, 1};
  p.companionAccent = {0.20f, 0.55f, 0.85f, 1};
  return p;
}

SidePalette SidePalette::ColourBlind() {
  SidePalette p;
  p.enemy = {0.90f, 0.35f, 0.00f, 1};      // vermillion
  p.companion = {0.20f, 0.55f, 1.00f, 1};  // blue
  p.boss = {0.95f, 0.45f, 0.05f, 1};       // the enemy's hue, a little lighter
  p.pickup = {1.00f, 1.00f, 1.00f, 1};     // white
  // The accents repeat the outline colours exactly, so each side shows a single hue here, unlike
  // in Standard().
  p.enemyAccent = {0.90f, 0.35f, 0.00f, 1};
  p.companionAccent = {0.20f, 0.55f, 1.00f, 1};
  return p;
}

SidePalette SidePalette::FromStore(Engine& engine) {
  const auto stored = engine.Store().FindInt(kKey);
  if (!stored || *stored == 0) return Standard();
  if (*stored == 1) return ColourBlind();
  // The value is part of the log key, so a second, different bad value is reported under its own
  // key.
  engine.LogOnce("SidePalette." + std::to_string(*stored), std::string("SidePalette: stored ") + kKey + " " +
                                                               std::to_string(*stored) +
                                                               " is no palette; drawn with the standard one");
  return Standard();
}

namespace {

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }

// Severity 1 of each kind, rows mapping linear r, g, b.
constexpr float kMachado[3][3][3] = {
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}},
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}},
    {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}},
};

struct Lab {
  float l, a, b;
};

Lab ToLab(Color c) {
  const float r = ToLinear(Clamp01(c.r)), g = ToLinear(Clamp01(c.g)), b = ToLinear(Clamp01(c.b));
  // sRGB primaries, D65 white.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  // Cube root with a straight piece near black; the two meet at about 0.207. White gives f = 1 and
  // so l = 100, black gives 16/116 and l = 0.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

Color SimulateColourBlindness(Color c, ColourBlindness kind) {
  // The enum's order must match the order of the matrices.
  const auto& m = kMachado[static_cast<int>(kind)];
  const float in[3] = {ToLinear(Clamp01(c.r)), ToLinear(Clamp01(c.g)), ToLinear(Clamp01(c.b))};
  float out[3];
  // Rows with negative weights can leave 0..1, so the result is clamped before encoding: full
  // green under the first matrix gives red 1.05, held to 1. Each row sums to about 1, which leaves
  // greys nearly unchanged.
  for (int i = 0; i < 3; ++i) out[i] = ToSrgb(Clamp01(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]));
  return {out[0], out[1], out[2], c.a};
}

float ColourDistance(Color a, Color b) {
  const Lab p = ToLab(a), q = ToLab(b);
  return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace outpost::render
