// The side colours stay apart for colour-blind players: each kind is simulated on the
// palette and every pair that must read apart (enemy, companion, pickup; the boss against
// the companion and the pickup; the two sides' accents) keeps a clear colour distance.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "game/core/AccessibilitySettings.h"
#include "render/SidePalette.h"
#include "render/TextFit.h"

namespace outpost::render {
namespace {

constexpr ColourBlindness kKinds[] = {ColourBlindness::Protanopia, ColourBlindness::Deuteranopia,
                                      ColourBlindness::Tritanopia};
const char* const kKindNames[] = {"protanopia", "deuteranopia", "tritanopia"};

struct Pair {
  const char* what;
  Color a, b;
};
std::vector<Pair> PairsOf(const SidePalette& p) {
  return {{"enemy/companion", p.enemy, p.companion},   {"enemy/pickup", p.enemy, p.pickup},
          {"companion/pickup", p.companion, p.pickup}, {"boss/companion", p.boss, p.companion},
          {"boss/pickup", p.boss, p.pickup},           {"accents", p.enemyAccent, p.companionAccent}};
}
// The smallest distance of any pair under any kind (and with full colour vision).
std::pair<float, std::string> Closest(const SidePalette& p) {
  std::pair<float, std::string> worst{1e9f, ""};
  for (const Pair& pair : PairsOf(p)) {
    const float normal = ColourDistance(pair.a, pair.b);
    if (normal < worst.first) worst = {normal, std::string(pair.what) + " (full colour vision)"};
    for (int k = 0; k < 3; ++k) {
      const float d =
          ColourDistance(SimulateColourBlindness(pair.a, kKinds[k]), SimulateColourBlindness(pair.b, kKinds[k]));
      if (d < worst.first) worst = {d, std::string(pair.what) + " under " + kKindNames[k]};
    }
  }
  return worst;
}

// The simulation itself: each kind merges its own confusion pair and leaves the others'.
TEST(SidePalette, EachKindOfColourBlindnessMergesItsOwnConfusionColours) {
  struct Case {
    const char* what;
    Color a, b;
    ColourBlindness merged;
  };
  const Case cases[] = {
      {"crimson/dark green", {1, 0, 0.2f, 1}, {0, 0.4f, 0.2f, 1}, ColourBlindness::Protanopia},
      {"red/olive", {0.8f, 0.2f, 0.2f, 1}, {0.3f, 0.6f, 0.1f, 1}, ColourBlindness::Deuteranopia},
      {"green/cyan", {0, 0.8f, 0, 1}, {0, 0.8f, 0.8f, 1}, ColourBlindness::Tritanopia},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(ColourDistance(c.a, c.b), 80) << "apart with full colour vision";
    for (int k = 0; k < 3; ++k) {
      const float d = ColourDistance(SimulateColourBlindness(c.a, kKinds[k]), SimulateColourBlindness(c.b, kKinds[k]));
      if (kKinds[k] == c.merged)
        EXPECT_LT(d, 15) << kKindNames[k];
      else
        EXPECT_GT(d, 40) << kKindNames[k];
    }
  }
  // Grey stays grey: the simulation only moves hues.
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  for (ColourBlindness k : kKinds) EXPECT_LT(ColourDistance(SimulateColourBlindness(grey, k), grey), 1.5f);
}

// At least 40 (colours that read as different at a glance) for every pair under every kind;
// the standard palette's green pickup glow is what a red-green blind player loses against
// the enemy's red-orange, the reason for the choice.
TEST(SidePalette, TheColourBlindPaletteKeepsSidesAndPickupsApartUnderEveryKind) {
  const auto [safe, safeWhat] = Closest(SidePalette::ColourBlind());
  EXPECT_GE(safe, 40) << "closest: " << safeWhat;
  const auto [standard, standardWhat] = Closest(SidePalette::Standard());
  EXPECT_LT(standard, 25) << "closest: " << standardWhat;
}

// The renderer reads the keys the menu's accessibility screen writes, over the same range.
TEST(SidePalette, TheRendererReadsTheKeysTheSettingsScreenWrites) {
  EXPECT_STREQ(SidePalette::kKey, kPaletteKey);
  EXPECT_STREQ(TextScale::kKey, kTextSizeKey);
  EXPECT_EQ(TextScale::kMinPercent, kTextSizes.front());
  EXPECT_EQ(TextScale::kMaxPercent, kTextSizes.back());
}

TEST(SidePalette, TheStoredChoiceIsDrawnAndAStrayValueIsTheStandardOne) {
  DebugLog().SetEchoToStderr(false);
  struct Case {
    int stored;  // -1 none stored
    bool colourBlind;
    bool logged;
  };
  for (const Case c : {Case{-1, false, false}, Case{0, false, false}, Case{1, true, false}, Case{7, false, true}}) {
    SCOPED_TRACE(c.stored);
    Engine engine;
    if (c.stored >= 0) engine.Store().SetInt(SidePalette::kKey, c.stored);
    const size_t mark = DebugLog().Lines().size();
    const SidePalette p = SidePalette::FromStore(engine);
    const Color expected = (c.colourBlind ? SidePalette::ColourBlind() : SidePalette::Standard()).pickup;
    EXPECT_EQ(p.pickup.g, expected.g);
    EXPECT_EQ(p.pickup.b, expected.b);
    EXPECT_EQ(DebugLog().Lines().size() > mark, c.logged);
  }
  DebugLog().SetEchoToStderr(true);
}

}  // namespace
}  // namespace outpost::render
