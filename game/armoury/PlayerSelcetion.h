#pragma once
// The character screen: five characters (player models) to browse, buy with cash and equip.
// Ownership is the remaining price stored under "WPrice" + the character's number: 0 means
// owned. The equipped character goes to "Equiped".
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace outpost {

class Text;
class Slider;
class SettingsStore;

// sic: the class name is scene data's
class PlayerSelcetion : public Component {
 public:
  // One character (the record's name is historical: it describes a character, not a weapon).
  struct Weapons {
    int weaponID = 0;                  // the character's number: the digits of its price key
    std::string weaponName;            // display name
    int weaponPrice = 0;               // price before buying; caches the last stored value read
    std::vector<int> weaponLevel = std::vector<int>(4, 0);  // four ratings, one per slider

    std::string PriceKey() const { return "WPrice" + std::to_string(weaponID); }
    // Reads "WPrice"+id (the configured price when missing) into weaponPrice and returns it.
    int Price(const SettingsStore& store);
    // Sets weaponPrice and stores it under the same key.
    void SetPrice(SettingsStore& store, int value);

    static void Reflect(RecordBuilder<Weapons>& r);
  };

  void OnCreate() override;
  void OnStart() override;

  std::vector<Weapons> _Weapons;               // the five characters
  std::vector<Ref<Entity>> Model;              // one model per character
  std::vector<Ref<Entity>> isSelected;         // one selection marker per character
  std::vector<Ref<Slider>> WeaponLevels_Slider;  // four rating sliders
  Ref<Text> WeaponName, WeaponPrice, equipedText, messageText;
  Ref<Entity> BuyButton, EquipeButton, PlayButton;
  Ref<Entity> weaponObject;  // the price display
  // The main menu's pieces this screen updates: its cash text and its mode markers. When not
  // set, the menu controller's own (currentTextTM, isSelectedMode) are used.
  Ref<Text> cashText;
  std::vector<Ref<Entity>> isSelectedMode;

  int WeaponID = 0;  // the character on show, 0..4

  static constexpr ClassInstance<PlayerSelcetion> instance{};

  void NextPlayer();
  void PreviousPlayer();
  void WeaponClick(int number);
  void BuyWeapon();
  void Equip();
  void UpdateWeapon();
  // "Not enough coins!" for 2 s of game time.
  Sequence NotEnoughCoin();

  static void Reflect(ClassBuilder<PlayerSelcetion>& c);

 private:
  static constexpr int kCharacters = 5;  // the browse arrows wrap over 0..4
  Weapons* Current();
  void SetModel(int i, bool on);
  void ShowOnly(int i);
  SequenceId message_;
};

}  // namespace outpost
