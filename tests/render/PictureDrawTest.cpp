// Pictures from content/images: an Image whose sprite has a PNG file draws the file's texels
// (tinted, filled, under its label), a sprite without one keeps its flat look, and the
// pictures the game ships all decode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <stb_image_write.h>  // the implementation comes with Debian's libstb

#include <filesystem>
#include <fstream>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "render/FrameRenderer.h"
#include "render/SpriteImages.h"
#include "render/SpriteStyles.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};
bool Near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
Rgb At(const PixelImage& img, int x, int y) {
  uint8_t p[4];
  img.At(x, y, p);
  return {p[0], p[1], p[2]};
}
Rgb Of(Color c) { return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)}; }
const Rgb kBackdrop{18, 23, 31};

class PictureDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
    RegisterGameClasses();
    dir_ = fs::path(::testing::TempDir()) / ("outpost-pictures-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "images");
    // 16×8: the left half red, the right half blue, fully opaque.
    std::vector<unsigned char> texels(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        unsigned char* p = &texels[(y * 16 + x) * 4];
        p[0] = x < 8 ? 230 : 20;
        p[1] = 20;
        p[2] = x < 8 ? 20 : 230;
        p[3] = 255;
      }
    ASSERT_TRUE(stbi_write_png((dir_ / "images/halves.png").c_str(), 16, 8, 4, texels.data(), 16 * 4));
    std::ofstream(dir_ / "images/broken.png") << "not a png at all";
    EngineConfig config;
    config.contentDir = dir_.string();
    engine_ = std::make_unique<Engine>(config);
    InstallPlatformModules(*engine_);
    renderer_ = std::make_unique<FrameRenderer>();
    canvas_ = engine_->Objects().CreateEntity("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  void TearDown() override {
    renderer_.reset();
    engine_.reset();
    fs::remove_all(dir_);
  }
  // An image centred at `centre` (reference px, top-left origin) of `size`.
  Image* Picture(const char* sprite, Vec2 centre, Vec2 size) {
    Entity* e = engine_->Objects().CreateEntity(sprite, canvas_);
    UiRect* r = e->AddComponent<UiRect>();
    r->anchorMin = r->anchorMax = {centre.x / UiRect::kReferenceWidth, 1 - centre.y / UiRect::kReferenceHeight};
    r->size = size;
    Image* img = e->AddComponent<Image>();
    img->sprite = sprite;
    return img;
  }
  PixelImage Draw() {
    engine_->RunFrame(1.0 / 60);
    renderer_->Draw(*engine_, 1280, 720);
    return renderer_->Capture();
  }

  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<FrameRenderer> renderer_;
  Entity* canvas_ = nullptr;
};

