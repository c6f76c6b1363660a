/*
 * Turns key and pad input into presses of the level's own buttons and keeps the HUD in step with
 * what is open. OnCreate loads the key bindings first, then OnStart builds the hint from the input
 * service. OnUpdate works out afresh each frame whether the game is frozen, paused or covered by a
 * panel, and the keys, pointer and shades follow from that. It does not change the time scale
 * itself; that is left to whatever the pressed buttons do.
 */
#include "game/level/DeviceControls.h"

#include "game/core/ControlSettings.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "DeviceControls";

// An unset reference counts as not shown, and so does an active object under an inactive parent.
bool Shown(const Ref<Entity>& e) { return e && e->ActiveInHierarchy(); }
}  // namespace

void DeviceControls::OnCreate() { LoadKeyBindings(GetEngine()); }

void DeviceControls::OnStart() {
  // The keys' hint is for a player on keys or a pad; a touch player has the on-screen controls.
  if (!controlsHint || GetEngine().Get<Input>().ActiveDevice() == InputDevice::Touch) return;
  controlsHint->SetText(ControlsHint(GetEngine().Get<Input>()));
  controlsHint->GetEntity()->SetActive(true);
  // Unscaled time, so the hint runs out even while the game is frozen: shown at 2 s with 8 s to
  // stay, it goes at 10 s.
  hintUntil_ = GetEngine().GetTime().unscaledTime + hintSeconds;
}

bool DeviceControls::PanelOpen() const {
  for (const Ref<Entity>& p : panels)
    if (Shown(p)) return true;
  return false;
}

void DeviceControls::Press(const Ref<Button>& button, const char* field) {
  if (!button) {
    GetEngine().LogOnce(std::string(kWho) + "." + field, std::string(kWho) + "." + field + ": none set; the key does nothing");
    return;
  }
  // A control the level hides (no grenades in team matches) does nothing for its key either.
  button->Press();
}

void DeviceControls::ShowTouchControls(bool shown) {
  // Set even if some entries below have no CanvasGroup; otherwise OnUpdate would see a difference
  // and call this again every frame.
  touchShown = shown;
  for (const Ref<Entity>& e : touchOnly) {
    if (!e) continue;
    auto* group = e->GetComponent<CanvasGroup>();
    if (!group) {
      GetEngine().LogOnce(std::string(kWho) + ".touchOnly/" + e->Path(),
                          std::string(kWho) + ".touchOnly: " + e->Path() + " has no CanvasGroup; it stays in sight");
      continue;
    }
    // The object stays active: alpha 0 hides it, and without blocksRaycasts it no longer catches
    // the pointer.
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
  }
}

void DeviceControls::OnUpdate() {
  Engine& engine = GetEngine();
  Input& in = engine.Get<Input>();
  const bool frozen = engine.GetTime().timeScale <= 0;
  // The menu showing over running time is not paused: "Pause" then presses pauseButton, unless a
  // panel is open.
  const bool paused = Shown(PauseMenu) && frozen;
  const bool panelOpen = PanelOpen();

  // Esc (and Start) toggle the pause menu; over any other open screen they do nothing, so a
  // result screen or an offer is answered with its own buttons.
  if (in.GetButtonDown("Pause")) {
    if (paused)
      Press(resumeButton, "resumeButton");
    else if (!panelOpen && !frozen)
      Press(pauseButton, "pauseButton");
  }

  // frozen and panelOpen date from before the "Pause" press, but the menu is looked at again, so
  // if that press has just shown it, the weapon keys are already off in this frame.
  playing = !frozen && !panelOpen && !Shown(PauseMenu);
  if (playing) {
    struct KeyedButton {
      const char* input;
      const Ref<Button>& button;
      // The member's name, which Press puts in its log line when the button is unset.
      const char* field;
    };
    const KeyedButton keyed[] = {
        {"Weapon1", weapon1Button, "weapon1Button"},
        {"Weapon2", weapon2Button, "weapon2Button"},
        {"SwitchWeapon", nextWeaponButton, "nextWeaponButton"},
        {"PreviousWeapon", previousWeaponButton, "previousWeaponButton"},
        {"Grenade", grenadeButton, "grenadeButton"},
        {"Heal", medKitButton, "medKitButton"},
    };
    for (const KeyedButton& k : keyed)
      if (in.GetButtonDown(k.input)) Press(k.button, k.field);
  }
  // The mouse looks only while play runs; the resume wait ("Get ready") already runs.
  in.SetPointerCaptureWanted(!frozen && !panelOpen);

  for (size_t i = 0; i < shades.size(); ++i) {
    // A shade with no partner in dimmed is switched off.
    const bool dim = i < dimmed.size() && Shown(dimmed[i]);
    if (shades[i] && shades[i]->ActiveSelf() != dim) shades[i]->SetActive(dim);
  }

  const bool touch = in.ActiveDevice() == InputDevice::Touch;
  // touchShown starts true, so a player on keys gets the touch controls hidden at the first
  // update, and a touch player causes no call.
  if (touch != touchShown) ShowTouchControls(touch);

  if (controlsHint && hintUntil_ > 0 && engine.GetTime().unscaledTime >= hintUntil_) {
    controlsHint->GetEntity()->SetActive(false);
    // 0 means no hint is running, so the label is switched off once and then left alone.
    hintUntil_ = 0;
  }
}

void DeviceControls::Reflect(ClassBuilder<DeviceControls>& c) {
  c.Field("PauseMenu", &DeviceControls::PauseMenu);
  c.Field("pauseButton", &DeviceControls::pauseButton);
  c.Field("resumeButton", &DeviceControls::resumeButton);
  c.Field("weapon1Button", &DeviceControls::weapon1Button);
  c.Field("weapon2Button", &DeviceControls::weapon2Button);
  c.Field("nextWeaponButton", &DeviceControls::nextWeaponButton);
  c.Field("previousWeaponButton", &DeviceControls::previousWeaponButton);
  c.Field("grenadeButton", &DeviceControls::grenadeButton);
  c.Field("medKitButton", &DeviceControls::medKitButton);
  c.Field("panels", &DeviceControls::panels);
  c.Field("dimmed", &DeviceControls::dimmed);
  c.Field("shades", &DeviceControls::shades);
  c.Field("touchOnly", &DeviceControls::touchOnly);
  c.Field("controlsHint", &DeviceControls::controlsHint);
  c.Field("hintSeconds", &DeviceControls::hintSeconds);
  c.State("playing", &DeviceControls::playing);
  c.State("touchShown", &DeviceControls::touchShown);
}

}  // namespace outpost
