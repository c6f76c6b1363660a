#pragma once
// Where the combat components find the player's weapons: the WeaponHolder of the object
// tagged "Player" (or under it), else the first one in the scene.
#include <string>

namespace outpost {

class Engine;
class WeaponHolder;

namespace combat {

WeaponHolder* PlayerWeaponHolder(Engine& engine);
// Draws `name` on the player's holder; false (logged once) when there is no player holder.
bool DrawWeapon(Engine& engine, const std::string& name, const char* who);

}  // namespace combat
}  // namespace outpost