TEST_F(PictureDrawTest, APictureFileIsDrawnStretchedTintedAndFilled) {
  Image* plain = Picture("halves", {300, 200}, {320, 160});   // x 140..460, y 120..280
  Image* tinted = Picture("halves", {900, 200}, {320, 160});  // x 740..1060
  tinted->color = {1, 1, 1, 0.5f};
  Image* bar = Picture("halves", {300, 500}, {320, 80});      // x 140..460, y 460..540
  bar->fillMethod = ImageFillMethod::Horizontal;
  bar->SetFillAmount(0.25f);                                   // x 140..220: red only
  Text* label = engine_->Objects().CreateEntity("Label", plain->GetEntity())->AddComponent<Text>();
  label->GetEntity()->AddComponent<UiRect>()->size = {300, 60};
  label->text = "WWW";
  label->fontSize = 48;
  label->alignment = TextAlignment::Center;

  PixelImage img = Draw();
  EXPECT_TRUE(Near(At(img, 160, 130), {230, 20, 20})) << "left half of the picture";
  EXPECT_TRUE(Near(At(img, 440, 270), {20, 20, 230})) << "right half";
  // Half alpha over the backdrop.
  EXPECT_TRUE(Near(At(img, 760, 130), {(230 + 18) / 2, (20 + 23) / 2, (20 + 31) / 2}, 10));
  EXPECT_TRUE(Near(At(img, 150, 500), {230, 20, 20}));
  EXPECT_TRUE(Near(At(img, 240, 500), kBackdrop)) << "past the fill";
  // The label over the picture still draws its glyphs from the font atlas.
  int white = 0;
  for (int y = 170; y < 230; ++y)
    for (int x = 150; x < 450; ++x) {
      Rgb c = At(img, x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
  EXPECT_GT(white, 400);
}

TEST_F(PictureDrawTest, SpritesWithoutAGoodFileKeepTheirFlatLook) {
  DebugLog().SetEchoToStderr(false);
  struct Case {
    const char* sprite;
    bool logged;
  };
  const Case cases[] = {
      {"no_such_picture", false},  // most sprites have no file: no noise
      {"broken", true},            // a file that is not a picture is told once
      {"../images/halves", false}, // never a path out of the picture folder
      {"images/halves", false},
  };
  float x = 160;
  std::vector<Rgb> expect;
  for (const Case& c : cases) {
    Picture(c.sprite, {x, 360}, {200, 200});
    expect.push_back(Of(StyleOfSprite(c.sprite).color));
    x += 300;
  }
  size_t before = DebugLog().Lines().size();
  PixelImage img = Draw();
  Draw();  // a second frame reads no file again
  size_t logged = DebugLog().Lines().size() - before;
  DebugLog().SetEchoToStderr(true);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(Near(At(img, 160 + 300 * static_cast<int>(i), 360), expect[i])) << cases[i].sprite;
  EXPECT_EQ(logged, 1u);
  EXPECT_FALSE(SpriteImages::IsFileName("../x"));
  EXPECT_FALSE(SpriteImages::IsFileName(".hidden"));
  EXPECT_FALSE(SpriteImages::IsFileName("a/b"));
  EXPECT_TRUE(SpriteImages::IsFileName("weapon_12"));
}

// The main menu's icon buttons (settings, back) show their pictures, not flat grey squares,
// and no button of the opening screen lies over another.
TEST(MainMenuPictures, IconButtonsAreDrawnAsPicturesAndNoButtonsOverlap) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  RegisterGameClasses();
  Engine engine;
  InstallPlatformModules(engine);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("MainMenu")) << engine.Scenes().LastLoadError();
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
  FrameRenderer renderer;
  renderer.Draw(engine, 1280, 720);
  PixelImage img = renderer.Capture();

  std::vector<std::pair<std::string, ScreenRectPx>> buttons;
  for (Button* b : engine.Objects().FindComponents<Button>())
    if (b->GetEntity()->ActiveInHierarchy())
      if (UiRect* r = b->GetEntity()->GetComponent<UiRect>()) buttons.push_back({b->GetEntity()->Path(), r->ScreenRect()});
  ASSERT_GE(buttons.size(), 8u);
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const ScreenRectPx &a = buttons[i].second, &b = buttons[j].second;
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << buttons[i].first << " overlaps " << buttons[j].first;
    }

  // The corner buttons stay over every screen of the menu: nothing a screen shows may lie
  // under them (full-screen backdrops aside).
  for (const char* corner : {"Canvas/btnSetting", "Canvas/BtnOnBack"}) {
    ScreenRectPx c = engine.Scenes().ActiveScene()->FindPath(corner)->GetComponent<UiRect>()->ScreenRect();
    std::vector<Entity*> stack;
    for (auto& child : engine.Scenes().ActiveScene()->FindPath("Canvas")->Children()) stack.push_back(child.get());
    while (!stack.empty()) {
      Entity* e = stack.back();
      stack.pop_back();
      for (auto& child : e->Children()) stack.push_back(child.get());
      if (e->Path() == corner) continue;
      UiRect* r = e->GetComponent<UiRect>();
      bool drawn = e->GetComponent<Button>() || e->GetComponent<Text>() ||
                   (e->GetComponent<Image>() && !e->GetComponent<Image>()->sprite.empty());
      if (!r || !drawn) continue;
      ScreenRectPx a = r->ScreenRect();
      if (a.w * a.h > 0.5f * 1280 * 720 || a.w <= 0 || a.h <= 0) continue;
      bool apart = a.x + a.w <= c.x || c.x + c.w <= a.x || a.y + a.h <= c.y || c.y + c.h <= a.y;
      EXPECT_TRUE(apart) << e->Path() << " lies under " << corner;
    }
  }

  // What lies under the corner buttons: the same frame without them.
  for (const char* path : {"Canvas/btnSetting", "Canvas/BtnOnBack"}) engine.Scenes().ActiveScene()->FindPath(path)->SetActive(false);
  renderer.Draw(engine, 1280, 720);
  PixelImage bare = renderer.Capture();
  for (const char* path : {"Canvas/btnSetting", "Canvas/BtnOnBack"}) engine.Scenes().ActiveScene()->FindPath(path)->SetActive(true);
  for (const char* path : {"Canvas/btnSetting", "Canvas/BtnOnBack"}) {
    Entity* e = engine.Scenes().ActiveScene()->FindPath(path);
    ASSERT_NE(e, nullptr) << path;
    ScreenRectPx r = e->GetComponent<UiRect>()->ScreenRect();
    // A flat square covers its rect; the icon leaves the screen under it visible around its
    // light shape.
    int under = 0, light = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x, ++all) {
        Rgb c = At(img, x, y);
        under += Near(c, At(bare, x, y), 6);
        light += c.r + c.g + c.b > 550;
      }
    EXPECT_GT(under, all / 6) << path << " is still a flat square";
    EXPECT_GT(light, all / 6) << path;
  }
  // The gear's hole shows the screen under it.
  ScreenRectPx gear = engine.Scenes().ActiveScene()->FindPath("Canvas/btnSetting")->GetComponent<UiRect>()->ScreenRect();
  const int gx = static_cast<int>(gear.x + gear.w / 2), gy = static_cast<int>(gear.y + gear.h / 2);
  EXPECT_TRUE(Near(At(img, gx, gy), At(bare, gx, gy), 10));
}

