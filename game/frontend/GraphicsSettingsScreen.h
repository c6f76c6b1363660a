#pragma once
// The graphics part of the menu's settings: shadows on or off, the 3D pass's render scale
// (50..100 % of the screen's width and height) and a frame-rate cap. Each change is written to
// the settings store at once under the keys the window build's renderer reads every frame, so
// the next frame is drawn with it. Keys not stored yet read as the renderer's defaults:
// shadows on, full scale, 60 frames a second.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Image;
class Slider;
class Text;

class GraphicsSettingsScreen : public Component {
 public:
  // Reads the stored choice each time the screen opens.
  void OnEnable() override;

  Ref<Image> btnShadows;                     // the shadows button's picture
  std::vector<std::string> btnOnOffSprites;  // [0] off picture, [1] on picture
  Ref<Slider> renderScale;                   // percent, 50..100
  Ref<Text> renderScaleLabel;                // "RENDER SCALE 75%"
  Ref<Text> frameCapLabel;                   // the frame-cap button's label
  std::vector<int> frameCaps{30, 60, 0};     // frames a second the cap button steps through; 0 none

  void BtnOnShadowsClick();
  void BtnOnFrameCapClick();
  void OnRenderScaleChanged(float percent);

  static constexpr const char* kShadowsKey = "gfxShadows";        // int: 1 on, 0 off
  static constexpr const char* kRenderScaleKey = "gfxRenderScale";  // int: percent, 50..100
  static constexpr const char* kMaxFpsKey = "gfxMaxFps";          // int: frames a second, 0 none
  static constexpr int kMinScale = 50, kMaxScale = 100;
  static constexpr int kDefaultMaxFps = 60;

  static void Reflect(ClassBuilder<GraphicsSettingsScreen>& c);

 private:
  void Show();
  bool showing_ = false;  // the slider is being set from the store: not the player's change
};

}  // namespace outpost
