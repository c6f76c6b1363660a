/*
 * Turns level start, slot buttons, the next/previous walk and the weapon panel into weapon names,
 * and sends them all through Draw, where the melee rule is applied. Level start and the walk look
 * names up in weaponsID by wID, the slots use names read in OnCreate, and the panel has its own
 * list. During a walk MemoryFunction leaves its answer in NextWeaponUnlockCheck, which the loop
 * reads to stop or go on. Focus and auto-fire buttons are adjusted separately from the draw, so a
 * new way to draw a weapon must handle them too.
 */
#include "game/combat/SwtichingWeaponsScript.h"

#include "game/core/ControlSettings.h"
#include "game/core/WeaponCatalogue.h"
#include "game/combat/PlayerWeapons.h"
#include "game/core/UserStatsHolder.h"
#include "game/level/LevelManagerScript.h"
#include "game/combat/BulletHitRules.h"
#include "platform/core/Engine.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/FpsHooks.h"
#include "platform/core/Log.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

namespace outpost {

namespace {
constexpr const char* kWho = "SwtichingWeaponsScript";
constexpr float kPhysicsStep = 0.02f;      // s, the level's fixed step
constexpr int kStoredMazeNumber = 11;      // "EW" 11 starts the level with weapon 0
constexpr int kLastWalkedIndex = 8;        // next/previous walk indices 0..8
constexpr float kPanelDrawDelay = 0.5f;    // s of game time between a panel choice and the draw
constexpr int kGatlingPanelButton = 7;

const std::string kGatling = "7GatlingGun";
const std::string kAssaultSniper = "8AssaultSniper";
const std::string kGrenadeLauncher = "11GrenadeLauncherGun123";

// An unset reference is skipped, so a scene may leave out any of these buttons or panels.
void Show(const Ref<Entity>& e, bool on) {
  if (e) e->SetActive(on);
}

}  // namespace

void SwtichingWeaponsScript::OnCreate() {
  Engine& engine = GetEngine();
  SettingsStore& store = engine.Store();
  // The control shell starts the level in the fire mode the menu left here.
  engine.Get<FireModeChoice>().menuChoice = store.GetInt("isAutoFire");
  // Cleared only after the value has been copied to menuChoice; the other order would always pass
  // on 0.
  store.SetInt("isAutoFire", 0);
  Show(btnAutoFire, true);
  engine.GetTime().fixedDeltaTime = kPhysicsStep;
  instanse.Set(this);
  // Every bullet of the player's weapons runs the game's hit rules on each hit, for as long as
  // the level's weapon switcher lives.
  engine.Get<FpsHooks>().bulletStarted.Subscribe(this, [](Bullet& b) { b.onHit = &ApplyBulletHitRules; });
  equipWeapon1_Name = store.GetString("weaponOne");
  equipWeapon2_Name = store.GetString("weaponTwo");
}

void SwtichingWeaponsScript::OnStart() {
  SettingsStore& store = GetEngine().Store();
  // Slot one's button layout goes first as a base, and the weapon chosen by "EW" then adjusts it.
  BtnOneDisabler();
  wID = store.GetInt("EW");
  if (wID == kStoredMazeNumber) wID = 0;
  if (const std::string* name = WeaponAt(wID, "level start (\"EW\")")) {
    if (*name != kGatling) Show(btnFocus, true);
    if ((*name == kAssaultSniper || *name == kGrenadeLauncher) && store.GetInt("isAutoFire") == 1) {
      LogLine("Mode is change Runtime");
      if (LevelManagerScript* shell = Shell()) shell->SwitchToTapFire();
      modeRuntimeChange = 1;
    }
    Draw(*name);
    ShowIcon(wID);
  }
  // Comes last so that hiding the focus button here overrides the showing of it above.
  if (UserStatsHolder::ModeOf(GetEngine()) == 2) {
    store.SetInt("isAutoFire", 0);
    Show(btnFocus, false);
    Show(grenade, false);
    Show(daggerGrenade, true);
  }
}

// The configured reference wins over the live instance. With neither the result is null, so each
// caller tests it before use.
LevelManagerScript* SwtichingWeaponsScript::Shell() const {
  if (LevelManagerScript* shell = levelManager.get()) return shell;
  return LevelManagerScript::instance.IsLive(GetEngine()) ? LevelManagerScript::instance.Get(GetEngine()) : nullptr;
}

// The pointer refers into weaponsID and holds only while that list is unchanged. The step text
// goes into the message but not into the log key, so two callers missing the same index share one
// key.
const std::string* SwtichingWeaponsScript::WeaponAt(int index, const char* step) const {
  if (index >= 0 && index < static_cast<int>(weaponsID.size())) return &weaponsID[static_cast<size_t>(index)];
  GetEngine().LogOnce(std::string(kWho) + ".weaponsID/" + std::to_string(index),
                       std::string(kWho) + ".weaponsID: no entry " + std::to_string(index) + " (" +
                           std::to_string(weaponsID.size()) + " entries) for " + step + "; nothing drawn");
  return nullptr;
}

void SwtichingWeaponsScript::ShowIcon(int index) {
  if (!weaponIcon) return;
  // Checked apart from weaponsID, because the two lists may differ in length; a weapon without an
  // icon is still drawn.
  if (index < 0 || index >= static_cast<int>(weaponIconArray.size())) {
    GetEngine().LogOnce(std::string(kWho) + ".weaponIconArray/" + std::to_string(index),
                         std::string(kWho) + ".weaponIconArray: no icon " + std::to_string(index) + " (" +
                             std::to_string(weaponIconArray.size()) + " entries); icon unchanged");
    return;
  }
  weaponIcon->SetSprite(weaponIconArray[static_cast<size_t>(index)]);
}

// Melee levels are fought with blades only: whatever asks for a gun there (a slot, the walk,
// a crate) gets nothing, and the blade stays in hand.
void SwtichingWeaponsScript::Draw(const std::string& name) {
  if (UserStatsHolder::ModeOf(GetEngine()) == 2) {
    WeaponHolder* holder = combat::PlayerWeaponHolder(GetEngine());
    const WeaponDefinition* def = holder ? holder->Find(name) : nullptr;
    // Only a weapon known to be something other than melee is stopped. A name the holder does not
    // find, or a missing holder, falls through to DrawWeapon.
    if (def && def->kind != WeaponKind::Melee) {
      GetEngine().LogOnce(std::string(kWho) + "/melee/" + name,
                          std::string(kWho) + ": \"" + name + "\" is no blade; not drawn in a melee level");
      return;
    }
  }
  combat::DrawWeapon(GetEngine(), name, kWho);
}

// Shows the button or leaves it as it was; for the gatling it does not hide it.
void SwtichingWeaponsScript::ShowFocusUnlessGatling(const std::string& name) {
  if (name != kGatling) Show(btnFocus, true);
}

// Works from the slot's name alone and draws nothing. The gatling keeps auto-fire without focus,
// the assault sniper keeps focus in tap fire, and the grenade launcher has neither button. Any
// other name, an empty one included, gets both.
void SwtichingWeaponsScript::SlotAdjustments(const std::string& slotName) {
  LevelManagerScript* shell = Shell();
  if (slotName == kGatling) {
    if (shell) shell->OutFocus();
    Show(btnFocus, false);
    Show(btnAutoFire, true);
  } else if (slotName == kAssaultSniper) {
    if (shell) shell->SwitchToTapFire();
    Show(btnAutoFire, false);
    Show(btnFocus, true);
  } else if (slotName == kGrenadeLauncher) {
    Show(btnFocus, false);
    Show(btnAutoFire, false);
  } else {
    Show(btnFocus, true);
    Show(btnAutoFire, true);
  }
}

// Reads the slot from the store on each call, while the click handlers draw the name kept since
// OnCreate. Buttons and weapon agree as long as the stored slots do not change during the level.
void SwtichingWeaponsScript::BtnOneDisabler() { SlotAdjustments(GetEngine().Store().GetString("weaponOne")); }
void SwtichingWeaponsScript::BtnTwoDisabler() { SlotAdjustments(GetEngine().Store().GetString("weaponTwo")); }

void SwtichingWeaponsScript::BtnOnWeapon1EquipClick() {
  if (UserStatsHolder::ModeOf(GetEngine()) == 2) return;  // the knife only
  BtnOneDisabler();
  Draw(equipWeapon1_Name);
}

void SwtichingWeaponsScript::BtnOnWeapon2EquipClick() {
  if (UserStatsHolder::ModeOf(GetEngine()) == 2) return;  // the knife only
  BtnTwoDisabler();
  Draw(equipWeapon2_Name);
}

void SwtichingWeaponsScript::MemoryFunction() {
  SettingsStore& store = GetEngine().Store();
  // Each index is tested against the ownership key of its own weapon number in the catalogue,
  // the order `weaponsID` is configured in (the armoury's equipped weapon is drawn by number
  // at level start, so the list must follow the catalogue). Testing 1..5 against the keys of
  // other numbers would hand out weapons the player never bought.
  if (wID == 1) LogLine(std::to_string(store.GetInt("isShotGun")) + "  ------");
  if (wID == 8 || wID == 10) LogLine("In 13M");
  if (wID < 0 || wID > 10 || wID == kGrenadePack) return;  // the previous answer stands
  // The range test above keeps wID within 0 to 10, so the catalogue needs at least eleven entries.
  const std::string_view key = kWeaponCatalogue[static_cast<size_t>(wID)].ownershipKey;
  // A weapon with an empty key counts as owned; otherwise only a stored 1 does.
  NextWeaponUnlockCheck = key.empty() || store.GetInt(key) == 1;
  if ((wID == 8 || wID == 10) && NextWeaponUnlockCheck) LogLine("In 13M IF ");
}

void SwtichingWeaponsScript::NWeapon() {
  if (UserStatsHolder::ModeOf(GetEngine()) == 2) return;  // the knife only
  WeaponHolder* holder = combat::PlayerWeaponHolder(GetEngine());
  do {
    // On the first pass this comes before wID moves, so a press during a reload changes neither
    // the index nor the weapon.
    if (holder && holder->IsReloading()) return;
    ++wID;
    LogLine("WID " + std::to_string(wID));
    // The walk stops at the end and does not wrap. From 7 with 8 not owned, it tries 8, reaches 9,
    // sets wID back to 8 and returns without drawing, so wID need not be the index of the weapon
    // in hand.
    if (wID > kLastWalkedIndex) {
      wID = kLastWalkedIndex;
      return;
    }
    LogLine("In IF " + std::to_string(wID));
    MemoryFunction();
  } while (!NextWeaponUnlockCheck);
  if (LevelManagerScript* shell = Shell()) shell->OutFocus();
  ShowIcon(wID);
  if (const std::string* name = WeaponAt(wID, "the next button")) {
    Draw(*name);
    ShowFocusUnlessGatling(*name);
  }
}

void SwtichingWeaponsScript::PWeapon() {
  if (UserStatsHolder::ModeOf(GetEngine()) == 2) return;  // the knife only
  // Mirrors the walk of NWeapon downwards, but without a reload test.
  do {
    --wID;
    // From 0 the index becomes -1, is put back to 0, and nothing is drawn.
    if (wID < 0) {
      wID = 0;
      return;
    }
    // Runs for each index tried, so focus ends even when the walk finds no owned weapon.
    if (LevelManagerScript* shell = Shell()) shell->OutFocus();
    MemoryFunction();
  } while (!NextWeaponUnlockCheck);
  if (const std::string* name = WeaponAt(wID, "the previous button")) {
    ShowFocusUnlessGatling(*name);
    ShowIcon(wID);
    Draw(*name);
  }
}

void SwtichingWeaponsScript::BtnOnWeaponSwitchClick() {
  // Game time stands still until BtnOnWeaponClick sets the scale back to 1.
  GetEngine().GetTime().timeScale = 0;
  Show(weaponSwitchingPanel, true);
}

void SwtichingWeaponsScript::BtnOnWeaponClick(int weaponID) {
  if (LevelManagerScript* shell = Shell()) shell->OutFocus();
  // The sequence starts while time is still stopped; its wait begins to count once the scale is
  // restored below. The choice leaves wID alone, so next and previous continue from the index they
  // had.
  StartSequence(ChangeWeapon(weaponID));
  GetEngine().GetTime().timeScale = 1;
  // Compares the panel's button number, not a weapon name, so the constant must follow the
  // gatling's place in weaponNameArray.
  if (weaponID == kGatlingPanelButton)
    Show(btnFocus, false);
  else if (btnFocus && !btnFocus->ActiveSelf())
    Show(btnFocus, true);
  Show(weaponSwitchingPanel, false);
}

Sequence SwtichingWeaponsScript::ChangeWeapon(int weaponID) {
  co_await Wait(kPanelDrawDelay);  // game time: the panel has let time run again
  // The parameter is held by value in the coroutine, so it is still valid after the wait. It
  // indexes the panel's own list, not weaponsID.
  if (weaponID < 0 || weaponID >= static_cast<int>(weaponNameArray.size())) {
    GetEngine().LogOnce(std::string(kWho) + ".weaponNameArray/" + std::to_string(weaponID),
                         std::string(kWho) + ".weaponNameArray: no entry " + std::to_string(weaponID) + " (" +
                             std::to_string(weaponNameArray.size()) + " entries); nothing drawn");
    co_return;
  }
  Draw(weaponNameArray[static_cast<size_t>(weaponID)]);
}

// Draws by number without testing ownership, and leaves wID, the icon and the buttons as they are.
void SwtichingWeaponsScript::EquipedWeaponByWeaponID(int weaponID) {
  if (const std::string* name = WeaponAt(weaponID, "EquipedWeaponByWeaponID")) Draw(*name);
}

// Names in quotes are what outside data binds to, so renaming a member must leave its string
// unchanged.
void SwtichingWeaponsScript::Reflect(ClassBuilder<SwtichingWeaponsScript>& c) {
  c.Field("weaponsID", &SwtichingWeaponsScript::weaponsID);
  c.Field("weaponIconArray", &SwtichingWeaponsScript::weaponIconArray);
  c.Field("weaponIcon", &SwtichingWeaponsScript::weaponIcon);
  c.Field("weaponNameArray", &SwtichingWeaponsScript::weaponNameArray);
  c.Field("btnFocus", &SwtichingWeaponsScript::btnFocus);
  c.Field("btnAutoFire", &SwtichingWeaponsScript::btnAutoFire);
  c.Field("grenade", &SwtichingWeaponsScript::grenade);
  c.Field("daggerGrenade", &SwtichingWeaponsScript::daggerGrenade);
  c.Field("weaponSwitchingPanel", &SwtichingWeaponsScript::weaponSwitchingPanel);
  c.Field("levelManager", &SwtichingWeaponsScript::levelManager);
  c.State("equipWeapon1_Name", &SwtichingWeaponsScript::equipWeapon1_Name);
  c.State("equipWeapon2_Name", &SwtichingWeaponsScript::equipWeapon2_Name);
  c.State("wID", &SwtichingWeaponsScript::wID);
  c.State("NextWeaponUnlockCheck", &SwtichingWeaponsScript::NextWeaponUnlockCheck);
  c.State("modeRuntimeChange", &SwtichingWeaponsScript::modeRuntimeChange);

  c.Op("BtnOnWeapon1EquipClick", &SwtichingWeaponsScript::BtnOnWeapon1EquipClick);
  c.Op("BtnOnWeapon2EquipClick", &SwtichingWeaponsScript::BtnOnWeapon2EquipClick);
  c.Op("NWeapon", &SwtichingWeaponsScript::NWeapon);
  c.Op("PWeapon", &SwtichingWeaponsScript::PWeapon);
  c.Op("BtnOnWeaponSwitchClick", &SwtichingWeaponsScript::BtnOnWeaponSwitchClick);
  c.Op("BtnOnWeaponClick", &SwtichingWeaponsScript::BtnOnWeaponClick);
  c.Op("EquipedWeaponByWeaponID", &SwtichingWeaponsScript::EquipedWeaponByWeaponID);
  c.Op("BtnOneDisabler", &SwtichingWeaponsScript::BtnOneDisabler);
  c.Op("BtnTwoDisabler", &SwtichingWeaponsScript::BtnTwoDisabler);
  c.Op("MemoryFunction", &SwtichingWeaponsScript::MemoryFunction);
  c.Op("ChangeWeapon", &SwtichingWeaponsScript::ChangeWeapon);
}

}  // namespace outpost