// Screens put white labels on their backdrops: a backdrop's flat look must stay dark, even
// when its name holds a word of a brighter look ("back" of a back button).
TEST(SpriteLooks, ScreenBackdropsAreDarkUnderWhiteLabels) {
  for (const char* name : {"armoury_background", "loadout_background", "daily_background", "characters_background",
                           "panel_bg", "dialog_bg", "loading_bg", "stats_bg"}) {
    Color c = StyleOfSprite(name).color;
    EXPECT_LT(0.3f * c.r + 0.59f * c.g + 0.11f * c.b, 0.3f) << name;
  }
}

TEST(ShippedPictures, EveryPictureDecodesAndShowsSomething) {
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(OUTPOST_CONTENT_DIR) / "images")) {
    if (entry.path().extension() != ".png") continue;
    ++count;
    Picture p;
    std::string error;
    ASSERT_TRUE(LoadPicture(entry.path().string(), p, error)) << entry.path() << ": " << error;
    EXPECT_TRUE(SpriteImages::IsFileName(entry.path().stem().string())) << entry.path();
    EXPECT_LE(std::max(p.width, p.height), 512) << entry.path();
    size_t opaque = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) opaque += p.rgba[i] > 128;
    EXPECT_GT(opaque, p.rgba.size() / 4 / 20) << entry.path() << " is nearly empty";
  }
  for (const char* name : {"crosshair", "headshot", "coin", "medkit", "grenade", "weapon_0", "weapon_12",
                           "settings_icon", "back_icon"})
    EXPECT_TRUE(fs::exists(fs::path(OUTPOST_CONTENT_DIR) / "images" / (std::string(name) + ".png"))) << name;
  EXPECT_GE(count, 20u);
}

}  // namespace
}  // namespace outpost::render
