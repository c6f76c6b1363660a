/*
 * Lets the player drag, resize, fade, mirror and reset the touch controls on a preview, and stores
 * the result in the slot in play. layout_ is the layout last accepted: each edit is made on a copy
 * and handed to Try, which either takes and stores it or draws the old one again. During a drag
 * only the preview moves. Load replaces layout_ when the editor is enabled or the slot changes,
 * and Show brings the preview, label and sliders in line with it.
 */
#include "game/core/TouchLayoutEditor.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace outpost {

namespace {
constexpr const char* kWho = "TouchLayoutEditor";
}  // namespace

// Capture comes first because Load starts from the defaults it reads. The message is cleared
// before Load, which may have one of its own to show.
void TouchLayoutEditor::OnEnable() {
  preview_.Capture(kWho, GetEngine(), controlIds, controls, Frame());
  Say("");
  Load();
}

ScreenRectPx TouchLayoutEditor::Frame() const {
  const UiRect* rect = GetEntity() ? GetEntity()->GetComponent<UiRect>() : nullptr;
  // Without a rect of its own the editor works on the whole reference screen.
  return rect ? rect->ScreenRect() : ScreenRectPx{0, 0, UiRect::kReferenceWidth, UiRect::kReferenceHeight};
}

std::vector<FixedRect> TouchLayoutEditor::FixedRects() const { return TouchControls::Fixed(fixed, fixedNames); }

void TouchLayoutEditor::Load() {
  SettingsStore& store = GetEngine().Store();
  const int slot = TouchLayout::ActiveSlot(store);
  const std::string text = store.GetString(TouchLayout::SlotKey(slot));
  // The defaults stand unless the stored text passes both Decode and Problem. A refused text is
  // not erased here: it stays in the store until an accepted edit overwrites it.
  layout_ = preview_.Defaults();
  if (!text.empty()) {
    TouchLayout stored;
    std::string why;
    if (!TouchLayout::Decode(text, preview_.Defaults(), stored, why)) {
      DebugLog().Write(std::string(kWho) + ": stored \"" + TouchLayout::SlotKey(slot) + "\" is " + why +
                       "; the default layout is shown");
      Say("Layout " + std::to_string(slot) + " was damaged: the default layout is shown");
    } else if (std::string problem = stored.Problem(Frame(), FixedRects()); !problem.empty()) {
      Say("Layout " + std::to_string(slot) + " does not fit this screen (" + problem +
          "): the default layout is shown");
    } else {
      layout_ = std::move(stored);
    }
  }
  // Slots count from 1 and markers from 0, so marker 1 lights up for slot 2.
  for (size_t i = 0; i < slotMarkers.size(); ++i)
    if (Entity* marker = slotMarkers[i].get()) marker->SetActive(static_cast<int>(i) + 1 == slot);
  // The picked control stays picked across a change of slot if the new layout has it; otherwise
  // the first one is taken, or none when the layout is empty.
  if (picked_.empty() || !layout_.Find(picked_)) picked_ = layout_.controls.empty() ? "" : layout_.controls.front().id;
  Show();
}

// The one way an edit gets into layout_ and the store. `refusal` is put before the reason Problem
// gives. On success no message is set, so the caller says its own after a true result.
bool TouchLayoutEditor::Try(const TouchLayout& next, const std::string& refusal) {
  if (std::string problem = next.Problem(Frame(), FixedRects()); !problem.empty()) {
    Say(refusal + problem);
    Show();  // back as it was
    return false;
  }
  layout_ = next;
  SettingsStore& store = GetEngine().Store();
  // Stored with each accepted edit, so there is no separate step for saving.
  store.SetString(TouchLayout::SlotKey(TouchLayout::ActiveSlot(store)), layout_.Encode());
  Show();
  return true;
}

void TouchLayoutEditor::Pick(const std::string& id) {
  picked_ = id;
  Show();
}

void TouchLayoutEditor::Show() {
  preview_.Apply(layout_);
  const TouchPlace* place = layout_.Find(picked_);
  const TouchPlace* base = preview_.Defaults().Find(picked_);
  if (pickedLabel) pickedLabel->SetText(place ? TouchLayout::NameOf(picked_) : std::string());
  // While this is set, both slider handlers return at once, so showing a value cannot come back as
  // an edit.
  settingSliders_ = true;
  // The slider shows the width as a multiple of the default width: 150 over a default of 120 shows
  // 1.25. A default width of 0 is skipped, as it would divide by zero.
  if (sizeSlider && place && base && base->size.x > 0) sizeSlider->SetValueWithoutNotify(place->size.x / base->size.x);
  if (opacitySlider && place) opacitySlider->SetValueWithoutNotify(place->opacity);
  settingSliders_ = false;
}

void TouchLayoutEditor::Say(const std::string& text) {
  if (message) message->SetText(text);
}

void TouchLayoutEditor::OnSlot(int slot) {
  if (slot < 1 || slot > TouchLayout::kSlots) {
    GetEngine().LogOnce(std::string(kWho) + ".OnSlot", std::string(kWho) + ".OnSlot: slot " + std::to_string(slot) +
                                                           " is not 1 to " + std::to_string(TouchLayout::kSlots) +
                                                           "; the slot in play stays");
    return;
  }
  // Must be stored before Load, which asks the store for the slot in play.
  GetEngine().Store().SetInt(TouchLayout::kSlotKey, slot);
  Say("");
  Load();
}

