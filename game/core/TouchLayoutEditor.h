#pragma once
// The touch layout screen, opened from the settings' controls screen and from the pause
// menu: a preview of the level's HUD whose controls the player drags (press one to pick it,
// then drag), resizes and fades with two sliders, resets to the default with one tap,
// mirrors for the left hand, and keeps in one of three slots. An edit that would leave a
// control off the screen, over another or too small to touch is undone and the message says
// why, so the layout stored is always one that can be played. Each accepted edit is stored at
// once (TouchLayout.h has the keys).
//
// The screen sits on the preview's frame object, whose rect spans the safe area; presses on
// the preview's controls (pictures that take presses, no widgets of their own) come here.
#include <string>
#include <vector>

#include "game/core/TouchControls.h"
#include "game/core/TouchLayout.h"
#include "platform/ui/Selectable.h"

namespace outpost {

class Slider;
class Text;

class TouchLayoutEditor : public Selectable {
 public:
  // Reads the slot in play each time the screen opens.
  void OnEnable() override;

  std::vector<std::string> controlIds;   // the id of each entry of `controls` (TouchLayout::kIds)
  std::vector<Ref<Entity>> controls;     // the preview's movable controls
  std::vector<Ref<Entity>> fixed;        // the preview's fixed controls, which the movable ones keep off
  std::vector<std::string> fixedNames;   // how the player reads each of `fixed`
  Ref<Slider> sizeSlider;                // the picked control's size, times its default: kMinScale..kMaxScale
  Ref<Slider> opacitySlider;             // the picked control's opacity, TouchLayout::kMinOpacity..1
  Ref<Text> pickedLabel;                 // "RELOAD", the control the sliders act on
  Ref<Text> message;                     // why an edit was undone; what happened
  std::vector<Ref<Entity>> slotMarkers;  // one per slot, the one in play shown

  void OnSlot(int slot);
  void BtnReset();
  void BtnMirror();
  void OnSizeChanged(float scale);
  void OnOpacityChanged(float opacity);

  void PointerDown(const PointerEvent& e) override;
  bool PointerDrag(const PointerEvent& e) override;
  void PointerUp(const PointerEvent& e, bool over) override;
  void PointerCancel() override;

  const TouchLayout& Layout() const { return layout_; }

  static constexpr float kMinScale = 0.6f, kMaxScale = 1.6f;

  static void Reflect(ClassBuilder<TouchLayoutEditor>& c);

 private:
  ScreenRectPx Frame() const;
  std::vector<FixedRect> FixedRects() const;
  void Load();
  // Takes `next` when it can be played (stored, shown), else keeps the layout and says why.
  bool Try(const TouchLayout& next, const std::string& refusal);
  void Pick(const std::string& id);
  void Show();
  void Say(const std::string& text);

  TouchControls preview_;
  TouchLayout layout_;
  std::string picked_;
  // The drag in progress: the control's rect when the press began.
  std::string dragging_;
  ScreenRectPx dragStart_{};
  bool settingSliders_ = false;  // the sliders are set from the layout: not the player's change
};

}  // namespace outpost
