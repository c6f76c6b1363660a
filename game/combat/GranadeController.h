#pragma once
// The player's three grenade buttons and their stocks: the ordinary grenade ("GrenadeCounter",
// bought in the shop and kept between levels), the dagger of the melee levels (a fresh stock
// each level) and the smoke grenade ("GrenadeSmoke", grown by pick-ups). After a throw the
// button is off while its bar refills in game time, so a pause holds the refill.
#include <string>

#include "game/core/GrenadeStock.h"
#include "platform/core/Registry.h"

namespace outpost {

class Button;
class Image;
class Text;
class WeaponHolder;

class GranadeController : public Component, public GrenadeStock {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Ref<Button> btnGrenade, daggerGrenade, smokeGrenade;
  Ref<Image> progressBar, daggerProgressBar, smokeProgressBar;  // refill bars, fill 0..1
  std::string nogrenadeSprite;   // shown in the grenade button's picture at an empty stock
  Ref<Entity> btnFire;           // the fire button of tap fire
  Ref<Text> grenadeQuantity, daggerGrenades, smokeText;
  std::string grenadeThrow = "5GrenadeThrow";  // the framework's throwing weapons
  std::string daggerThrow = "5DaggerThrow";
  std::string smokeThrow = "6GrenadeThrow";

  // State.
  int grenades = 0;         // daggers of this level
  int smoke = 0;            // smoke grenades
  bool isAutoFire = false;  // the fire button was hidden when the throw began

  static constexpr int kSmokeCap = 9;         // smoke grenades carried at most
  static constexpr ClassInstance<GranadeController> instance{};

  void ThrowGrande();
  void ThrowGrandeSimple();
  void ThrowGrandeDaggerMode();
  void ThrowSmoke();
  void SmokeGrenadeAddition() override;
  bool SmokeGrenadesFull() const override { return smoke >= kSmokeCap; }
  Sequence GrenadeRefill();
  Sequence DaggerGrenadeRefill();
  Sequence SmokeGrenadeRefill();

  // The ordinary stock as stored, a negative value read as 0.
  int GrenadeCount() const;
  // Whether a throw of any kind is under way (the framework's throwing weapon in hand).
  bool IsThrowing() const;

  static void Reflect(ClassBuilder<GranadeController>& c);

 private:
  enum Bar { kGrenade, kDagger, kSmoke, kBars };
  bool StartThrow(const std::string& weapon);
  void BeforeReequip();
  void StartRefill(Bar bar);
  Sequence Refill(Bar bar);
  Button* ButtonOf(Bar bar) const;
  Image* BarOf(Bar bar) const;
  int StockOf(Bar bar) const;
  void SetButtonOpacity(Button* button, float alpha);
  void EmptyGrenadePicture();
  void ShowCount(const Ref<Text>& label, int n);

  SequenceId refills_[kBars] = {};  // the one refill of each bar, if any
  bool held_[kBars] = {};           // a refill stopped by hiding the controls, to go on
  float steps_[kBars] = {};         // the next step of each bar's refill
};

}  // namespace outpost
