// Screenshot checks of the widget drawing: panels appear where their UiRect puts them, labels
// put glyph pixels inside their rect and nowhere else, widget states change what is drawn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/GameClasses.h"
#include "platform/PlatformModules.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/ThrownGrenade.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "render/DebugOverlay.h"
#include "render/EffectParticles.h"
#include "render/FrameRenderer.h"
#include "render/TextFit.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

struct Rgb {
  int r, g, b;
};

class UiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window_ = testing::SharedWindow(why);
    if (!window_) GTEST_SKIP() << "no OpenGL context: " << why;
    RegisterGameClasses();
    engine_ = std::make_unique<Engine>();
    InstallPlatformModules(*engine_);
    renderer_ = std::make_unique<FrameRenderer>();
    ASSERT_TRUE(renderer_->Ready());
    canvas_ = engine_->Objects().CreateEntity("Canvas");
    canvas_->AddComponent<Canvas>();
  }

  Entity* Widget(const char* name, Entity* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Entity* e = engine_->Objects().CreateEntity(name, parent);
    UiRect* r = e->AddComponent<UiRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->position = position;
    r->size = size;
    return e;
  }
  Image* Panel(const char* name, Entity* parent, Vec2 anchor, Vec2 size, Color c) {
    Image* img = Widget(name, parent, anchor, {}, size)->AddComponent<Image>();
    img->color = c;
    return img;
  }

  PixelImage Draw() {
    engine_->RunFrame(1.0 / 60);
    renderer_->Draw(*engine_, 1280, 720);
    return renderer_->Capture();
  }
  static Rgb At(const PixelImage& img, int x, int y) {
    uint8_t p[4];
    img.At(x, y, p);
    return {p[0], p[1], p[2]};
  }
  static bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Pixels brighter than `level` in every channel within [x0,x1)×[y0,y1).
  static int Bright(const PixelImage& img, int x0, int y0, int x1, int y1, int level = 200) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb c = At(img, x, y);
        if (c.r > level && c.g > level && c.b > level) ++n;
      }
    return n;
  }

  RenderWindow* window_ = nullptr;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<FrameRenderer> renderer_;
  Entity* canvas_ = nullptr;
};

const Rgb kBackdrop{18, 23, 31};  // the menu backdrop, 0.07 0.09 0.12

