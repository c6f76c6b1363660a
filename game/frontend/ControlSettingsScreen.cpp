/*
 * Keeps the key labels and the invert-Y picture in step with the stored settings. A change goes to
 * the bindings or the store first and the widgets are then redrawn from there. A rebind spans
 * several frames: BtnRebind puts the row in waitingFor, OnUpdate polls for a key and hands it to
 * StoreKeyBinding, and setting waitingFor back to -1 ends the wait.
 */
#include "game/frontend/ControlSettingsScreen.h"

#include "game/core/ControlSettings.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace outpost {

namespace {
constexpr const char* kWho = "ControlSettingsScreen";
}  // namespace

// The wait is cleared first, so a row left waiting when the screen closed does not take the first
// key pressed after it reopens. Loading comes before ShowKeys because the labels are read back
// from Input.
void ControlSettingsScreen::OnEnable() {
  waitingFor = -1;
  LoadKeyBindings(GetEngine());
  ShowKeys();
  ShowInvertY();
}

// Redraws all rows, not just the changed one, since storing a key can also move another control's
// key.
void ControlSettingsScreen::ShowKeys() {
  const Input& input = GetEngine().Get<Input>();
  for (size_t i = 0; i < keyLabels.size(); ++i) {
    if (!keyLabels[i]) continue;
    if (i >= actions.size()) {
      GetEngine().LogOnce(std::string(kWho) + ".actions/" + std::to_string(i),
                          std::string(kWho) + ".actions: no control for key label " + std::to_string(i));
      continue;
    }
    keyLabels[i]->SetText(static_cast<int>(i) == waitingFor ? waitingText : KeyLabel(input.KeyOf(actions[i])));
  }
}

void ControlSettingsScreen::ShowInvertY() {
  if (!btnInvertY) return;
  // Exactly 1 means on; another value, such as 2, shows the off picture. BtnOnInvertYClick uses
  // the same test, so picture and toggle agree.
  const int on = GetEngine().Store().GetInt(kInvertYKey) == 1 ? 1 : 0;
  if (static_cast<size_t>(on) >= btnOnOffSprites.size()) {
    GetEngine().LogOnce(std::string(kWho) + ".btnOnOffSprites",
                        std::string(kWho) + ".btnOnOffSprites: needs an off and an on picture, has " +
                            std::to_string(btnOnOffSprites.size()));
    return;
  }
  btnInvertY->SetSprite(btnOnOffSprites[static_cast<size_t>(on)]);
}

void ControlSettingsScreen::BtnRebind(int row) {
  // This check is what lets OnUpdate index actions with waitingFor unchecked.
  if (row < 0 || row >= static_cast<int>(actions.size())) {
    GetEngine().LogOnce(std::string(kWho) + ".BtnRebind/" + std::to_string(row),
                        std::string(kWho) + ".BtnRebind: no row " + std::to_string(row) + " (" +
                            std::to_string(actions.size()) + " controls); nothing to rebind");
    return;
  }
  waitingFor = row;
  ShowKeys();
}

void ControlSettingsScreen::OnUpdate() {
  if (waitingFor < 0) return;
  const std::string& key = GetEngine().Get<Input>().KeyPressed();
  if (key.empty()) return;
  // Escape ends the wait like any key but is not stored, so it cannot be bound here.
  if (key != "Escape") StoreKeyBinding(GetEngine(), actions[static_cast<size_t>(waitingFor)], key);
  waitingFor = -1;
  ShowKeys();
}

void ControlSettingsScreen::BtnDefaults() {
  ResetStoredKeyBindings(GetEngine());
  waitingFor = -1;
  ShowKeys();
}

void ControlSettingsScreen::BtnOnInvertYClick() {
  SettingsStore& store = GetEngine().Store();
  store.SetInt(kInvertYKey, store.GetInt(kInvertYKey) == 1 ? 0 : 1);
  ShowInvertY();
}

void ControlSettingsScreen::Reflect(ClassBuilder<ControlSettingsScreen>& c) {
  c.Field("actions", &ControlSettingsScreen::actions);
  c.Field("keyLabels", &ControlSettingsScreen::keyLabels);
  c.Field("btnInvertY", &ControlSettingsScreen::btnInvertY);
  c.Field("btnOnOffSprites", &ControlSettingsScreen::btnOnOffSprites);
  c.Field("waitingText", &ControlSettingsScreen::waitingText);
  c.State("waitingFor", &ControlSettingsScreen::waitingFor);
  c.Op("BtnRebind", &ControlSettingsScreen::BtnRebind);
  c.Op("BtnDefaults", &ControlSettingsScreen::BtnDefaults);
  c.Op("BtnOnInvertYClick", &ControlSettingsScreen::BtnOnInvertYClick);
}

}  // namespace outpost
