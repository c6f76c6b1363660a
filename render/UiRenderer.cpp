/*
 * Draws the screen-space canvases as one batch of coloured, textured triangles. Draw walks the
 * entity trees twice: once to find the last opaque backdrop, once to turn the widgets from there
 * on into vertices. Vertices are in reference units and lie in one array, cut into segments
 * wherever the texture, blending or clip changes; Flush uploads the array and issues a draw call
 * per non-empty segment. The current texture, clip stack and group alpha are shared state that the
 * drawing methods read, so Begin must come before them and End after.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RenderTextureName.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "render/TextFit.h"
#include "platform/ui/Toggle.h"
#include "render/RenderedPictures.h"
#include "render/SpriteStyles.h"

namespace outpost::render {

namespace {

// Positions arrive in reference units: with scale 2 and offset 10, x = 100 lands on window pixel
// 210. The y axis is flipped because the layout counts down from the top while clip space counts
// up.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uView;  // scale, offset x, offset y (window px), unused
uniform vec2 uSize;  // framebuffer px
out vec2 vUv;
out vec4 vColor;
void main() {
  vec2 px = uView.yz + aPos * uView.x;
  gl_Position = vec4(px.x / uSize.x * 2.0 - 1.0, 1.0 - px.y / uSize.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// The font atlas holds coverage in its red channel only, so it scales the alpha and leaves the
// colour alone. Solid shapes take the same path by sampling a fully covered texel.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uPicture;  // 1: an RGBA picture tinted by the colour; 0: the font atlas's coverage
out vec4 outColor;
void main() {
  if (uPicture == 1)
    outColor = vColor * texture(uAtlas, vUv);
  else
    outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

ScreenRectPx Inset(ScreenRectPx r, float d) {
  return {r.x + d, r.y + d, std::max(0.0f, r.w - 2 * d), std::max(0.0f, r.h - 2 * d)};
}

// Rects that do not overlap give a zero size rather than a negative one, which glScissor would
// reject.
ScreenRectPx Intersect(ScreenRectPx a, ScreenRectPx b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Null for a component that is absent or switched off, so callers test both at once.
template <class T>
T* EnabledOn(const Entity& e) {
  T* c = e.GetComponent<T>();
  return c && c->Enabled() ? c : nullptr;
}

}  // namespace

// The attribute offsets of 0, 2 and 4 floats must match the field order of Vertex and the
// locations in the vertex shader: position, texture coordinates, colour. The vertex array object
// remembers them, so Flush only binds it.
UiRenderer::UiRenderer() {
  program_ = BuildProgram("ui", kVertex, kFragment);
  font_ = FontAtlas::Load(FontAtlas::DefaultPath());
  viewportLoc_ = program_ ? glGetUniformLocation(program_, "uView") : -1;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

// Draw calls this twice a frame, since the measuring walk also leaves clip segments behind.
// Texture 0 stands for the font atlas throughout.
void UiRenderer::Begin(int width, int height, const UiViewport& view) {
  width_ = width;
  height_ = height;
  view_ = view;
  vertices_.clear();
  segments_.clear();
  clipStack_.clear();
  texture_ = 0;
  premultiplied_ = false;
  alpha_ = 1;
  // The opening segment takes the vertices added before the first change of texture or clip;
  // without it they would belong to no draw call.
  segments_.push_back({0, false, {}, 0});
}

void UiRenderer::Draw(Engine& engine, int width, int height) {
  images_.SetFolder(engine.Config().contentDir + "/images");
  textScale_ = TextScale::FromStore(engine);
  // The layout follows the window drawn into: a window resized since the last frame, or a
  // picture of another size, lays out for that size (the cut-outs stay as the platform gave).
  UiScreen& screen = engine.Get<UiScreen>();
  if (screen.WindowWidth() != static_cast<float>(width) || screen.WindowHeight() != static_cast<float>(height))
    screen.SetWindow(static_cast<float>(width), static_cast<float>(height), screen.Insets());
  Begin(width, height, UiViewport::Of(screen));
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine.Objects().FindComponents<Canvas>())
    if (c->Enabled() && c->IsScreenSpace() && c->GetEntity() && c->GetEntity()->ActiveInHierarchy())
      canvases.push_back(c);
  // Equal orders keep the order the engine lists them in (scene order).
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  // A first walk finds the last opaque full-screen backdrop in drawing order: what lies under
  // it (the screens below an open one) is never seen, so the second walk draws from there on.
  // A software rasteriser pays for every covered pixel.
  measuring_ = true;
  // A cover index of 0 means no backdrop was found, and the second walk then draws everything.
  visited_ = coverAt_ = 0;
  for (Canvas* c : canvases) DrawEntity(engine, *c->GetEntity(), true);
  measuring_ = false;
  // Both walks must number the rects alike, or this index would point at another widget in the
  // second one. Anything that makes DrawEntity skip an entity has to hold in both.
  drawFrom_ = coverAt_;
  visited_ = 0;
  Begin(width, height, UiViewport::Of(screen));
  for (Canvas* c : canvases) DrawEntity(engine, *c->GetEntity(), true);
  lastHidden_ = drawFrom_;
  End();
}

// Tells whether this entity hides all that was drawn before it. A false yes would make visible
// widgets vanish, so the tests are strict: no clip, which could cut the backdrop down, no button,
// no partial fill, no picture of its own, and the shared backdrop picture actually loaded. A no
// merely costs some overdraw.
bool UiRenderer::CoversScreen(Entity& e, const ScreenRectPx& r) {
  if (!clipStack_.empty() || EnabledOn<Button>(e)) return false;
  Image* image = EnabledOn<Image>(e);
  if (!image || image->sprite.empty() || image->fillMethod != ImageFillMethod::None) return false;
  if (SkinOf(image->sprite, false, r) != UiSkin::Backdrop || images_.Find(image->sprite)) return false;
  const SpriteTexture* backdrop = images_.Find(kBackdropPicture);
  if (!backdrop || !backdrop->texture) return false;
  // The backdrop is drawn with the widget's alpha times its canvas groups'.
  return image->color.a * StyleOfSprite(image->sprite).color.a * alpha_ >= 0.999f;
}

// Draws an entity before its children, so children lie on top and later siblings cover earlier
// ones. The group alpha and the clip are put back on the way out, so siblings never inherit them.
void UiRenderer::DrawEntity(Engine& engine, Entity& e, bool root) {
  if (!e.ActiveInHierarchy()) return;
  // A nested canvas is drawn in its own sorting order.
  if (!root && EnabledOn<Canvas>(e)) return;
  const float outerAlpha = alpha_;
  if (CanvasGroup* group = EnabledOn<CanvasGroup>(e)) {
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. An alpha that is not finite counts as
    // 1.
    alpha_ *= std::isfinite(group->alpha) ? Clamp01(group->alpha) : 1.0f;
    if (alpha_ <= 0) {
      alpha_ = outerAlpha;
      return;
    }
  }
  UiRect* rect = e.GetComponent<UiRect>();
  bool clipped = false;
  if (rect) {
    ScreenRectPx r = rect->ScreenRect();
    // Counted for each rect, drawn or not, to keep the numbering equal in both walks.
    const size_t index = visited_++;
    if (measuring_) {
      if (CoversScreen(e, r)) coverAt_ = index;
    } else if (index >= drawFrom_) {
      DrawWidgets(e, r);
    }
    // Pushed after the entity's own widgets, so a scroll view clips its children and not its own
    // background. It is pushed in the measuring walk too, because CoversScreen looks at the clip
    // stack.
    if (EnabledOn<ScrollView>(e)) {
      PushClip(r);
      clipped = true;
    }
  }
  for (auto& child : e.Children()) DrawEntity(engine, *child, false);
  if (clipped) PopClip();
  alpha_ = outerAlpha;
}

// Draws the widgets of one entity from back to front: image or bare button face, slider, toggle,
// input field, then text. An entity may carry several, and the text stays readable on top.
void UiRenderer::DrawWidgets(Entity& e, const ScreenRectPx& r) {
  Button* button = EnabledOn<Button>(e);
  // A button held rather than tapped (the FIRE buttons' hold fire) keeps its button's look,
  // darkened while a finger holds it.
  const HoldButton* hold = EnabledOn<HoldButton>(e);
  // Here even a disabled Button is accepted, as it only supplies the look and the disabled colour.
  if (!button && hold) button = e.GetComponent<Button>();
  const bool pressed = (button && button->pressed) || (hold && hold->held);
  Selectable* selectable = e.GetComponent<Selectable>();
  bool greyed = selectable && selectable->Enabled() && !selectable->interactable;

  if (Image* image = EnabledOn<Image>(e)) {
    Color c = image->color;
    SpriteStyle style;
    const SpriteTexture* picture = nullptr;
    if (!image->sprite.empty()) {
      // A held button may name its own picture for the pressed look.
      const std::string& name = button && button->pressed && !button->pressedSprite.empty() ? button->pressedSprite
                                                                                             : image->sprite;
      // A camera's picture wins over a file of the same name.
      picture = rendered_ && !rendered_->Empty() ? rendered_->Find(name) : nullptr;
      // A camera's picture not drawn (no such camera, no target) shows nothing rather than a
      // coloured box.
      if (!picture && name.compare(0, std::strlen(kRenderTexturePrefix), kRenderTexturePrefix) == 0) c.a = 0;
      if (!picture) picture = images_.Find(name);
      if (!picture) {
        style = StyleOfSprite(name);
        c = Times(c, style.color);
      }
    }
    if (button && greyed) c = Times(c, button->disabledColor);
    if (pressed) c = Shade(c, 0.72f);
    // A fill that is not finite counts as full.
    float fill = Clamp01(std::isfinite(image->fillAmount) ? image->fillAmount : 1.0f);
    if (picture) {
      // A premultiplied picture's tint is premultiplied too (by the canvas groups' alpha as
      // well), so the blend adds it over what is under it as the picture says.
      if (picture->premultiplied) {
        // With a colour alpha of 0.5 and a group alpha of 0.5 the colour is multiplied by 0.25.
        // The alpha itself stays at 0.5, because Quad multiplies the group alpha into it later.
        const float a = c.a * alpha_;
        c = {c.r * a, c.g * a, c.b * a, c.a};
      }
      UseTexture(picture->texture, picture->premultiplied);
      switch (image->fillMethod) {
        case ImageFillMethod::None: Quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, c); break;
        case ImageFillMethod::Horizontal:
          // The texture is cut by the same share as the rect, so the picture is uncovered rather
          // than squeezed: a fill of 0.25 on a 200 wide rect draws 50 units with u from 0 to 0.25.
          if (fill > 0) Quad(r.x, r.y, r.x + r.w * fill, r.y + r.h, 0, 0, fill, 1, c);
          break;
        case ImageFillMethod::Vertical:
          // Fills from the bottom up: at 0.25 a 100 high rect starts 75 down, and v starts at
          // 0.75.
          if (fill > 0) Quad(r.x, r.y + r.h * (1 - fill), r.x + r.w, r.y + r.h, 0, 1 - fill, 1, 1, c);
          break;
        case ImageFillMethod::Radial: RadialFill(r, fill, c, true); break;
      }
      UseTexture(0);
    } else if (image->fillMethod == ImageFillMethod::None && DrawSkinned(image->sprite, button, r, c)) {
    } else if (style.frame) {
      float t = style.frameWidth;
      Rect({r.x, r.y, r.w, t}, c);
      Rect({r.x, r.y + r.h - t, r.w, t}, c);
      // The side strips stop short of the top and bottom ones, so a translucent frame does not
      // blend twice in its corners.
      Rect({r.x, r.y + t, t, r.h - 2 * t}, c);
      Rect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
    } else switch (image->fillMethod) {
      case ImageFillMethod::None: Rect(r, c); break;
      // A fill of 0 gives an empty rect, which Rect drops.
      case ImageFillMethod::Horizontal: Rect({r.x, r.y, r.w * fill, r.h}, c); break;
      case ImageFillMethod::Vertical: Rect({r.x, r.y + r.h * (1 - fill), r.w, r.h * fill}, c); break;
      case ImageFillMethod::Radial: RadialFill(r, fill, c); break;
    }
  } else if (button) {
    // A button without a picture still needs a face to be seen and pressed.
    Color face{0.22f, 0.27f, 0.33f, 0.92f};
    if (greyed) face = Times(face, button->disabledColor);
    if (button->pressed) face = Shade(face, 0.72f);
    Rect(r, face);
  }

  if (Slider* slider = EnabledOn<Slider>(e)) {
    float t = Clamp01(slider->NormalizedValue());
    // On a 40 high slider the track is 12 high and the knob 36; the minimums of 6 and 14 keep a
    // very low one visible.
    float trackH = std::max(6.0f, r.h * 0.3f);
    ScreenRectPx track{r.x, r.y + (r.h - trackH) * 0.5f, r.w, trackH};
    Color dim = greyed ? Color{0.3f, 0.3f, 0.3f, 0.6f} : Color{0.15f, 0.17f, 0.2f, 0.9f};
    Color lit = greyed ? Color{0.5f, 0.5f, 0.5f, 0.7f} : Color{0.96f, 0.7f, 0.15f, 1};
    Rect(track, dim);
    Rect({track.x, track.y, track.w * t, track.h}, lit);
    float knob = std::max(14.0f, r.h * 0.9f);
    // Centred on the end of the lit part, so at either extreme half the knob reaches past the
    // rect.
    Rect({r.x + r.w * t - knob * 0.5f, r.y + (r.h - knob) * 0.5f, knob, knob}, {0.95f, 0.95f, 0.95f, 1});
  }

  if (Toggle* toggle = EnabledOn<Toggle>(e)) {
    float box = std::min(r.h, 40.0f);
    ScreenRectPx b{r.x, r.y + (r.h - box) * 0.5f, box, box};
    Rect(b, {0.9f, 0.9f, 0.9f, greyed ? 0.5f : 1.0f});
    // The mark is inset by 0.22 of the box on each side: a 40 box holds a 22.4 mark.
    if (toggle->isOn) Rect(Inset(b, box * 0.22f), {0.1f, 0.55f, 0.2f, 1});
  }

  if (InputField* field = EnabledOn<InputField>(e)) {
    // An Image on the same entity has already drawn the field's background.
    if (!EnabledOn<Image>(e)) Rect(r, {0.95f, 0.95f, 0.95f, 0.95f});
    ScreenRectPx inner = Inset(r, 10);
    // Follows the field's height: 60 gives 33, and heights above about 73 stop at 40.
    float size = std::clamp(r.h * 0.55f, 12.0f, 40.0f);
    bool empty = field->text.empty();
    Label(inner, empty ? field->placeholder : field->text, size,
          empty ? Color{0.45f, 0.45f, 0.45f, 1} : Color{0.08f, 0.08f, 0.08f, 1}, 0);
    if (field->focused) {
      float w = empty ? 0 : font_->Measure(field->text, size);
      // The caret follows the typed text but stops at the inner edge when the text is wider than
      // the field. In an empty field it stands at the start of the placeholder.
      Rect({inner.x + std::min(w, inner.w) + 2, inner.y + inner.h * 0.2f, 2, inner.h * 0.6f}, {0.1f, 0.1f, 0.1f, 1});
    }
  }

  if (Text* text = EnabledOn<Text>(e)) DrawText(*text, r);
}

namespace {

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

std::string Lower(const std::string& s) {
  std::string n;
  for (char ch : s) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return n;
}

}  // namespace

// Chooses the skin from words found anywhere in the lower-case name, and the order decides: a lock
// wins over everything, and bars, fills and markers are ruled out before the button words are
// tried. A "_bg" name is a backdrop only at full screen size; a smaller one without a button word
// is a panel.
UiSkin UiRenderer::SkinOf(const std::string& sprite, bool isButton, const ScreenRectPx& r) {
  const std::string n = Lower(sprite);
  if (n.empty()) return UiSkin::None;
  if (Has(n, "lock")) return UiSkin::Lock;
  if (StyleOfSprite(n).frame || Has(n, "glow") || Has(n, "bar") || Has(n, "fill") || Has(n, "crosshair")) return UiSkin::None;
  // A screen's backdrop: the whole reference screen.
  const bool wholeScreen = r.w >= UiRect::kReferenceWidth - 1 && r.h >= UiRect::kReferenceHeight - 1;
  if (wholeScreen && (Has(n, "background") || Has(n, "_bg"))) return UiSkin::Backdrop;
  if (isButton || Has(n, "button") || Has(n, "btn") || Has(n, "tile") || Has(n, "toggle") || Has(n, "day_"))
    return UiSkin::Button;
  return UiSkin::Panel;
}

void UiRenderer::NineSlice(const SpriteTexture& t, ScreenRectPx r, float border, Color c) {
  // The picture's corners keep their size (`border` reference px on screen, a quarter of the
  // picture), its edges stretch along and its middle both ways.
  const float b = std::min({border, r.w * 0.5f, r.h * 0.5f});
  const float xs[4] = {r.x, r.x + b, r.x + r.w - b, r.x + r.w};
  const float ys[4] = {r.y, r.y + b, r.y + r.h - b, r.y + r.h};
  // Used for both u and v: the corners take the outer 0.3 of the picture and the middle the
  // remaining 0.4.
  const float us[4] = {0, 0.3f, 0.7f, 1};
  UseTexture(t.texture);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], us[j], us[i + 1], us[j + 1], c);
  UseTexture(0);
}

// The colour passed in already holds the sprite's style colour, so one grey skin picture can serve
// many names. A missing skin picture returns false before anything is drawn.
bool UiRenderer::DrawSkinned(const std::string& sprite, const Button* button, const ScreenRectPx& r, Color c) {
  switch (SkinOf(sprite, button != nullptr, r)) {
    case UiSkin::None: return false;
    case UiSkin::Button: {
      const SpriteTexture* t = images_.Find(button && button->pressed ? kSkinButtonPressed : kSkinButton);
      if (!t || !t->texture) return false;
      NineSlice(*t, r, 18, c);
      return true;
    }
    case UiSkin::Panel: {
      const SpriteTexture* t = images_.Find(kSkinPanel);
      if (!t || !t->texture) return false;
      NineSlice(*t, r, 20, c);
      return true;
    }
    case UiSkin::Backdrop: {
      // The outpost at dusk, dimmed towards the screen's own colour: opaque, dark enough for
      // white labels, and one full-screen layer (a software rasteriser pays for each). It
      // covers the whole window, the display's cut-outs round the safe area too.
      const SpriteTexture* t = images_.Find(kBackdropPicture);
      if (!t || !t->texture) return false;
      UseTexture(t->texture);
      // Divided by the scale because the vertex shader multiplies by it again: 1920 px at scale
      // 1.5 is 1280 units.
      const float w = static_cast<float>(width_) / view_.scale, h = static_cast<float>(height_) / view_.scale;
      // The style colour is added to a base instead of multiplied, so a dark style still shows the
      // picture: a red of 0.12 gives a tint of 0.52.
      Quad(0, 0, w, h, 0, 0, 1, 1, {0.4f + c.r, 0.4f + c.g, 0.42f + c.b, c.a});
      UseTexture(0);
      return true;
    }
    case UiSkin::Lock: {
      // A locked tile is dimmed, with a padlock in its top right corner, clear of the tile's
      // label and icon; a small lock badge is the padlock alone.
      const SpriteTexture* face = images_.Find(kSkinPanel);
      const SpriteTexture* lock = images_.Find(kLockPicture);
      if (!lock || !lock->texture) return false;
      const float side = std::min(r.w, r.h);
      float icon = side;
      Vec2 m = r.Center();
      // Up to 64 units the icon fills the shorter side, centred. Beyond that a 200 by 160 tile
      // gets a 48 icon, 8 units from the top and right edges, and the size stops growing at 56.
      if (side > 64) {
        if (face && face->texture) NineSlice(*face, r, 18, c);
        icon = std::min(side * 0.3f, 56.0f);
        m = {r.x + r.w - 8 - icon * 0.5f, r.y + 8 + icon * 0.5f};
      }
      UseTexture(lock->texture);
      // The padlock takes no tint, so it stays bright on a dimmed tile; the group alpha still
      // applies in Quad.
      Quad(m.x - icon * 0.5f, m.y - icon * 0.5f, m.x + icon * 0.5f, m.y + icon * 0.5f, 0, 0, 1, 1, {1, 1, 1, 1});
      UseTexture(0);
      return true;
    }
  }
  return false;
}

void UiRenderer::DrawText(const Text& t, const ScreenRectPx& r) {
  int align = t.alignment == TextAlignment::Center ? 1 : t.alignment == TextAlignment::Right ? 2 : 0;
  // A font size that is not finite or not positive falls back to 28, and a huge one is held at
  // 400.
  float size = std::isfinite(t.fontSize) && t.fontSize > 0 ? std::min(t.fontSize, 400.0f) : 28.0f;
  if (textScale_ > 1 && font_) {
    // Fitting wraps the text several times over, so the result is kept per Text. The entry holds
    // all the inputs it was made from, so a new label at a reused address is fitted afresh unless
    // they are equal.
    FittedLabel& f = fitted_[&t];
    if (f.text != t.text || f.size != size || f.width != r.w || f.height != r.h || f.scale != textScale_) {
      f = {t.text, size, r.w, r.h, textScale_, FittedTextSize(*font_, t.text, size, textScale_, r.w, r.h)};
    }
    // Copied out first, as the clear below destroys the entry that `f` refers to.
    size = f.fitted;
    // Labels come and go with scenes: forget them all now and then rather than track each.
    if (fitted_.size() > 4096) fitted_.clear();
  }
  Label(r, t.text, size, t.color, align);
}

// Wraps, aligns and emits the glyphs of a label. The wrapping must stay in step with WrapText,
// which chose the fitted size: if the two broke lines differently, a label judged to fit could
// leave its box.
void UiRenderer::Label(ScreenRectPx r, std::string_view text, float size, Color c, int alignment) {
  if (text.empty() || !font_) return;
  UseTexture(0);
  float scale = size / FontAtlas::kBaseSize;
  // Word wrap: break at spaces when a line would pass the rect's width; '\n' always breaks.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t lineStart = 0, lastSpace = std::string_view::npos;
    float width = 0;
    for (size_t i = 0; i < para.size();) {
      size_t at = i;
      uint32_t cp = FontAtlas::NextCodePoint(para, i);
      if (cp == ' ') lastSpace = at;
      width += font_->Get(cp).advance * scale;
      // A word wider than the rect has no space to break at, so it runs on whole past the edge.
      if (width > r.w && lastSpace != std::string_view::npos && lastSpace > lineStart) {
        lines.push_back(para.substr(lineStart, lastSpace - lineStart));
        lineStart = lastSpace + 1;
        i = lineStart;
        lastSpace = std::string_view::npos;
        width = 0;
      }
    }
    lines.push_back(para.substr(lineStart));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  float lineH = font_->LineHeight() * scale;
  // The block of lines is centred vertically, so text too tall for the rect sticks out equally
  // above and below.
  float y = r.y + (r.h - lineH * static_cast<float>(lines.size())) * 0.5f;
  for (std::string_view line : lines) {
    float w = font_->Measure(line, size);
    float x = alignment == 1 ? r.x + (r.w - w) * 0.5f : alignment == 2 ? r.x + r.w - w : r.x;
    float baseline = y + font_->Ascender() * scale;
    for (size_t i = 0; i < line.size();) {
      const Glyph& g = font_->Get(FontAtlas::NextCodePoint(line, i));
      // Glyphs without a shape, such as a space, only move the pen.
      if (g.width > 0) {
        float x0 = x + g.bearingX * scale, y0 = baseline - g.bearingY * scale;
        Quad(x0, y0, x0 + g.width * scale, y0 + g.height * scale, g.u0, g.v0, g.u1, g.v1, c);
      }
      x += g.advance * scale;
    }
    y += lineH;
  }
}

void UiRenderer::Rect(ScreenRectPx r, Color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  UseTexture(0);
  // Both corners get the same texture coordinates, so the whole rect samples one white texel and
  // comes out in its plain colour. Sharing the atlas with the text saves a texture change between
  // them.
  float u = font_ ? font_->WhiteU() : 0, v = font_ ? font_->WhiteV() : 0;
  Quad(r.x, r.y, r.x + r.w, r.y + r.h, u, v, u, v, c);
}

// The caller selects the texture beforehand: the picture's own, or the atlas, which is where the
// white texel is looked up.
void UiRenderer::RadialFill(ScreenRectPx r, float amount, Color c, bool picture) {
  // Clockwise from twelve o'clock, as radial timers fill; a fan of thin triangles.
  if (amount <= 0 || !font_ || r.w <= 0 || r.h <= 0) return;
  const int kSteps = 48;
  Vec2 centre = r.Center();
  float u = font_->WhiteU(), v = font_->WhiteV();
  // A picture is mapped onto the rect; the atlas's white corner is one texel.
  auto uv = [&](Vec2 p, float& pu, float& pv) {
    pu = picture ? (p.x - r.x) / r.w : u;
    pv = picture ? (p.y - r.y) / r.h : v;
  };
  // A quarter fill takes 12 of the 48 steps. Any amount above 0 gets at least one triangle.
  int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
  auto point = [&](float a) {
    float angle = a * 2 * kPi;
    // Reach the rect's corners: a ray from the centre scaled to the rect's half extents.
    float sx = std::sin(angle), sy = -std::cos(angle);
    // Stretches the direction until its longer component is 1, which lies on the rect's edge. An
    // eighth of a turn gives about 0.71 both ways, so k is about 1.41 and the point falls on the
    // top right corner.
    float k = 1.0f / std::max(std::fabs(sx), std::fabs(sy));
    return Vec2{centre.x + sx * k * r.w * 0.5f, centre.y + sy * k * r.h * 0.5f};
  };
  for (int i = 0; i < steps; ++i) {
    float a0 = amount * i / steps, a1 = amount * (i + 1) / steps;
    Vec2 p0 = point(a0), p1 = point(a1);
    float cu, cv, u0, v0, u1, v1;
    uv(centre, cu, cv);
    uv(p0, u0, v0);
    uv(p1, u1, v1);
    vertices_.push_back({centre.x, centre.y, cu, cv, c.r, c.g, c.b, c.a});
    vertices_.push_back({p0.x, p0.y, u0, v0, c.r, c.g, c.b, c.a});
    vertices_.push_back({p1.x, p1.y, u1, v1, c.r, c.g, c.b, c.a});
  }
}

// Adds two triangles to the current segment, so the texture must be chosen before the call. The
// canvas groups' alpha is multiplied in here, and callers pass the widget's own alpha.
void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
  c.a *= alpha_;
  vertices_.push_back({x0, y0, u0, v0, c.r, c.g, c.b, c.a});
  vertices_.push_back({x1, y0, u1, v0, c.r, c.g, c.b, c.a});
  vertices_.push_back({x1, y1, u1, v1, c.r, c.g, c.b, c.a});
  vertices_.push_back({x0, y0, u0, v0, c.r, c.g, c.b, c.a});
  vertices_.push_back({x1, y1, u1, v1, c.r, c.g, c.b, c.a});
  vertices_.push_back({x0, y1, u0, v1, c.r, c.g, c.b, c.a});
}

void UiRenderer::PushClip(ScreenRectPx r) {
  // Cut to the outer clip, so a scroll view inside another cannot draw outside the outer one.
  if (!clipStack_.empty()) r = Intersect(r, clipStack_.back());
  clipStack_.push_back(r);
  segments_.push_back({vertices_.size(), true, r, texture_, premultiplied_});
}

// Opens a segment with the enclosing clip, or with none at the outermost level. Vertices already
// added keep the clip they were drawn under.
void UiRenderer::PopClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
  if (clipStack_.empty())
    segments_.push_back({vertices_.size(), false, {}, texture_, premultiplied_});
  else
    segments_.push_back({vertices_.size(), true, clipStack_.back(), texture_, premultiplied_});
}

void UiRenderer::UseTexture(GLuint texture, bool premultiplied) {
  // Skipping an unchanged texture keeps runs of text and flat rects in one draw call.
  if (texture == texture_ && premultiplied == premultiplied_) return;
  texture_ = texture;
  premultiplied_ = premultiplied;
  // Same clip, new texture.
  if (clipStack_.empty())
    segments_.push_back({vertices_.size(), false, {}, texture, premultiplied});
  else
    segments_.push_back({vertices_.size(), true, clipStack_.back(), texture, premultiplied});
}

void UiRenderer::End() { Flush(); }

// Sends the batch to GL and leaves the renderer as Begin does, with no vertices and one opening
// segment. Segments are drawn strictly in order, since without a depth test the order alone
// decides what is on top.
void UiRenderer::Flush() {
  // A radial fill adds three vertices per step, so two of its steps count as one quad.
  lastQuads_ = vertices_.size() / 6;
  if (!Ready() || vertices_.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an offscreen target collects true coverage: 0.5 drawn over
  // an empty pixel leaves 0.5, where the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform4f(viewportLoc_, view_.scale, view_.offsetX, view_.offsetY, 0);
  glUniform2f(glGetUniformLocation(program_, "uSize"), static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
  GLint pictureLoc = glGetUniformLocation(program_, "uPicture");
  bool blendPremultiplied = false;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (size_t s = 0; s < segments_.size(); ++s) {
    size_t first = segments_[s].first;
    // A segment stores only its start and ends where the next begins. Changes with no drawing
    // between them leave empty segments, which are skipped.
    size_t last = s + 1 < segments_.size() ? segments_[s + 1].first : vertices_.size();
    if (last <= first) continue;
    GLuint texture = segments_[s].texture;
    const bool premultiplied = texture && segments_[s].premultiplied;
    glBindTexture(GL_TEXTURE_2D, texture ? texture : font_->Texture());
    glUniform1i(pictureLoc, texture ? 1 : 0);
    if (premultiplied != blendPremultiplied) {
      blendPremultiplied = premultiplied;
      glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (segments_[s].clip) {
      const ScreenRectPx& c = segments_[s].scissor;
      // The clip is in reference units and the scissor in window pixels. In a 720 high window, a
      // clip 200 px high starting 100 px from the top has its lower edge at 720 - 300 = 420.
      Vec2 tl = view_.ToWindow({c.x, c.y});
      glEnable(GL_SCISSOR_TEST);
      // GL's scissor origin is the bottom-left corner.
      glScissor(static_cast<GLint>(std::floor(tl.x)), static_cast<GLint>(std::floor(height_ - (tl.y + c.h * view_.scale))),
                static_cast<GLsizei>(std::ceil(c.w * view_.scale)), static_cast<GLsizei>(std::ceil(c.h * view_.scale)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(last - first));
  }
  // Scissoring and premultiplied blending are undone, or they would carry over into whatever is
  // drawn next.
  glDisable(GL_SCISSOR_TEST);
  if (blendPremultiplied) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  vertices_.clear();
  segments_.clear();
  texture_ = 0;
  premultiplied_ = false;
  alpha_ = 1;
  segments_.push_back({0, false, {}, 0});
}

}  // namespace outpost::render
