// The registry names scene data binds to: a rename (or a "fixed" misspelling) breaks every
// level that names the class, field or operation, so the names are pinned here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "platform/core/Registry.h"

namespace outpost::test {

// Looks up each listed class in the registry, then each listed field and operation on the class
// info it finds. This is a presence check: a class may register more names than its row lists and
// still pass, so a newly bound name is covered only once it is added to a row.
TEST(CombatClasses, ScenesFindEveryClassFieldAndOperationByItsName) {
  // Called in both tests, so either can run alone under a test filter.
  RegisterGameClasses();
  struct Case {
    const char* cls;
    // An empty list checks nothing of that kind: the BarrelDamage row, with both lists empty, asks
    // only that the class is found.
    std::vector<const char*> fields;
    std::vector<const char*> ops;
  } cases[] = {
      {"SwtichingWeaponsScript",
       {"weaponsID", "weaponIconArray", "weaponNameArray", "btnFocus", "btnAutoFire", "grenade", "daggerGrenade",
        "weaponSwitchingPanel", "levelManager", "equipWeapon1_Name", "equipWeapon2_Name", "wID",
        "NextWeaponUnlockCheck", "modeRuntimeChange"},
       {"BtnOnWeapon1EquipClick", "BtnOnWeapon2EquipClick", "NWeapon", "PWeapon", "BtnOnWeaponSwitchClick",
        "BtnOnWeaponClick", "EquipedWeaponByWeaponID", "BtnOneDisabler", "BtnTwoDisabler", "MemoryFunction",
        "ChangeWeapon"}},
      {"InGameWeaponSwitcherScreenHandler", {"weaponButtons", "locks", "weaponsStatus", "melee", "nonMelee"}, {}},
      {"ToGetActiveWeaponStatus", {"activeWeaponName"}, {}},
      {"CrossHairHandler", {"crossHair", "idleCrossHair"}, {"SetWeaponOffCrossHair"}},
      {"GunPickUp", {"playerCamera", "pickButton", "guns", "pickUpAudio"}, {"OnButtonClick"}},
      {"GatlingReloadingEffect", {"open", "bulletOut", "bulletIn", "lock_", "ready"},
       {"Open", "BulletsOut", "BulletsIn", "Lock", "Ready"}},
      {"GreanadeLauncherReloadEffect", {"open", "bulletOut", "bulletIn", "close", "ready"},
       {"Open", "BulletsOut", "BulletsIn", "Close", "Ready"}},
      {"MachineGunReloadingEffect", {"magzineUp", "bulletOut", "bulletIn", "magzineDown", "ready"},
       {"Up", "BulletsOut", "BulletsIn", "down", "Ready"}},
      {"BarrelExplotionHandlerScript", {"health", "explosion", "CubeClone", "explosiveRadius", "damage", "explosiveForce"},
       {"DoDamageExplodeBarrel", "Explode", "Cube"}},
      {"BarrelDamage", {}, {}},
      {"FloatingTextController", {"popupText", "canvas"}, {"CreateFloatingText"}},
      {"FloatingText", {"animator", "text"}, {}},
      {"HeadShotDisabler", {}, {"HeadShotDisabler_"}},
      {"AssignWeaponHandlerScript", {}, {"AddWeapon"}},
      {"GunID", {"ID"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    const ClassInfo* info = Registry::Get().Find(c.cls);
    // The assertion leaves the whole test at the first class not found, because the lines below
    // dereference info; later rows then go unchecked in that run.
    ASSERT_NE(info, nullptr);
    // EXPECT carries on after a failure, so one run reports every missing name of the class, with
    // the name added to the message.
    for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << f;
    for (const char* o : c.ops) EXPECT_NE(info->FindOp(o), nullptr) << o;
  }
}

// One class plays the three models' reload sounds; each name keeps exactly its own fields and
// operations, so scene data naming another model's field is still refused.
TEST(CombatClasses, ReloadSoundModelsKeepEachTheirOwnNames) {
  RegisterGameClasses();
  struct Case {
    const char* cls;
    // Held as std::string so that the vector comparisons below compare text; vectors of const
    // char* would compare addresses.
    std::vector<std::string> fields, ops;
  } cases[] = {
      {"GatlingReloadingEffect", {"open", "bulletOut", "bulletIn", "lock_", "ready"},
       {"Open", "BulletsOut", "BulletsIn", "Lock", "Ready"}},
      {"GreanadeLauncherReloadEffect", {"open", "bulletOut", "bulletIn", "close", "ready"},
       {"Open", "BulletsOut", "BulletsIn", "Close", "Ready"}},
      {"MachineGunReloadingEffect", {"magzineUp", "bulletOut", "bulletIn", "magzineDown", "ready"},
       {"Up", "BulletsOut", "BulletsIn", "down", "Ready"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    const ClassInfo* info = Registry::Get().Find(c.cls);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> fields, ops;
    // Collects names in the order the registry gives them, which the comparison below depends on.
    for (const FieldInfo* f : info->AllFields()) fields.push_back(f->name);
    for (const OpInfo& o : info->ops) ops.push_back(o.name);
    // Vector equality checks count, spelling and order. If MachineGunReloadingEffect also had
    // "open", six names would meet the five expected and fail; swapping "bulletOut" and "bulletIn"
    // would fail too.
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(ops, c.ops);
  }
}

}  // namespace outpost::test
