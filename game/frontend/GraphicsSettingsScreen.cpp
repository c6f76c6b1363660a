/*
 * Draws the shadows, render-scale and frame-cap controls from the settings store and writes the
 * player's changes back. Each handler stores one key and then calls Show, which redraws all three
 * controls, so no second copy of the values is kept here. The showing_ flag separates slider
 * changes made by Show from those made by the player.
 */
#include "game/frontend/GraphicsSettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "GraphicsSettingsScreen";

// An unset key reads as 100, a stored 20 as 50 and a stored 250 as 100. Only the value shown is
// limited; the store is not rewritten.
int StoredScale(const SettingsStore& store) {
  return std::clamp(store.GetInt(GraphicsSettingsScreen::kRenderScaleKey, GraphicsSettingsScreen::kMaxScale),
                    GraphicsSettingsScreen::kMinScale, GraphicsSettingsScreen::kMaxScale);
}

std::string FrameCapText(int fps) { return fps > 0 ? "FRAME CAP " + std::to_string(fps) : std::string("FRAME CAP OFF"); }
}  // namespace

void GraphicsSettingsScreen::OnEnable() { Show(); }

void GraphicsSettingsScreen::Show() {
  SettingsStore& store = GetEngine().Store();
  if (btnShadows) {
    // Unset counts as on, and so does any nonzero value. The click handler repeats this test so
    // that a press flips what is shown.
    const size_t on = store.GetInt(kShadowsKey, 1) != 0 ? 1 : 0;
    if (on < btnOnOffSprites.size())
      btnShadows->SetSprite(btnOnOffSprites[on]);
    else
      GetEngine().LogOnce(std::string(kWho) + ".btnOnOffSprites",
                          std::string(kWho) + ".btnOnOffSprites: needs an off and an on picture, has " +
                              std::to_string(btnOnOffSprites.size()));
  }
  const int scale = StoredScale(store);
  if (renderScale) {
    // If the slider reports this change all the same, OnRenderScaleChanged sees the flag and
    // returns instead of storing the value and calling Show again.
    showing_ = true;
    renderScale->SetValueWithoutNotify(static_cast<float>(scale));
    showing_ = false;
  }
  if (renderScaleLabel) renderScaleLabel->SetText("RENDER SCALE " + std::to_string(scale) + "%");
  if (frameCapLabel) frameCapLabel->SetText(FrameCapText(store.GetInt(kMaxFpsKey, kDefaultMaxFps)));
}

void GraphicsSettingsScreen::BtnOnShadowsClick() {
  SettingsStore& store = GetEngine().Store();
  store.SetInt(kShadowsKey, store.GetInt(kShadowsKey, 1) != 0 ? 0 : 1);
  Show();
}

void GraphicsSettingsScreen::BtnOnFrameCapClick() {
  if (frameCaps.empty()) {
    GetEngine().LogOnce(std::string(kWho) + ".frameCaps",
                        std::string(kWho) + ".frameCaps: empty; the frame cap stays as stored");
    return;
  }
  SettingsStore& store = GetEngine().Store();
  const int now = store.GetInt(kMaxFpsKey, kDefaultMaxFps);
  // The next choice after the stored one; a stored value not in the list starts the list over.
  auto at = std::find(frameCaps.begin(), frameCaps.end(), now);
  // With 30, 60, 0 a stored 60 gives 0, a stored 0 wraps to 30, and an unlisted 45 gives 30. The
  // end test comes first because at + 1 is not valid on the end iterator. The search stops at the
  // first match, so entries after a repeated value may never be reached.
  const int next = at == frameCaps.end() || at + 1 == frameCaps.end() ? frameCaps.front() : *(at + 1);
  // A negative entry is stored as 0, which means no cap.
  store.SetInt(kMaxFpsKey, std::max(0, next));
  Show();
}

void GraphicsSettingsScreen::OnRenderScaleChanged(float percent) {
  if (showing_) return;
  // Must come before lround, which has no defined result for infinity or NaN.
  if (!std::isfinite(percent)) {
    GetEngine().LogOnce(std::string(kWho) + ".OnRenderScaleChanged",
                        std::string(kWho) + ".OnRenderScaleChanged: not a number; the render scale stays as stored");
    return;
  }
  // Rounds first and limits second: 74.6 becomes 75, and 49.2 becomes 49 and then 50.
  const int scale = std::clamp(static_cast<int>(std::lround(percent)), kMinScale, kMaxScale);
  GetEngine().Store().SetInt(kRenderScaleKey, scale);
  Show();
}

void GraphicsSettingsScreen::Reflect(ClassBuilder<GraphicsSettingsScreen>& c) {
  c.Field("btnShadows", &GraphicsSettingsScreen::btnShadows);
  c.Field("btnOnOffSprites", &GraphicsSettingsScreen::btnOnOffSprites);
  c.Field("renderScale", &GraphicsSettingsScreen::renderScale);
  c.Field("renderScaleLabel", &GraphicsSettingsScreen::renderScaleLabel);
  c.Field("frameCapLabel", &GraphicsSettingsScreen::frameCapLabel);
  c.Field("frameCaps", &GraphicsSettingsScreen::frameCaps);
  c.Op("BtnOnShadowsClick", &GraphicsSettingsScreen::BtnOnShadowsClick);
  c.Op("BtnOnFrameCapClick", &GraphicsSettingsScreen::BtnOnFrameCapClick);
  c.Op("OnRenderScaleChanged", &GraphicsSettingsScreen::OnRenderScaleChanged);
}

}  // namespace outpost
