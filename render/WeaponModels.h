#pragma once
// A low-poly model for every weapon of the catalogue (numbers 0 to 12), the grenade launcher and
// the smoke grenade, built from the unit meshes: the same model in the player's hands, in a
// soldier's hands and lying where it was dropped. Model space: origin at the grip (where the
// firing hand holds), +z towards the muzzle, +y up, metres.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "render/Materials.h"
#include "render/MeshLibrary.h"

namespace outpost::render {

enum class WeaponModelId : int {
  // The catalogue's numbers, in order.
  Pistol, KrissVector, Shotgun, Famas, Mp5, Ak47, HeavyMachineGun, Gatling, M249, Grenade, Knife, Mace, Sword,
  GrenadeLauncher,
  SmokeGrenade,
  Count
};
constexpr int kWeaponModelCount = static_cast<int>(WeaponModelId::Count);

struct WeaponPart {
  MeshId mesh = MeshId::Cube;
  Vec3 centre{};
  Vec3 size{1, 1, 1};
  Quat rotation{};
  Color color{};
  Surface surface = Surface::Plain;
  bool magazine = false;  // comes out in a reload
  bool spins = false;     // turns about the barrel axis while firing (the Gatling's barrels)
};

enum class HoldStyle {
  Rifle,      // both hands, the stock at the shoulder
  Pistol,     // both hands on the grip, arms straight out
  Heavy,      // both hands, held at the hip (the Gatling, the heavy machine gun)
  Melee,      // one hand, swung
  Thrown,     // one hand, the arm goes back and over
};

struct WeaponModel {
  WeaponModelId id = WeaponModelId::Ak47;
  const char* name = "";
  std::vector<WeaponPart> parts;
  Vec3 muzzle{};        // where flashes and tracers start
  Vec3 support{};       // where the other hand holds (the handguard, the pump)
  Vec3 magazineWell{};  // where a magazine goes in (the reload's hand path)
  Vec3 stock{};         // the butt, against the shoulder when aiming
  HoldStyle hold = HoldStyle::Rifle;
  float length = 0.9f;  // metres end to end, for the dropped model's resting place
};

const WeaponModel& WeaponModelOf(WeaponModelId id);

// The catalogue's weapon numbers and the names a level draws them by ("2Pistol", "5AK47"): each
// number has a name of its own (the older lists drew the AK-47 as the MP5's "4AssaultRifle"
// and the heavy machine gun as the Gatling's "7GatlingGun"; tests/render/WeaponLookTest.cpp
// holds this list to the catalogue's).
struct WeaponNameRow {
  int number;
  const char* levelName;
};
const std::vector<WeaponNameRow>& WeaponLevelNames();

// The model of the weapon a level draws by `levelName`: the armoury's selection
// (`selectedNumber`, the stored "EW") when it is drawn by that name, else the first number of
// that name; then words of the name (launcher, grenade, smoke, knife, pistol, shotgun,
// sniper, gatling, rifle...); a rifle otherwise.
WeaponModelId WeaponModelForName(const std::string& levelName, int selectedNumber);

}  // namespace outpost::render
