/*
 * Finds the level's weapon switching on creation and, when the player walks in, draws a weapon
 * number, equips it, restocks the player's holder and destroys the crate. The weapon and the
 * rounds are handed out independently, so a failure of one is logged and the other still happens.
 */
#include "game/objectives/LootScript.h"

#include "game/combat/SwtichingWeaponsScript.h"
#include "game/objectives/CampaignObjectives.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/physics/Collider.h"

namespace outpost {

void LootScript::OnCreate() {
  if (HideOutsideCampaign(*this, "LootScript")) return;
  SwtichingWeaponsScript* s = SwtichingWeaponsScript::instanse.Get(GetEngine());
  if (!s) s = GetEngine().Objects().FindComponent<SwtichingWeaponsScript>(true);
  switchingWeaponsScript.Reset(s);
}

void LootScript::OnTriggerEnter(Collider& other) {
  Entity* player = other.GetEntity();
  if (!player || !player->CompareTag("Player")) return;
  LogLine("PlayerEntered");
  const int weapon = GetEngine().GetRandom().Range(kFirstWeapon, kEndWeapon);
  // Second try for a reference left empty at creation, this time through the class instance alone,
  // without the object search.
  if (!switchingWeaponsScript) switchingWeaponsScript.Reset(SwtichingWeaponsScript::instanse.Get(GetEngine()));
  if (switchingWeaponsScript)
    switchingWeaponsScript->EquipedWeaponByWeaponID(weapon);
  else
    GetEngine().LogOnce("LootScript.switchingWeaponsScript",
                        "LootScript: no SwtichingWeaponsScript; the crate gives no weapon");
  // Looked up from the collider's object through its parents, as the holder may sit above the
  // collider touched.
  if (auto* holder = player->GetComponentInParent<WeaponHolder>())
    holder->Restock();
  else
    GetEngine().LogOnce("LootScript.WeaponHolder", "LootScript: the player " + player->Path() +
                                                       " has no WeaponHolder; no rounds given back");
  GetEngine().Objects().Destroy(GetEntity());
}

void LootScript::Reflect(ClassBuilder<LootScript>& c) {
  c.State("switchingWeaponsScript", &LootScript::switchingWeaponsScript);
}

}  // namespace outpost
