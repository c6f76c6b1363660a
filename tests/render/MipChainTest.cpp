#include "render/MipChain.h"

#include <gtest/gtest.h>

namespace outpost::render {
namespace {

// One RGBA texel per value, the same in all four channels.
std::vector<unsigned char> Grey(std::initializer_list<int> values) {
  std::vector<unsigned char> out;
  for (int v : values)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(v));
  return out;
}

// Each level is the rounded 2×2 average of the one above, with GL's sizes (halved, rounded
// down, at least 1): an odd last column or row is folded into its neighbour, never read past.
TEST(MipChainTest, HalvingAveragesEachTwoByTwoBlockWithGlSizes) {
  struct Case {
    const char* what;
    int width, height;
    std::vector<unsigned char> in, out;
  };
  const Case cases[] = {
      {"2x2 to 1x1, rounded to nearest", 2, 2, Grey({0, 1, 1, 1}), Grey({1})},
      {"4x2 to 2x1", 4, 2, Grey({0, 0, 100, 200, 0, 0, 100, 200}), Grey({0, 150})},
      {"3x1 to 1x1: the odd column is left out", 3, 1, Grey({10, 30, 250}), Grey({20})},
      {"1x3 to 1x1", 1, 3, Grey({10, 30, 250}), Grey({20})},
      {"1x1 stays 1x1", 1, 1, Grey({77}), Grey({77})},
  };
  for (const Case& c : cases) EXPECT_EQ(HalveRgba(c.in, c.width, c.height), c.out) << c.what;

  // Channels are averaged on their own (alpha is the surfaces' tint mask).
  const std::vector<unsigned char> rgba = {255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(HalveRgba(rgba, 2, 2), (std::vector<unsigned char>{128, 128, 128, 191}));
}

TEST(MipChainTest, LevelsGoDownToOneTexel) {
  EXPECT_EQ(MipLevelCount(256, 256), 9);
  EXPECT_EQ(MipLevelCount(300, 20), 9);  // 300 150 75 37 18 9 4 2 1
  EXPECT_EQ(MipLevelCount(1, 1), 1);
}

}  // namespace
}  // namespace outpost::render