void TouchLayoutEditor::BtnReset() {
  // The defaults pass through the same check as an edit and overwrite the slot in play; the other
  // slots keep theirs.
  if (Try(preview_.Defaults(), "")) Say("The default layout is back");
}

void TouchLayoutEditor::BtnMirror() {
  TouchLayout next = layout_;
  next.Mirror();
  if (Try(next, "Cannot mirror: ")) Say("Mirrored");
}

void TouchLayoutEditor::OnSizeChanged(float scale) {
  if (settingSliders_) return;
  TouchPlace* place = layout_.Find(picked_);
  const TouchPlace* base = preview_.Defaults().Find(picked_);
  if (!place || !base) return;
  // A NaN compares false with both bounds, so it is turned away before the clamp.
  if (!std::isfinite(scale)) {
    GetEngine().LogOnce(std::string(kWho) + ".OnSizeChanged",
                        std::string(kWho) + ".OnSizeChanged: not a number; the size stays");
    return;
  }
  scale = Clamp(scale, kMinScale, kMaxScale);
  TouchLayout next = layout_;
  // Scaled from the default size, not the current one, so slider steps do not pile up: a default
  // of 100 at 1.2 and then 1.1 ends at 110, not 132. The offset is untouched, so the control grows
  // around its centre.
  next.Find(picked_)->size = base->size * scale;
  Say("");
  Try(next, "Cannot resize: ");
}

void TouchLayoutEditor::OnOpacityChanged(float opacity) {
  if (settingSliders_ || !layout_.Find(picked_)) return;
  if (!std::isfinite(opacity)) {
    GetEngine().LogOnce(std::string(kWho) + ".OnOpacityChanged",
                        std::string(kWho) + ".OnOpacityChanged: not a number; the opacity stays");
    return;
  }
  TouchLayout next = layout_;
  next.Find(picked_)->opacity = Clamp(opacity, TouchLayout::kMinOpacity, 1);
  // Problem does not look at opacity, so a refusal here concerns places or sizes the layout
  // already had.
  Try(next, "");
}

void TouchLayoutEditor::PointerDown(const PointerEvent& e) {
  dragging_ = preview_.At(layout_, e.position, Frame());
  // A press on an empty spot keeps the current pick, and the empty id makes the drag and release
  // that follow do nothing.
  if (dragging_.empty()) return;
  // Drag and release both measure from this rect, which stays fixed for the whole gesture.
  dragStart_ = TouchLayout::RectOf(*layout_.Find(dragging_), Frame());
  Say("");
  Pick(dragging_);
}

bool TouchLayoutEditor::PointerDrag(const PointerEvent& e) {
  TouchPlace* place = layout_.Find(dragging_);
  if (!place) return false;
  // The preview follows the finger; the layout takes the place when the finger lifts.
  TouchLayout moving = layout_;
  ScreenRectPx r = dragStart_;
  // The shift is the whole way from the press, not the step since the last event, so it does not
  // depend on how many events arrive.
  r.x += e.position.x - e.pressPosition.x;
  r.y += e.position.y - e.pressPosition.y;
  TouchLayout::PlaceAt(*moving.Find(dragging_), r, Frame());
  preview_.Apply(moving);
  return true;
}

// Works out the place again from the release position, then submits it through Try; a refused
// place sends the control back to where the drag began.
void TouchLayoutEditor::PointerUp(const PointerEvent& e, bool) {
  if (!layout_.Find(dragging_)) return;
  TouchLayout next = layout_;
  ScreenRectPx r = dragStart_;
  r.x += e.position.x - e.pressPosition.x;
  r.y += e.position.y - e.pressPosition.y;
  TouchLayout::PlaceAt(*next.Find(dragging_), r, Frame());
  // Cleared before Try, so the gesture is over whether or not the place is accepted.
  dragging_.clear();
  Try(next, "Cannot move there: ");
}

void TouchLayoutEditor::PointerCancel() {
  dragging_.clear();
  // The drag changed only the preview, so drawing layout_ again undoes it, and nothing was stored.
  Show();
}

// Registers the fields and operations under the names by which they are reached from outside the
// class, so a changed string breaks whatever refers to the old one.
void TouchLayoutEditor::Reflect(ClassBuilder<TouchLayoutEditor>& c) {
  c.Field("controlIds", &TouchLayoutEditor::controlIds);
  c.Field("controls", &TouchLayoutEditor::controls);
  c.Field("fixed", &TouchLayoutEditor::fixed);
  c.Field("fixedNames", &TouchLayoutEditor::fixedNames);
  c.Field("sizeSlider", &TouchLayoutEditor::sizeSlider);
  c.Field("opacitySlider", &TouchLayoutEditor::opacitySlider);
  c.Field("pickedLabel", &TouchLayoutEditor::pickedLabel);
  c.Field("message", &TouchLayoutEditor::message);
  c.Field("slotMarkers", &TouchLayoutEditor::slotMarkers);
  c.Op("OnSlot", &TouchLayoutEditor::OnSlot);
  c.Op("BtnReset", &TouchLayoutEditor::BtnReset);
  c.Op("BtnMirror", &TouchLayoutEditor::BtnMirror);
  c.Op("OnSizeChanged", &TouchLayoutEditor::OnSizeChanged);
  c.Op("OnOpacityChanged", &TouchLayoutEditor::OnOpacityChanged);
}

}  // namespace outpost
