#pragma once
// The weapon catalogue: every weapon the armoury deals in, by weapon number 0 to 12. The
// number is what the shop sells, what "EW" stores and what a level uses to pick the weapon
// in hand. Display names, prices and stats live in the armoury's scene data.
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace outpost {

enum class CatalogueKind { Gun, Consumable, Melee };  // what the armoury sells

struct CatalogueEntry {
  int number;
  std::string_view entry;         // what the entry is, for logs and docs
  CatalogueKind kind;
  std::string_view ownershipKey;  // settings key of the owned flag; empty: always owned / not owned
  // The weapon name the shipped levels draw this number as (their `weaponsID` lists); the
  // loadout slots hold such names. Empty: no weapon of its own (the grenade pack).
  std::string_view levelName;
};

inline constexpr std::array<CatalogueEntry, 13> kWeaponCatalogue = {{
    {0, "starter weapon", CatalogueKind::Gun, "", "2Pistol"},
    {1, "Kriss Vector", CatalogueKind::Gun, "9Kriss_Vector", "9Kriss_Vector"},
    {2, "shotgun", CatalogueKind::Gun, "isShotGun", "3Shotgun"},
    {3, "FAMAS F1", CatalogueKind::Gun, "4Famas_F1", "4Famas_F1"},
    {4, "MP5", CatalogueKind::Gun, "isMp5", "4AssaultRifle"},
    {5, "AK-47", CatalogueKind::Gun, "isAK47", "5AK47"},
    {6, "heavy machine gun", CatalogueKind::Gun, "isHMG", "6HeavyMachineGun"},
    {7, "Gatling gun", CatalogueKind::Gun, "isGatling", "7GatlingGun"},
    {8, "M249", CatalogueKind::Gun, "isM249", "8M249"},
    {9, "grenade pack", CatalogueKind::Consumable, "", ""},  // each buy adds 6 to "GrenadeCounter"
    {10, "knife", CatalogueKind::Melee, "Knife", "1Knife"},
    {11, "melee weapon Maze", CatalogueKind::Melee, "Maze", "1Maze"},
    {12, "sword", CatalogueKind::Melee, "Sword", "1Sword"},
}};

inline constexpr int kStarterWeapon = 0;
inline constexpr int kGrenadePack = 9;
inline constexpr int kKnife = 10;

// The entry of a weapon number, or nothing when the number is outside the catalogue.
inline std::optional<CatalogueEntry> FindCatalogueEntry(int number) {
  if (number < 0 || number >= static_cast<int>(kWeaponCatalogue.size())) return std::nullopt;
  return kWeaponCatalogue[static_cast<size_t>(number)];
}

// Weapon names the first-person framework draws items by.
namespace weapon_names {
inline constexpr std::string_view kPistol = "2Pistol";
inline constexpr std::string_view kShotgun = "3Shotgun";
inline constexpr std::string_view kFamas = "4Famas_F1";
inline constexpr std::string_view kAssaultRifle = "4AssaultRifle";
inline constexpr std::string_view kGatling = "7GatlingGun";
inline constexpr std::string_view kAssaultSniper = "8AssaultSniper";
inline constexpr std::string_view kKrissVector = "9Kriss_Vector";
inline constexpr std::string_view kAk47 = "5AK47";
inline constexpr std::string_view kHeavyMachineGun = "6HeavyMachineGun";
inline constexpr std::string_view kM249 = "8M249";
inline constexpr std::string_view kMaze = "1Maze";
inline constexpr std::string_view kSword = "1Sword";
inline constexpr std::string_view kDaggerThrow = "5DaggerThrow";
inline constexpr std::string_view kGrenadeLauncher = "11GrenadeLauncherGun123";
inline constexpr std::string_view kKnifeItem = "1Knife";
inline constexpr std::string_view kGrenadeThrow = "5GrenadeThrow";
inline constexpr std::string_view kSmokeThrow = "6GrenadeThrow";
}  // namespace weapon_names

// What a player reads for a weapon name the levels draw ("4AssaultRifle" reads "ASSAULT
// RIFLE"): buttons, slots and the HUD never show a catalogue key. A name not listed reads
// without its numbers and underscores, in capitals.
inline std::string WeaponDisplayName(std::string_view weaponName) {
  struct Shown {
    std::string_view name, shown;
  };
  static constexpr Shown kShown[] = {  // immutable: a fixed table
      {"2Pistol", "PISTOL"},          {"3Shotgun", "SHOTGUN"},          {"4Famas_F1", "FAMAS F1"},
      {"4AssaultRifle", "ASSAULT RIFLE"}, {"7GatlingGun", "GATLING GUN"}, {"8AssaultSniper", "SNIPER RIFLE"},
      {"9Kriss_Vector", "KRISS VECTOR"}, {"11GrenadeLauncherGun123", "GRENADE LAUNCHER"}, {"1Knife", "KNIFE"},
      {"5GrenadeThrow", "GRENADE"},     {"6GrenadeThrow", "SMOKE GRENADE"},
  };
  for (const Shown& s : kShown)
    if (s.name == weaponName) return std::string(s.shown);
  std::string out;
  for (char c : weaponName) {
    if (std::isdigit(static_cast<unsigned char>(c))) continue;
    if (c == '_' || c == '-') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace outpost
