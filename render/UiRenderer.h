#pragma once
// Draws every screen-space canvas of the loaded scenes: canvases by sortingOrder, then each
// canvas's objects in hierarchy order (later over earlier), the way pointer hits see them.
// Widgets: Image (its picture from content/images, else the sprite's flat look; tint, fill
// amount and method), Button (pressed and disabled states), Slider
// (track, fill, handle), ScrollView (children clipped to its rect), InputField (text or
// placeholder, caret while focused), Toggle (box and mark), Text (DejaVu Sans, wrapped to the
// rect, vertically centred). It only reads the widgets.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"
#include "render/FontAtlas.h"
#include "render/SpriteImages.h"
#include "render/Gl.h"
#include "render/UiViewport.h"

namespace outpost {
class Engine;
class Entity;
class Button;
class Text;
}  // namespace outpost

namespace outpost::render {

class RenderedPictures;

// How a named sprite without a picture file of its own is dressed: buttons and tiles as a
// shaded, rounded face (its pressed look lit from below), small panels as a rounded panel, a
// screen's full-size backdrop as the menu's illustration, locks as a padlock; anything else
// (bars, fills, selection frames) keeps its flat look.
enum class UiSkin { None, Button, Panel, Backdrop, Lock };

class UiRenderer {
 public:
  // Needs a current GL context; check Ready() afterwards.
  UiRenderer();
  ~UiRenderer();
  bool Ready() const { return program_ != 0 && font_ != nullptr; }

  // Draws the widgets over whatever is in the framebuffer (`width`×`height` px).
  void Draw(Engine& engine, int width, int height);
  // Screen overlays (crosshair, touch stick) in reference px, drawn after the canvases.
  void Rect(ScreenRectPx r, Color c);
  void Label(ScreenRectPx r, std::string_view text, float size, Color c, int alignment /*0 l,1 c,2 r*/);
  // Begins and ends a batch of overlay drawing outside Draw().
  void Begin(int width, int height, const UiViewport& view);
  void End();

  FontAtlas& Font() { return *font_; }
  // Pictures the renderer draws (portraits, cameras' pictures), looked up before picture files.
  void UseRenderedPictures(const RenderedPictures* pictures) { rendered_ = pictures; }
  static UiSkin SkinOf(const std::string& sprite, bool isButton, const ScreenRectPx& r);
  static constexpr const char* kSkinButton = "skin_button";
  static constexpr const char* kSkinButtonPressed = "skin_button_pressed";
  static constexpr const char* kSkinPanel = "skin_panel";
  static constexpr const char* kBackdropPicture = "menu_background";
  static constexpr const char* kLockPicture = "lock_icon";
  size_t LastQuadCount() const { return lastQuads_; }
  // Widgets left out of the last Draw because an opaque full-screen backdrop lay over them.
  size_t LastHiddenWidgets() const { return lastHidden_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Segment {
    size_t first;
    bool clip;
    ScreenRectPx scissor;  // reference px
    GLuint texture = 0;    // a picture's texture; 0 the font atlas
    bool premultiplied = false;
  };
  void DrawEntity(Engine& engine, Entity& e, bool root);
  // An opaque backdrop over the whole reference screen, outside any clip.
  bool CoversScreen(Entity& e, const ScreenRectPx& r);
  void DrawWidgets(Entity& e, const ScreenRectPx& r);
  void DrawText(const Text& t, const ScreenRectPx& r);
  // Draws the skin of a sprite without a picture; false when it has none (or its pictures are
  // missing), and the flat look is drawn instead.
  bool DrawSkinned(const std::string& sprite, const Button* button, const ScreenRectPx& r, Color c);
  void NineSlice(const SpriteTexture& t, ScreenRectPx r, float border, Color c);
  float alpha_ = 1;  // the product of the CanvasGroups above the widget being drawn
  float textScale_ = 1;  // the player's text size (render/TextFit.h), read each frame
  // The last fitted size of each label, worked out again only when what it depends on changes.
  struct FittedLabel {
    std::string text;
    float size = 0, width = 0, height = 0, scale = 0, fitted = 0;
  };
  std::unordered_map<const Text*, FittedLabel> fitted_;
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c);
  void Solid(ScreenRectPx r, Color c) { Rect(r, c); }
  void RadialFill(ScreenRectPx r, float amount, Color c, bool picture = false);
  // Vertices from here on use `texture` (0: the font atlas and its white corner).
  void UseTexture(GLuint texture, bool premultiplied = false);
  void PushClip(ScreenRectPx r);
  void PopClip();
  void Flush();

  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint viewportLoc_ = -1;
  std::unique_ptr<FontAtlas> font_;
  SpriteImages images_;
  GLuint texture_ = 0;  // of the segment being filled
  bool premultiplied_ = false;
  const RenderedPictures* rendered_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<Segment> segments_;
  std::vector<ScreenRectPx> clipStack_;
  UiViewport view_;
  int width_ = 0, height_ = 0;
  size_t lastQuads_ = 0;
  // Widgets in drawing order: a first walk measures (finds the last cover), the second draws
  // from that widget on.
  bool measuring_ = false;
  size_t visited_ = 0, coverAt_ = 0, drawFrom_ = 0, lastHidden_ = 0;
};

}  // namespace outpost::render
