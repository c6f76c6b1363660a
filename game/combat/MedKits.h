#pragma once
// The med-kit button: shows the stock "KitCounter" (kept between levels), pulses while the
// player's health is low, and heals to full from the stock while health is below the use
// threshold. A kit at higher health is refused with a note and is not spent.
#include "platform/core/Registry.h"

namespace outpost {

class Text;
class PlayerDamageHandler;

class MedKits : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  Ref<Entity> player;      // carries the framework's damage handler (health 0..100)
  Ref<Entity> kitButton;   // the button; its Animator has the pulse "HealthButtonAnim"
  Ref<Entity> kit;         // shown while a kit is used ("KitMinusANimation")
  Ref<Text> kittextss;     // the stock
  Ref<Entity> HealthText;  // shown for a moment when a kit is refused

  static constexpr float kPulseBelow = 20;  // health below which the button pulses
  static constexpr float kUseBelow = 80;    // health below which a kit may be used
  static constexpr float kHealTo = 100;

  void MedKitUsed();
  void kitPlus();
  Sequence ButtonActive();
  Sequence TextActive();

  // The stock as stored, a negative value read as 0.
  int Kits() const;

  static void Reflect(ClassBuilder<MedKits>& c);

 private:
  PlayerDamageHandler* Health() const;
  void ShowKits(int n);
  bool pulsing_ = false;
};

}  // namespace outpost
