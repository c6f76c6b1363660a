#pragma once
// What weapon pick-ups reach of the player's grenade controller (`GranadeController`): one more
// smoke grenade, and whether there is room for it. The controller provides it while it lives; without one,
// engine.Get<GrenadeStock>() answers with a stand-in that adds nothing.
namespace outpost {

class NullGrenadeStock;

class GrenadeStock {
 public:
  using Null = NullGrenadeStock;
  virtual ~GrenadeStock() = default;
  virtual void SmokeGrenadeAddition() = 0;
  // No room for another smoke grenade: a pick-up leaves it lying.
  virtual bool SmokeGrenadesFull() const { return false; }
};

class NullGrenadeStock final : public GrenadeStock {
 public:
  void SmokeGrenadeAddition() override {}
};

}  // namespace outpost