TEST_F(UiDrawTest, PanelAndLabelAreWhereTheLayoutPutsThem) {
  // Centred on (320, 360): x 120..520, y 210..510.
  Image* panel = Panel("Panel", canvas_, {0.25f, 0.5f}, {400, 300}, {0.8f, 0.1f, 0.1f, 1});
  // Inside the panel, centred: x 170..470, y 320..400.
  Text* label = Widget("Title", panel->GetEntity(), {0.5f, 0.5f}, {}, {300, 80})->AddComponent<Text>();
  label->text = "PLAY NOW";
  label->fontSize = 48;
  label->alignment = TextAlignment::Center;
  EXPECT_EQ((label->GetEntity()->GetComponent<UiRect>()->ScreenRect()), (ScreenRectPx{170, 320, 300, 80}));

  PixelImage img = Draw();
  ASSERT_EQ(img.width, 1280);
  Rgb red{204, 26, 26};
  for (auto [x, y] : {std::pair{125, 215}, {515, 505}, {125, 505}, {500, 230}}) EXPECT_TRUE(Near(At(img, x, y), red)) << x << "," << y;
  for (auto [x, y] : {std::pair{115, 360}, {525, 360}, {320, 205}, {320, 515}, {900, 360}})
    EXPECT_TRUE(Near(At(img, x, y), kBackdrop)) << x << "," << y;
  // Glyphs of a 48 px line cover a good part of the label's rect, and nothing outside it.
  EXPECT_GT(Bright(img, 170, 320, 470, 400), 1500);
  EXPECT_EQ(Bright(img, 120, 210, 520, 318), 0);
  EXPECT_EQ(Bright(img, 120, 402, 520, 510), 0);

  // The screenshot file is a PNG of the same frame.
  std::string path = ::testing::TempDir() + "ui_panel-" + std::to_string(::getpid()) + ".png", error;
  ASSERT_TRUE(WritePng(img, path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {0};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::remove(path.c_str());
}

TEST_F(UiDrawTest, AlignmentMovesTheTextWithinItsRect) {
  struct Case {
    TextAlignment alignment;
    int inkFrom, inkTo;  // x range (of the 600 px rect at 340..940) that must hold the ink
  };
  for (Case c : {Case{TextAlignment::Left, 340, 540}, Case{TextAlignment::Center, 540, 740},
                 Case{TextAlignment::Right, 740, 940}}) {
    Text* t = Widget("Label", canvas_, {0.5f, 0.5f}, {}, {600, 60})->AddComponent<Text>();
    t->text = "ABC";
    t->fontSize = 40;
    t->alignment = c.alignment;
    PixelImage img = Draw();
    int inside = Bright(img, c.inkFrom, 330, c.inkTo, 390);
    int all = Bright(img, 300, 300, 980, 420);
    EXPECT_GT(inside, 200) << static_cast<int>(c.alignment);
    EXPECT_EQ(inside, all) << static_cast<int>(c.alignment);
    engine_->Objects().DestroyImmediate(t->GetEntity());
  }
}

// The player's text size shows in the next frame: a label with room grows by the chosen share,
// one whose box is full stays inside it.
TEST_F(UiDrawTest, TheChosenTextSizeGrowsLabelsAsFarAsTheirBoxes) {
  Text* roomy = Widget("Roomy", canvas_, {0.5f, 0.75f}, {}, {900, 160})->AddComponent<Text>();
  roomy->text = "ABC";
  roomy->fontSize = 40;
  roomy->alignment = TextAlignment::Center;
  Text* full = Widget("Full", canvas_, {0.5f, 0.25f}, {}, {200, 60})->AddComponent<Text>();
  full->text = "WWWW";
  full->fontSize = 40;
  full->alignment = TextAlignment::Center;
  // Ink columns of a band of rows: the text's drawn width.
  auto inkWidth = [&](const PixelImage& img, int y0, int y1) {
    int from = 1280, to = -1;
    for (int x = 0; x < 1280; ++x)
      if (Bright(img, x, y0, x + 1, y1) > 0) {
        from = std::min(from, x);
        to = x;
      }
    return to >= from ? to - from + 1 : 0;
  };
  const PixelImage before = Draw();
  // Roomy: y 100..260; full: y 510..570.
  const int roomyBefore = inkWidth(before, 100, 260), fullBefore = inkWidth(before, 510, 570);
  ASSERT_GT(roomyBefore, 40);
  engine_->Store().SetInt(TextScale::kKey, 150);
  const PixelImage after = Draw();
  EXPECT_NEAR(static_cast<float>(inkWidth(after, 100, 260)) / roomyBefore, 1.5f, 0.08f);
  EXPECT_LE(inkWidth(after, 510, 570), 201) << "a full box keeps its text inside";
  EXPECT_GT(inkWidth(after, 510, 570), fullBefore) << "and grows as far as it may";
}

TEST_F(UiDrawTest, CanvasSortingOrderAndHierarchyDecideWhatIsOnTop) {
  Entity* top = engine_->Objects().CreateEntity("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  canvas_->GetComponent<Canvas>()->sortingOrder = 1;
  Panel("Blue", top, {0.5f, 0.5f}, {200, 200}, {0.1f, 0.1f, 0.9f, 1});
  Panel("Green", canvas_, {0.5f, 0.5f}, {400, 400}, {0.1f, 0.8f, 0.1f, 1});
  Panel("Later", canvas_, {0.3f, 0.5f}, {100, 100}, {0.9f, 0.9f, 0.1f, 1});  // after Green: over it
  PixelImage img = Draw();
  EXPECT_TRUE(Near(At(img, 640, 360), {26, 26, 230}));
  EXPECT_TRUE(Near(At(img, 470, 360), {26, 204, 26}));
  EXPECT_TRUE(Near(At(img, 384, 360), {230, 230, 26}));
}

TEST_F(UiDrawTest, FillAmountAndWidgetStatesChangeThePixels) {
  Image* bar = Panel("Bar", canvas_, {0.5f, 0.8f}, {400, 40}, {1, 1, 1, 1});
  bar->fillMethod = ImageFillMethod::Horizontal;
  bar->SetFillAmount(0.25f);  // x 440..540 of 440..840
  Image* face = Panel("Btn", canvas_, {0.2f, 0.3f}, {160, 80}, {0.2f, 0.6f, 1, 1});
  Button* button = face->GetEntity()->AddComponent<Button>();
  Slider* slider = Widget("Slider", canvas_, {0.7f, 0.3f}, {}, {300, 30})->AddComponent<Slider>();
  slider->SetValueWithoutNotify(0.5f);  // x 746..1046, knob at 896

  PixelImage img = Draw();
  EXPECT_TRUE(Near(At(img, 450, 144), {255, 255, 255}));
  EXPECT_TRUE(Near(At(img, 535, 144), {255, 255, 255}));
  EXPECT_TRUE(Near(At(img, 560, 144), kBackdrop));
  Rgb normal = At(img, 256, 504);
  EXPECT_TRUE(Near(normal, {51, 153, 255}));
  Rgb lit = At(img, 780, 504), dim = At(img, 1020, 504);
  EXPECT_GT(lit.r, dim.r + 100);  // the filled part of the track

  button->pressed = true;
  Rgb pressed = At(Draw(), 256, 504);
  EXPECT_LT(pressed.b, normal.b - 40);
  button->pressed = false;
  button->interactable = false;
  Rgb greyed = At(Draw(), 256, 504);
  EXPECT_FALSE(Near(greyed, normal, 20));

  bar->GetEntity()->SetActive(false);
  EXPECT_TRUE(Near(At(Draw(), 450, 144), kBackdrop));
}

TEST_F(UiDrawTest, AButtonsSkinIsRoundedLitFromAboveAndFromBelowWhilePressed) {
  // A "button" sprite has no picture file: it is dressed in the skin, tinted orange.
  Image* face = Panel("Btn", canvas_, {0.5f, 0.5f}, {240, 120}, {1, 1, 1, 1});  // x 520..760, y 300..420
  face->sprite = "button";
  Button* button = face->GetEntity()->AddComponent<Button>();
  auto luma = [](Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
  struct Case {
    bool pressed;
    bool topLighter;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    button->pressed = c.pressed;
    PixelImage img = Draw();
    Rgb top = At(img, 640, 312), bottom = At(img, 640, 408), mid = At(img, 640, 360);
    EXPECT_GT(mid.r, mid.b + 80) << "the face keeps the button's warm colour";
    EXPECT_EQ(luma(top) > luma(bottom) + 15, c.topLighter) << "pressed " << c.pressed;
    EXPECT_EQ(luma(bottom) > luma(top) + 15, !c.topLighter) << "pressed " << c.pressed;
    // The corners are rounded off: the screen under them shows.
    EXPECT_TRUE(Near(At(img, 521, 301), kBackdrop, 12)) << "pressed " << c.pressed;
  }
}

TEST_F(UiDrawTest, AScreenUnderAnOpaqueBackdropIsNotDrawnAndOneUnderAVeilIs) {
  // A screen of two widgets, then another screen's full-size backdrop with a panel on it.
  Image* under = Panel("Under", canvas_, {0.25f, 0.5f}, {200, 200}, {0.9f, 0.1f, 0.1f, 1});  // centred (320, 360)
  Widget("Caption", under->GetEntity(), {0.5f, 0.5f}, {}, {180, 40})->AddComponent<Text>()->text = "UNDER";
  Image* backdrop = Panel("Screen_bg", canvas_, {0.5f, 0.5f}, {1280, 720}, {0.1f, 0.1f, 0.1f, 1});
  backdrop->sprite = "screen_background";
  Panel("OnTop", backdrop->GetEntity(), {0.75f, 0.5f}, {200, 200}, {0.1f, 0.8f, 0.1f, 1});  // centred (960, 360)
  struct Case {
    float alpha;  // the backdrop's
    size_t hidden;
    bool underShows;
  };
  for (Case c : {Case{1, 2, false}, Case{0.5f, 0, true}}) {
    backdrop->color.a = c.alpha;
    PixelImage img = Draw();
    EXPECT_EQ(renderer_->LastHiddenWidgets(), c.hidden) << c.alpha;
    Rgb red = At(img, 250, 300);
    EXPECT_EQ(red.r > red.g + 60, c.underShows) << c.alpha;
    EXPECT_TRUE(Near(At(img, 960, 360), {26, 204, 26})) << "what lies on the backdrop is drawn, alpha " << c.alpha;
  }
}

TEST_F(UiDrawTest, AnimatedObjectsAreDrawnInFrontOfTheCamera) {
  Entity* camera = engine_->Objects().CreateEntity("Camera");
  camera->SetTag("MainCamera");
  camera->SetPosition({0, 1.2f, -4});
  Entity* soldier = engine_->Objects().CreateEntity("Soldier");
  soldier->AddComponent<Animator>();
  PixelImage img = Draw();
  EXPECT_TRUE(renderer_->Scene().LastStats().inLevel);
  EXPECT_EQ(renderer_->Scene().LastStats().figures, 1u);
  // The figure's torso is at the centre of the view, darker than the sky around it.
  Rgb centre = At(img, 640, 380), side = At(img, 200, 380);
  EXPECT_LT(centre.r + centre.g + centre.b + 120, side.r + side.g + side.b);
  // The crosshair is drawn over the middle of the screen.
  EXPECT_GT(Bright(img, 620, 350, 660, 370, 180), 10);
}

}  // namespace
}  // namespace outpost::render

namespace outpost::render {
namespace {

// A level from a scene file: geometry, a camera, an animated soldier and a HUD label.
TEST_F(UiDrawTest, LevelSceneDrawsGroundSkyFigureAndHud) {
  engine_.reset();
  EngineConfig config;
  config.contentDir = std::string(OUTPOST_CONTENT_DIR) + "/../tests/data";
  engine_ = std::make_unique<Engine>(config);
  InstallPlatformModules(*engine_);
  ASSERT_TRUE(engine_->Scenes().LoadSceneNow("RenderLevel")) << engine_->Scenes().LastLoadError();
  PixelImage img = Draw();
  const SceneStats& stats = renderer_->Scene().LastStats();
  EXPECT_TRUE(stats.inLevel);
  EXPECT_EQ(stats.figures, 1u);
  EXPECT_GE(stats.instances, 3u + 7u);  // 3 pieces, a figure of at least 7 boxes
  // Below the horizon: the green ground, lit; above it: the sky, bluer than it is red.
  Rgb ground = At(img, 100, 650), sky = At(img, 1000, 150);
  EXPECT_GT(ground.g, ground.r + 30);
  EXPECT_GT(ground.g, ground.b + 30);
  EXPECT_GT(sky.b, sky.r);
  // The wooden post left of centre, brown: red over blue.
  Rgb post = At(img, 360, 360);
  EXPECT_GT(post.r, post.b + 30);
  // The mesh sign above the soldier, red, lit on the side the camera sees.
  EXPECT_EQ(stats.meshTriangles, 2u);
  Rgb sign = At(img, 640, 270);
  EXPECT_GT(sign.r, sign.g + 80);
  // The HUD label's black panel at the top-left corner with white glyphs in it.
  EXPECT_TRUE(Near(At(img, 25, 25), {0, 0, 0}));
  EXPECT_GT(Bright(img, 20, 20, 320, 80), 300);
  if (const char* dump = std::getenv("OUTPOST_DUMP_SCREENSHOTS")) {
    std::string error;
    WritePng(img, std::string(dump) + "/level.png", error);
  }
}

}  // namespace
}  // namespace outpost::render

namespace outpost::render {
namespace {

TEST(EffectParticlesTest, EffectObjectsBurstOnceStreamBrieflyAndFade) {
  RegisterGameClasses();
  Engine engine;
  Entity* blood = engine.Objects().CreateEntity("BloodFX(Clone)");
  Entity* smoke = engine.Objects().CreateEntity("Barrel");
  smoke->SetTag("Smoke");
  Entity* plain = engine.Objects().CreateEntity("Crate");
  EXPECT_EQ(EffectKindOf(*blood), EffectKind::Blood);
  EXPECT_EQ(EffectKindOf(*smoke), EffectKind::Smoke);
  EXPECT_EQ(EffectKindOf(*plain), EffectKind::None);
  // A smoke grenade in flight is a body, not yet its smoke.
  Entity* thrown = engine.Objects().CreateEntity("SmokeGrenade");
  thrown->AddComponent<ThrownGrenade>();
  EXPECT_EQ(EffectKindOf(*thrown), EffectKind::None);

  EffectParticles p;
  std::vector<const Entity*> objects{blood, smoke, plain};
  p.Observe(objects, 0.1f);
  size_t first = p.Live().size();
  EXPECT_EQ(first, 14u + 6u + 1u);  // two bursts and 0.1 s of a thin smoke stream
  p.Advance(0.1f);
  p.Observe(objects, 0.1f);         // seen before: no second burst, the stream goes on
  EXPECT_GE(p.Live().size(), first);
  EXPECT_LE(p.Live().size(), first + 2u);
  for (const Particle& q : p.Live()) EXPECT_TRUE(IsFinite(q.position));
  size_t held = p.Live().size();
  p.Advance(0.0f);                   // a frame without time holds them
  EXPECT_EQ(p.Live().size(), held);
  // Smoke is soft puffs that thin out to nothing, never boxes.
  for (const Particle& q : p.Live())
    if (q.kind == EffectKind::Smoke) {
      EXPECT_TRUE(EffectParticles::IsPuff(q));
      EXPECT_FALSE(EffectParticles::Glows(q));
      EXPECT_LT(EffectParticles::ColorOf(q).a, 0.6f);
      Particle end = q;
      end.age = end.life;
      EXPECT_NEAR(EffectParticles::ColorOf(end).a, 0.0f, 1e-6f);
    }
  // The smoke object stays switched on, as a dead soldier's does: its stream ends after a
  // moment and the last puffs fade, with the object still there.
  for (int i = 0; i < 80; ++i) {
    p.Advance(0.1f);
    p.Observe(objects, 0.1f);
  }
  EXPECT_TRUE(p.Live().empty()) << p.Live().size() << " particles 8 s on";
  p.Observe({}, 0.1f);               // the effects are gone
  p.Observe(objects, 0.1f);          // a new appearance bursts again
  EXPECT_EQ(p.Live().size(), first);
}

TEST(EffectParticlesTest, AnExplosionFlashesBurnsThrowsSparksAndIsOverInSeconds) {
  RegisterGameClasses();
  Engine engine;
  Entity* blast = engine.Objects().CreateEntity("Explosion");
  blast->SetPosition({2, 0, 5});
  EffectParticles p;
  p.Observe({blast}, 1.0f / 60);
  size_t flashes = 0, fire = 0, sparks = 0, smoke = 0;
  for (const Particle& q : p.Live()) {
    ASSERT_TRUE(EffectParticles::IsPuff(q)) << "no boxes in a blast";
    float size = EffectParticles::SizeOf(q);
    if (q.look == ParticleLook::Glow && size > 3) ++flashes;
    else if (q.look == ParticleLook::Glow && Length(q.velocity) > 6) ++sparks;
    else if (q.look == ParticleLook::Fireball) ++fire;
    else if (q.look == ParticleLook::Smoke) ++smoke;
  }
  EXPECT_EQ(flashes, 1u);
  EXPECT_GE(fire, 30u);
  EXPECT_GE(sparks, 20u);
  EXPECT_GE(smoke, 5u);
  // The fireball is bright and warm at first.
  for (const Particle& q : p.Live())
    if (q.look == ParticleLook::Fireball) {
      Color c = EffectParticles::ColorOf(q);
      EXPECT_GT(c.r, 0.9f);
      EXPECT_GT(c.r, c.b + 0.4f);
    }
  // A quarter of a second on the flash is over; four seconds on everything is, though the
  // game keeps the explosion object.
  struct Moment {
    float at;
    bool flash, any;
  };
  const Moment moments[] = {{0.25f, false, true}, {4.0f, false, false}};
  float now = 0;
  for (const Moment& m : moments) {
    while (now < m.at) {
      p.Advance(1.0f / 60);
      p.Observe({blast}, 1.0f / 60);
      now += 1.0f / 60;
    }
    bool flash = std::any_of(p.Live().begin(), p.Live().end(),
                             [](const Particle& q) { return q.look == ParticleLook::Glow && EffectParticles::SizeOf(q) > 3; });
    EXPECT_EQ(flash, m.flash) << m.at;
    EXPECT_EQ(!p.Live().empty(), m.any) << m.at;
  }
}

}  // namespace
}  // namespace outpost::render


namespace outpost::render {
namespace {

TEST_F(UiDrawTest, ThePlayersCameraIsTheViewAndItsZoomNarrowsIt) {
  Entity* soldier = engine_->Objects().CreateEntity("Soldier");
  soldier->AddComponent<Animator>();
  Entity* player = engine_->Objects().CreateEntity("Player");
  player->SetPosition({0, 0, -12});
  Entity* eye = engine_->Objects().CreateEntity("Camera", player);
  FpsCamera* camera = eye->AddComponent<FpsCamera>();
  // The figure's height on screen: the dark rows of a column through its torso (left of the
  // crosshair, clear of the weapon at the lower right).
  auto figureHeight = [&] {
    PixelImage img = Draw();
    int top = -1, bottom = -1;
    for (int y = 0; y < 720; ++y) {
      Rgb c = At(img, 632, y);
      if (c.r + c.g + c.b < 250) {
        if (top < 0) top = y;
        bottom = y;
      }
    }
    return top < 0 ? 0 : bottom - top;
  };
  int wide = figureHeight();
  EXPECT_GT(wide, 60);
  camera->SetZoom(true);
  for (int i = 0; i < 30; ++i) engine_->RunFrame(1.0 / 60);  // half a second: fully zoomed
  ASSERT_NEAR(camera->fieldOfView, camera->zoomFieldOfView, 1e-3);
  // Half the field of view: the figure stands about twice as tall (tan 30° / tan 15°).
  EXPECT_GT(figureHeight(), wide * 1.8);
}

TEST_F(UiDrawTest, BackQuoteOpensTheConsoleWhoseLinesRunAndWhoseWindowsDraw) {
  std::vector<std::string> ran;
  DebugOverlay overlay(window_->Handle(), window_->Context(), [&](const std::string& line) {
    ran.push_back(line);
    return std::string("ok\n");
  });
  PixelImage closed = Draw();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_GRAVE;
  EXPECT_TRUE(overlay.Handle(key));  // the toggle never reaches the game
  EXPECT_TRUE(overlay.Visible());
  SDL_Event tick{};
  tick.type = SDL_TEXTINPUT;
  std::snprintf(tick.text.text, sizeof tick.text.text, "%s", "`");
  EXPECT_TRUE(overlay.Handle(tick));  // nor is its character typed anywhere

  renderer_->Draw(*engine_, 1280, 720);
  overlay.Draw(*engine_, 1280, 720);
  PixelImage open = renderer_->Capture();
  // The console window sits at the top-left: its pixels differ from the closed frame's.
  int changed = 0;
  for (int y = 20; y < 300; y += 4)
    for (int x = 20; x < 600; x += 4) {
      Rgb a = At(closed, x, y), b = At(open, x, y);
      if (!Near(a, b, 3)) ++changed;
    }
  EXPECT_GT(changed, 2000);
  EXPECT_TRUE(overlay.Handle(key));
  EXPECT_FALSE(overlay.Visible());
  EXPECT_TRUE(ran.empty());
}

// A save that had to be set aside: a level (no menu strip on screen) gets the notice at the
// top of the window from the overlay, even with the console closed; the menu shows it in its
// own strip, so there the overlay draws nothing.
TEST_F(UiDrawTest, TheOverlayShowsTheSavesNoticeWhereNoMenuDoes) {
  const std::string dir = ::testing::TempDir() + "outpost-overlay-notice-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/save.db") << "this is not a database, but it was the player's save";
  EngineConfig cfg;
  cfg.dataDir = dir;
  Engine engine(cfg);
  InstallPlatformModules(engine);
  ASSERT_NE(engine.Store().Notice(), "");
  engine.Objects().CreateEntity("Canvas")->AddComponent<Canvas>();
  DebugOverlay overlay(window_->Handle(), window_->Context(), [](const std::string&) { return std::string(); });
  ASSERT_FALSE(overlay.Visible());

  // The frame without and with the overlay (drawn twice: a window that sizes itself to its
  // text shows from its second frame); pixels changed in the top strip, and of what colour.
  struct Strip {
    int changed = 0, reddish = 0;
  };
  auto drawStrip = [&] {
    engine.RunFrame(1.0 / 60);
    renderer_->Draw(engine, 1280, 720);
    PixelImage plain = renderer_->Capture();
    overlay.Draw(engine, 1280, 720);
    renderer_->Draw(engine, 1280, 720);
    overlay.Draw(engine, 1280, 720);
    PixelImage over = renderer_->Capture();
    Strip s;
    for (int y = 10; y < 60; ++y)
      for (int x = 200; x < 1080; ++x) {
        Rgb a = At(plain, x, y), b = At(over, x, y);
        if (Near(a, b, 3)) continue;
        ++s.changed;
        if (b.r > b.g + 40 && b.r > b.b + 40) ++s.reddish;
      }
    return s;
  };
  Strip level = drawStrip();
  EXPECT_GT(level.changed, 10000);
  EXPECT_GT(level.reddish, level.changed / 2);

  ASSERT_TRUE(engine.Scenes().LoadSceneNow("MainMenu"));
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
  Entity* panel = engine.Scenes().ActiveScene()->FindPath("Canvas/storeNotice/panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_EQ(drawStrip().changed, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outpost::render
