// Every label of every scene fits its box, no two siblings lie over each other and no slider
// Every label of every scene fits its box, no two siblings lie over each other and no slider
// is covered by a picture of its own, on screens from 4:3 to 21:9 (the reference 1280×720,
// phones of 2340×1080 and 2778×1284, one with a notch and a gesture bar, a 2048×1536
// tablet) and at each text size the player may choose (labels grown as the renderer grows
// them); a control anchored to an edge of the screen sits as far from that edge as the
// reference layout puts it, inside the safe area. Each scene of the build list is loaded
// headless and run a second (so the texts code writes at the start are there), then every
// object, shown or not, is measured with the font the renderer draws with and wrapped the way
// it wraps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "game/GameClasses.h"
#include "game/armoury/InventoryHandler.h"
#include "game/audio/SubtitleLines.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/WeaponCatalogue.h"
#include "platform/PlatformModules.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScreen.h"
#include "render/FontAtlas.h"
#include "render/TextFit.h"
#include "render/UiViewport.h"
#include "tests/render/RenderTestWindow.h"

namespace outpost::render {
namespace {

struct Fit {
  float width = 0;  // the widest line, px
  int lines = 0;
};

// The renderer's wrap (UiRenderer::Label): break at the last space before the box's width;
// '\n' always breaks; a word wider than the box stays whole.
Fit Wrap(FontAtlas& font, const std::string& text, float size, float boxWidth) {
  Fit fit;
  const float scale = size / FontAtlas::kBaseSize;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t lineStart = 0, lastSpace = std::string::npos;
    float width = 0;
    for (size_t i = 0; i < para.size();) {
      size_t at = i;
      uint32_t cp = FontAtlas::NextCodePoint(para, i);
      if (cp == ' ') lastSpace = at;
      width += font.Get(cp).advance * scale;
      if (width > boxWidth && lastSpace != std::string::npos && lastSpace > lineStart) {
        fit.width = std::max(fit.width, font.Measure(para.substr(lineStart, lastSpace - lineStart), size));
        ++fit.lines;
        lineStart = lastSpace + 1;
        i = lineStart;
        lastSpace = std::string::npos;
        width = 0;
      }
    }
    fit.width = std::max(fit.width, font.Measure(para.substr(lineStart), size));
    ++fit.lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fit;
}

struct Rect {
  float x0, y0, x1, y1;
};
Rect Scaled(const ScreenRectPx& r, const UiViewport& v) {
  Vec2 a = v.ToWindow({r.x, r.y}), b = v.ToWindow({r.x + r.w, r.y + r.h});
  return {a.x, a.y, b.x, b.y};
}

// Where an object puts what a player reads or presses: its own rect when it is a label, a
// control or a box round a label, then the same of its shown children. A screen-sized
// backdrop or layout frame (half the screen or more) holds its children by design and counts
// only through them.
void ContentRects(const Entity& e, const UiViewport& v, std::vector<Rect>& out) {
  if (UiRect* rect = e.GetComponent<UiRect>()) {
    ScreenRectPx a = rect->ScreenRect();
    const bool backdrop = a.w * a.h >= 0.5f * UiRect::kReferenceWidth * UiRect::kReferenceHeight;
    bool labelled = false;
    for (auto& child : e.Children()) labelled |= child->ActiveSelf() && child->GetComponent<Text>() != nullptr;
    const bool own = e.GetComponent<Text>() || e.GetComponent<Selectable>() || (e.GetComponent<Image>() && labelled);
    if (own && !backdrop && a.w > 0 && a.h > 0) out.push_back(Scaled(a, v));
  }
  for (auto& child : e.Children())
    if (child->ActiveSelf()) ContentRects(*child, v, out);
}

// Controls anchored to a corner or an edge of the screen: the rect's anchors are one point
// on the screen's border (its parents all span the whole screen), and it is something a
// player reads or presses.
struct EdgeAnchor {
  bool left = false, right = false, bottom = false, top = false;
  bool Any() const { return left || right || bottom || top; }
};
EdgeAnchor EdgeOf(const Entity& e) {
  const UiRect* rect = e.GetComponent<UiRect>();
  if (!rect || rect->bleed || rect->anchorMin != rect->anchorMax) return {};
  if (!e.GetComponent<Selectable>() && !e.GetComponent<Image>() && !e.GetComponent<Text>()) return {};
  for (const Entity* p = e.Parent(); p; p = p->Parent())
    if (const UiRect* r = p->GetComponent<UiRect>();
        r && (r->anchorMin != Vec2{0, 0} || r->anchorMax != Vec2{1, 1} || r->size != Vec2{0, 0} ||
              r->position != Vec2{0, 0} || r->bleed))
      return {};
  const Vec2 a = rect->anchorMin;
  return {a.x == 0, a.x == 1, a.y == 0, a.y == 1};
}
// Reference px between a rect and the safe area's edges it is anchored to.
struct Gaps {
  float left, right, bottom, top;
};
Gaps GapsOf(const ScreenRectPx& r, const ScreenRectPx& safe) {
  return {r.x - safe.x, safe.x + safe.w - (r.x + r.w), safe.y + safe.h - (r.y + r.h), r.y - safe.y};
}

std::vector<std::string> BuildList() {
  std::ifstream in(EngineConfig{}.contentDir + "/scenes/build.json");
  std::stringstream s;
  s << in.rdbuf();
  std::vector<std::string> out;
  const Json list = Json::parse(s.str());
  for (const auto& name : list["scenes"]) out.push_back(name.get<std::string>());
  return out;
}

TEST(LabelFit, EveryLabelOfEverySceneFitsItsBoxAndNoSiblingsOverlap) {
  std::string why;
  if (!testing::SharedWindow(why)) GTEST_SKIP() << "no OpenGL context: " << why;
  std::unique_ptr<FontAtlas> font = FontAtlas::Load(FontAtlas::DefaultPath());
  ASSERT_NE(font, nullptr);
  RegisterGameClasses();
  // The measure catches what a player saw: the loadout's old catalogue key in its 280 px
  // button, and a caption wrapped to more lines than its box has room for.
  EXPECT_GT(Wrap(*font, "11GrenadeLauncherGun123", 24, 280).width, 280);
  EXPECT_EQ(Wrap(*font, "GRENADE LAUNCHER", 24, 150).lines, 2);

  // Every scene as it opens, and the states that show other rows: the armoury's grenade pack
  // (its own rows instead of a gun's stats).
  struct State {
    std::string scene;
    const char* what = nullptr;
    std::function<void(Engine&)> step;  // what the player did after the scene opened
  };
  std::vector<State> states;
  for (const std::string& name : BuildList()) states.push_back({name, nullptr, {}});
  ASSERT_GE(states.size(), 3u);
  states.push_back({"MainMenu", "the controls screen open", [](Engine& engine) {
                      Entity* settings = engine.Scenes().ActiveScene()->FindPath("Canvas/settingsPanel");
                      ASSERT_NE(settings, nullptr);
                      settings->SetActive(true);
                      Entity* controls = engine.Scenes().ActiveScene()->FindPath("Canvas/controlsPanel");
                      ASSERT_NE(controls, nullptr);
                      controls->SetActive(true);
                    }});
  states.push_back({"MainMenu", "the graphics screen open with the frame cap off", [](Engine& engine) {
                      Entity* graphics = engine.Scenes().ActiveScene()->FindPath("Canvas/graphicsPanel");
                      ASSERT_NE(graphics, nullptr);
                      graphics->SetActive(true);
                      Entity* cap = engine.Scenes().ActiveScene()->FindPath("Canvas/graphicsPanel/BtnFrameCap");
                      ASSERT_NE(cap, nullptr);
                      cap->GetComponent<Button>()->Press();  // 60 -> none: the longest label
                    }});
  states.push_back({"MainMenu", "the touch layout screen open", [](Engine& engine) {
                      Entity* screen = engine.Scenes().ActiveScene()->FindPath("TouchLayoutCanvas/touchLayoutPanel");
                      ASSERT_NE(screen, nullptr);
                      screen->SetActive(true);
                    }});
  states.push_back({"MainMenu", "the accessibility screen open with its longest choices", [](Engine& engine) {
                      Scene& scene = *engine.Scenes().ActiveScene();
                      Entity* panel = scene.FindPath("Canvas/accessPanel");
                      ASSERT_NE(panel, nullptr);
                      panel->SetActive(true);
                      for (const char* b : {"BtnPalette", "BtnHoldFire", "BtnTextSize", "BtnTextSize"}) {
                        Entity* button = scene.FindPath(std::string("Canvas/accessPanel/") + b);
                        ASSERT_NE(button, nullptr) << b;
                        button->GetComponent<Button>()->Press();
                      }
                    }});
  // The widest subtitle, on the level's subtitle line.
  std::string widest;
  for (const SubtitleLine& l : SubtitleLines()) {
    const std::string line = std::string(l.speaker) + ": " + l.text;
    if (font->Measure(line, 22) > font->Measure(widest, 22)) widest = line;
  }
  states.push_back({"Env_1", "the widest subtitle showing", [widest](Engine& engine) {
                      engine.Store().SetInt(kSubtitlesKey, 1);
                      Entity* box = engine.Scenes().ActiveScene()->FindPath("Canvas/subtitles");
                      Entity* line = engine.Scenes().ActiveScene()->FindPath("Canvas/subtitles/line");
                      ASSERT_TRUE(box && line);
                      box->SetActive(true);
                      line->GetComponent<Text>()->SetText(widest);
                    }});
  states.push_back({"MainMenu", "the grenade pack chosen in the armoury", [](Engine& engine) {
                      auto* shop = engine.Objects().FindComponent<InventoryHandler>(true);
                      ASSERT_NE(shop, nullptr);
                      shop->GetEntity()->SetActive(true);
                      shop->OnWeaponClick(kGrenadePack);
                    }});
  struct Screen {
    float w, h;
    SafeInsets insets;
    int percent;  // text size
  };
  const Screen screens[] = {
      {1280, 720, {}, kTextSizes[0]},  {2340, 1080, {}, kTextSizes[0]},
      {2778, 1284, {}, kTextSizes[0]}, {2048, 1536, {}, kTextSizes[0]},
      {2340, 1080, {132, 0, 0, 63}, kTextSizes[0]},  // a notch on the left, the gesture bar under
      {1280, 720, {}, kTextSizes[1]},  {2340, 1080, {}, kTextSizes[2]},
  };
  // How far from the nearest edge it holds to a control (a widget pressed) may sit (reference
  // px: half the reference height, about 34 mm on a phone), so a wider screen never strands it
  // mid-screen.
  constexpr float kEdgeReach = 360;
  int labels = 0, edgeControls = 0;
  int menuLabels = 0, menuGrown = 0;  // the main menu's labels at the largest size, and those drawn 20 % bigger
  for (const State& state : states) {
    const std::string& name = state.scene;
    SCOPED_TRACE(name + (state.what ? std::string(", ") + state.what : std::string()));
    Engine engine;
    InstallPlatformModules(engine);
    ASSERT_TRUE(engine.Scenes().LoadSceneNow(name)) << engine.Scenes().LastLoadError();
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60);
    if (engine.Scenes().ActiveScene()->Name() != name) continue;  // a scene that moves on by itself (consent)
    if (state.step) {
      state.step(engine);
      for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
    }

    // Where the reference screen puts each edge-anchored control, by path.
    std::unordered_map<std::string, Gaps> designed;
    for (const Screen& screen : screens) {
      const float w = screen.w, h = screen.h;
      const int percent = screen.percent;
      SCOPED_TRACE("text size " + std::to_string(percent) + "%");
      UiScreen& device = engine.Get<UiScreen>();
      device.SetWindow(w, h, screen.insets);
      const UiViewport view = UiViewport::Of(device);
      const ScreenRectPx safe = device.SafeArea();
      const float textScale = static_cast<float>(percent) / 100.0f;
      std::vector<Entity*> stack;
      for (auto& root : engine.Scenes().ActiveScene()->Roots()) stack.push_back(root.get());
      while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        for (auto& child : e->Children()) stack.push_back(child.get());

        Text* text = e->GetComponent<Text>();
        UiRect* rect = e->GetComponent<UiRect>();
        if (const EdgeAnchor edge = EdgeOf(*e); edge.Any()) {
          const ScreenRectPx r = rect->ScreenRect();
          const Gaps g = GapsOf(r, safe);
          const std::string at = e->Path() + " at " + std::to_string(int(w)) + "x" + std::to_string(int(h));
          if (w == 1280 && h == 720) {
            designed[e->Path()] = g;
            ++edgeControls;
          } else if (auto it = designed.find(e->Path()); it != designed.end()) {
            const Gaps& d = it->second;
            if (edge.left) {
              EXPECT_NEAR(g.left, d.left, 0.5f) << at << " left the left edge";
            }
            if (edge.right) {
              EXPECT_NEAR(g.right, d.right, 0.5f) << at << " left the right edge";
            }
            if (edge.bottom) {
              EXPECT_NEAR(g.bottom, d.bottom, 0.5f) << at << " left the bottom edge";
            }
            if (edge.top) {
              EXPECT_NEAR(g.top, d.top, 0.5f) << at << " left the top edge";
            }
          }
          // Inside the safe area, and near the edge it holds to.
          EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.w <= safe.x + safe.w + 0.5f &&
                      r.y + r.h <= safe.y + safe.h + 0.5f)
              << at << " reaches out of the safe area";
          float nearest = 1e9f;
          if (edge.left) nearest = std::min(nearest, g.left);
          if (edge.right) nearest = std::min(nearest, g.right);
          if (edge.bottom) nearest = std::min(nearest, g.bottom);
          if (edge.top) nearest = std::min(nearest, g.top);
          if (e->GetComponent<Selectable>()) {
            EXPECT_LE(nearest, kEdgeReach) << at << " is " << nearest << " px from its edge";
          }
        }
        if (text && rect && !text->text.empty()) {
          ++labels;
          // A weapon is named as a player reads it, never by its catalogue key ("2Pistol").
          EXPECT_FALSE(std::regex_match(text->text, std::regex("[0-9]+[A-Z][A-Za-z0-9_]*")))
              << e->Path() << " shows \"" << text->text << "\"";
          const Rect box = Scaled(rect->ScreenRect(), view);
          const ScreenRectPx ref = rect->ScreenRect();
          const float fitted = FittedTextSize(*font, text->text, text->fontSize, textScale, ref.w, ref.h);
          if (percent == kTextSizes.back() && name == "MainMenu" && !state.step) {
            ++menuLabels;
            menuGrown += fitted >= 1.2f * text->fontSize;
          }
          const float size = fitted * view.scale;
          const Fit fit = Wrap(*font, text->text, size, box.x1 - box.x0);
          // Glyphs may reach a pixel past the pen's advance; lines stand one line height apart,
          // and the last line's descent may overhang by a little.
          EXPECT_LE(fit.width, box.x1 - box.x0 + 1.0f)
              << e->Path() << " \"" << text->text << "\" is " << fit.width << " px wide in a box of " << box.x1 - box.x0
              << " at " << w << "x" << h;
          const float height = static_cast<float>(fit.lines) * font->LineHeight() * size / FontAtlas::kBaseSize;
          EXPECT_LE(height, (box.y1 - box.y0) * 1.2f + 1.0f)
              << e->Path() << " \"" << text->text << "\" takes " << fit.lines << " lines, " << height
              << " px in a box of " << box.y1 - box.y0 << " at " << w << "x" << h;
        }

        // A slider draws its own track, fill and knob: a picture of its own children laid over
        // half of it or more hides them (the pause menu's slider drew as a solid bar).
        if (e->GetComponent<Slider>() && rect) {
          const Rect track = Scaled(rect->ScreenRect(), view);
          for (auto& child : e->Children()) {
            UiRect* r = child->GetComponent<UiRect>();
            if (!child->ActiveSelf() || !r || !child->GetComponent<Image>()) continue;
            const Rect c = Scaled(r->ScreenRect(), view);
            const float ox = std::max(0.0f, std::min(c.x1, track.x1) - std::max(c.x0, track.x0));
            const float oy = std::max(0.0f, std::min(c.y1, track.y1) - std::max(c.y0, track.y0));
            EXPECT_LT(ox * oy, 0.5f * (track.x1 - track.x0) * (track.y1 - track.y0))
                << child->Path() << " covers the slider " << e->Path() << " at " << w << "x" << h;
          }
        }

        // Siblings shown together must not lie over each other (alternates start hidden).
        // A screen (a canvas's direct child) is drawn over the ones before it when shown;
        // siblings inside a screen share it and must keep apart.
        if (e->GetComponent<Canvas>()) continue;
        std::vector<std::pair<Entity*, std::vector<Rect>>> shown;
        for (auto& child : e->Children())
          if (child->ActiveSelf()) {
            shown.push_back({child.get(), {}});
            ContentRects(*child, view, shown.back().second);
          }
        for (size_t i = 0; i < shown.size(); ++i)
          for (size_t j = i + 1; j < shown.size(); ++j)
            for (const Rect& a : shown[i].second)
              for (const Rect& b : shown[j].second) {
                const float ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
                const float oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                EXPECT_FALSE(ox > 1 && oy > 1) << shown[i].first->Path() << " overlaps " << shown[j].first->Path()
                                               << " by " << ox << "x" << oy << " px at " << w << "x" << h;
              }
      }
    }
  }
  EXPECT_GT(labels, 200);
  EXPECT_GT(edgeControls, 50);
  // The largest text size is felt: most of the menu's labels are drawn a fifth bigger or more.
  EXPECT_GT(menuGrown * 2, menuLabels) << menuGrown << " of " << menuLabels << " labels grew";
}

}  // namespace
}  // namespace outpost::render
