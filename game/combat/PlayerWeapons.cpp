/*
 * Finds the player's WeaponHolder afresh on each call and draws weapons by name on it.
 */
#include "game/combat/PlayerWeapons.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/WeaponHolder.h"

namespace outpost::combat {

WeaponHolder* PlayerWeaponHolder(Engine& engine) {
  // A tagged player without a holder also falls through to the scene-wide search.
  if (Entity* player = engine.Objects().FindWithTag("Player"))
    if (auto* holder = player->GetComponentInChildren<WeaponHolder>(true)) return holder;
  return engine.Objects().FindComponent<WeaponHolder>();
}

bool DrawWeapon(Engine& engine, const std::string& name, const char* who) {
  WeaponHolder* holder = PlayerWeaponHolder(engine);
  if (!holder) {
    engine.LogOnce(std::string(who) + "/no-holder",
                         std::string(who) + ": no player WeaponHolder in the scene; \"" + name + "\" not drawn");
    return false;
  }
  // SetWeapon's own result is passed on, so false can also come from here, without a log entry
  // from this function.
  return holder->SetWeapon(name);
}

}  // namespace outpost::combat
