// Every weapon model as the player holds it in view (the 13 of the armoury's catalogue, the
// knife among them, with the grenade launcher and the smoke grenade), each a still from the eye
// over a plain background, kept side by side in one picture. Each must read as its own weapon
// (its outline differs from every other's) and have a muzzle point at its business end, where
// flashes and tracers start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/core/WeaponCatalogue.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "render/FrameRenderer.h"
#include "render/ViewWeapon.h"
#include "tests/render/LookShots.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

constexpr int kW = 384, kH = 216;
constexpr float kFov = 60;
const Color kBackground{0.0f, 0.9f, 0.9f, 1};  // a cyan no weapon or sleeve is painted in

// Which pixels the model covers: those away from the background colour.
std::vector<bool> Silhouette(const PixelImage& img) {
  std::vector<bool> mask(static_cast<size_t>(img.width * img.height));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint8_t p[4];
      img.At(x, y, p);
      const int d = std::abs(p[0] - 0) + std::abs(p[1] - 230) + std::abs(p[2] - 230);
      mask[static_cast<size_t>(y * img.width + x)] = d > 60;
    }
  return mask;
}

TEST(WeaponLookTest, EachWeaponInViewHasItsOwnOutlineAndAMuzzleAtItsEnd) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  FrameRenderer renderer;
  ASSERT_TRUE(renderer.Ready());
  Engine engine{EngineConfig{}};
  InstallPlatformModules(engine);

  struct Still {
    std::string name;
    std::vector<bool> mask;
  };
  std::vector<Still> stills;
  PixelImage sheet;
  const int columns = 5, rows = (kWeaponModelCount + columns - 1) / columns;
  sheet.width = kW * columns;
  sheet.height = kH * rows;
  sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 0);
  TextureTarget target;
  for (int i = 0; i < kWeaponModelCount; ++i) {
    const auto id = static_cast<WeaponModelId>(i);
    const std::string name = WeaponModelOf(id).name;
    SCOPED_TRACE(name);
    ViewWeaponState state;
    state.model = id;
    std::vector<ModelPart> parts;
    const Vec3 muzzle = BuildViewWeapon(state, parts);
    ASSERT_TRUE(renderer.Scene().DrawStill(engine, parts, kFov, kBackground, target, kW, kH));
    const PixelImage img = target.Read();
    for (int y = 0; y < kH; ++y)
      std::copy_n(&img.rgba[static_cast<size_t>(y * kW * 4)], kW * 4,
                  &sheet.rgba[static_cast<size_t>(((i / columns) * kH + y) * sheet.width + (i % columns) * kW) * 4]);
    Still still{name, Silhouette(img)};
    const auto covered = std::count(still.mask.begin(), still.mask.end(), true);
    EXPECT_GT(covered, kW * kH / 150) << "hardly anything in view";

    // The muzzle in front of the eye, on screen, on or next to the model's outline.
    ASSERT_GT(muzzle.z, 0.05f);
    const float f = (kH * 0.5f) / std::tan(kFov * 0.5f * kDegToRad);
    const int mx = static_cast<int>(kW * 0.5f + muzzle.x / muzzle.z * f);
    const int my = static_cast<int>(kH * 0.5f - muzzle.y / muzzle.z * f);
    ASSERT_TRUE(mx >= 0 && mx < kW && my >= 0 && my < kH) << "muzzle off screen at " << mx << "," << my;
    bool near = false;
    for (int y = std::max(0, my - 6); y <= std::min(kH - 1, my + 6) && !near; ++y)
      for (int x = std::max(0, mx - 6); x <= std::min(kW - 1, mx + 6) && !near; ++x)
        near = still.mask[static_cast<size_t>(y * kW + x)];
    EXPECT_TRUE(near) << "the muzzle at " << mx << "," << my << " is away from the model";
    stills.push_back(std::move(still));
  }
  testing::KeepShot(sheet, "weapons_in_view");

  // Outlines: of the pixels either of two covers, enough are covered by one only.
  for (size_t a = 0; a < stills.size(); ++a)
    for (size_t b = a + 1; b < stills.size(); ++b) {
      size_t either = 0, one = 0;
      for (size_t p = 0; p < stills[a].mask.size(); ++p) {
        either += stills[a].mask[p] || stills[b].mask[p];
        one += stills[a].mask[p] != stills[b].mask[p];
      }
      EXPECT_GT(static_cast<double>(one) / static_cast<double>(std::max<size_t>(either, 1)), 0.08)
          << stills[a].name << " and " << stills[b].name << " look alike in view";
    }
}

// Each catalogue weapon a level draws by its own name shows its own model, whatever the
// armoury's selection (the heavy machine gun once showed as an AK-47).
TEST(WeaponLookTest, EachCatalogueWeaponIsDrawnAsItsOwnModel) {
  for (const CatalogueEntry& entry : kWeaponCatalogue) {
    if (entry.levelName.empty()) continue;
    const std::string name(entry.levelName);
    for (int selected : {-1, 0, 5, 11})
      EXPECT_EQ(static_cast<int>(WeaponModelForName(name, selected)), entry.number) << name << " with " << selected;
  }
  EXPECT_EQ(WeaponModelForName("8AssaultSniper", -1), WeaponModelId::M249);
}

}  // namespace
}  // namespace outpost::render
