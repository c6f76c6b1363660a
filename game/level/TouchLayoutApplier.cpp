/*
 * Turns the saved touch layout into control positions, stick side and hint text, all in Apply,
 * which runs at the start and can be called again later. The saved text has to pass two gates,
 * decoding and the fit check against the current frame. Failing either one keeps the captured
 * defaults and opens a timed notice, which OnUpdate closes.
 */
#include "game/level/TouchLayoutApplier.h"

#include "game/core/TouchLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace outpost {

namespace {
constexpr const char* kWho = "TouchLayoutApplier";
}  // namespace

void TouchLayoutApplier::OnStart() { Apply(); }

void TouchLayoutApplier::OnUpdate() {
  Entity* shown = notice.get();
  // Measured in real time, so the notice still goes away while game time stands still.
  if (shown && shown->ActiveSelf() && GetEngine().GetTime().realtimeSinceStartup >= noticeUntil_)
    shown->SetActive(false);
}

ScreenRectPx TouchLayoutApplier::Frame() const {
  const UiRect* rect = GetEntity() ? GetEntity()->GetComponent<UiRect>() : nullptr;
  return rect ? rect->ScreenRect() : ScreenRectPx{0, 0, UiRect::kReferenceWidth, UiRect::kReferenceHeight};
}

void TouchLayoutApplier::Apply() {
  Engine& engine = GetEngine();
  const ScreenRectPx frame = Frame();
  hud_.Capture(kWho, engine, controlIds, controls, frame);
  SettingsStore& store = engine.Store();
  const int slot = TouchLayout::ActiveSlot(store);
  const std::string key = TouchLayout::SlotKey(slot);
  const std::string text = store.GetString(key);
  // Starts as the defaults and is replaced only after both checks pass, so a half-decoded `stored`
  // never reaches the controls.
  TouchLayout layout = hud_.Defaults();
  std::string why;
  if (!text.empty()) {
    TouchLayout stored;
    if (!TouchLayout::Decode(text, hud_.Defaults(), stored, why))
      why = "cannot be read: " + why;
    else if (std::string problem = stored.Problem(frame, TouchControls::Fixed(fixed, fixedNames)); !problem.empty())
      why = "does not fit this screen: " + problem;
    else
      layout = std::move(stored);
  }
  // With no saved text the defaults are in use too, but `why` stays empty, so neither log line nor
  // notice follows.
  usingDefault_ = !why.empty() || text.empty();
  hud_.Apply(layout);
  const bool right = layout.StickOnRight(frame);
  engine.Get<Input>().SetStickOnRight(right);
  if (moveHint) {
    // Taken before the first SetText, because a mirrored layout overwrites the label and switching
    // back needs the scene's wording.
    if (sceneHint_.empty()) sceneHint_ = moveHint->text;
    moveHint->SetText(right ? std::string("Drag right to move, left to look") : sceneHint_);
  }
  if (why.empty()) return;
  DebugLog().Write(std::string(kWho) + ": stored \"" + key + "\" " + why + "; the default layout is used");
  if (noticeText)
    noticeText->SetText("Touch layout " + std::to_string(slot) + " " + why + ". The default layout is on.");
  if (Entity* shown = notice.get()) {
    shown->SetActive(true);
    // A notice shown at 12 s of real time is due to close at 17 s.
    noticeUntil_ = engine.GetTime().realtimeSinceStartup + kNoticeSeconds;
  }
}

void TouchLayoutApplier::Reflect(ClassBuilder<TouchLayoutApplier>& c) {
  c.Field("controlIds", &TouchLayoutApplier::controlIds);
  c.Field("controls", &TouchLayoutApplier::controls);
  c.Field("fixed", &TouchLayoutApplier::fixed);
  c.Field("fixedNames", &TouchLayoutApplier::fixedNames);
  c.Field("notice", &TouchLayoutApplier::notice);
  c.Field("noticeText", &TouchLayoutApplier::noticeText);
  c.Field("moveHint", &TouchLayoutApplier::moveHint);
  c.Op("Apply", &TouchLayoutApplier::Apply);
}

}  // namespace outpost
