#pragma once
// The player's control settings as stored keys, shared by the menu's settings screens and the
// levels: the look sensitivity and invert-Y for the player's look control, the fire mode the
// menu chose for the next level, and the chosen keys (one "key_<button>" string per button
// of the input service's bindings; a missing key keeps the default).
#include <string>
#include <string_view>

namespace outpost {

class Engine;
class FpsPlayer;
class Input;

inline constexpr const char* kInvertYKey = "isInvertY";  // int: 1 upward mouse turns the view down
inline constexpr const char* kKeyBindingPrefix = "key_";

// The fire mode the menu left in "isAutoFire" when a level's weapon switcher took it over
// (it stores 0 at its creation): -1 none pending, else 0 tap fire or 1 auto fire.
struct FireModeChoice {
  int menuChoice = -1;
};

// The stored "isSensivity", as both sensitivities, and "isInvertY" onto the look control.
void ApplyLookSettings(Engine& engine, FpsPlayer& look);
// The stored keys into the engine's input service; a stored key that is empty or unknown
// to the service leaves the default.
void LoadKeyBindings(Engine& engine);
// Binds `key` to `button` and stores every button's key (a swap changes two).
bool StoreKeyBinding(Engine& engine, std::string_view button, std::string_view key);
// The defaults again, stored.
void ResetStoredKeyBindings(Engine& engine);
// How a key reads on screen: "Q", "SHIFT", "SPACE", "ESC" ("-" for none).
std::string KeyLabel(std::string_view key);
// One line of the controls for the level's hint, from the current bindings.
std::string ControlsHint(const Input& input);

}  // namespace outpost
