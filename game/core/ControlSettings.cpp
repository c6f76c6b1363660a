/*
 * Carries control settings between the settings store and the live objects that use them, and
 * words the key bindings for the screen. Look settings go one way, from the store to the look
 * control. Key bindings go both ways: the input service decides whether a key is accepted, and the
 * store then receives the service's whole list. KeyLabel gives one key its screen form, and
 * ControlsHint builds its line from those.
 */
#include "game/core/ControlSettings.h"

#include <cctype>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"

namespace outpost {

void ApplyLookSettings(Engine& engine, FpsPlayer& look) {
  SettingsStore& store = engine.Store();
  const float sensitivity = store.GetFloat("isSensivity");
  // A NaN already fails the > 0 test; isfinite is there to turn infinity away as well.
  if (std::isfinite(sensitivity) && sensitivity > 0)
    look.SetSensitivity(sensitivity);
  else
    engine.LogOnce("isSensivity/" + std::to_string(sensitivity),
                   "ControlSettings: stored \"isSensivity\" " + std::to_string(sensitivity) +
                       " is no sensitivity; the look control keeps " + std::to_string(look.horizontalSensitivity));
  look.invertY = store.GetInt(kInvertYKey) == 1;
}

void LoadKeyBindings(Engine& engine) {
  Input& input = engine.Get<Input>();
  SettingsStore& store = engine.Store();
  // An empty stored string is skipped below, so without this reset such a button would keep a key
  // bound earlier in the session.
  input.ResetKeyBindings();
  // A copy: binding swaps keys inside the list.
  const std::vector<KeyBinding> bindings = input.KeyBindings();
  for (const KeyBinding& b : bindings) {
    std::string key = store.GetString(kKeyBindingPrefix + b.button);
    if (!key.empty()) input.BindKey(b.button, key);
  }
}

bool StoreKeyBinding(Engine& engine, std::string_view button, std::string_view key) {
  Input& input = engine.Get<Input>();
  // A refused key returns before the store is touched.
  if (!input.BindKey(button, key)) return false;
  for (const KeyBinding& b : input.KeyBindings()) engine.Store().SetString(kKeyBindingPrefix + b.button, b.key);
  return true;
}

void ResetStoredKeyBindings(Engine& engine) {
  Input& input = engine.Get<Input>();
  input.ResetKeyBindings();
  for (const KeyBinding& b : input.KeyBindings()) engine.Store().SetString(kKeyBindingPrefix + b.button, b.key);
}

std::string KeyLabel(std::string_view key) {
  if (key.empty()) return "-";
  if (key == "Escape") return "ESC";
  if (key == "Left Shift" || key == "Right Shift") return "SHIFT";
  if (key == "Left Ctrl" || key == "Right Ctrl") return "CTRL";
  if (key == "Left Alt" || key == "Right Alt") return "ALT";
  std::string out;
  // toupper is undefined for most negative values, which a plain char can hold, hence the step
  // through unsigned char.
  for (char c : key) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string ControlsHint(const Input& input) {
  auto k = [&](const char* button) { return KeyLabel(input.KeyOf(button)); };
  return k("MoveForward") + k("MoveLeft") + k("MoveBack") + k("MoveRight") + " move   MOUSE look   CLICK fire   RIGHT CLICK aim   " +
         k("Reload") + " reload   " + k("Crouch") + " crouch   " + k("Grenade") + " grenade   " + k("Heal") +
         " med kit   " + k("Weapon1") + " " + k("Weapon2") + " " + k("SwitchWeapon") + " weapons   " + k("Pause") +
         " pause";
}

}  // namespace outpost
