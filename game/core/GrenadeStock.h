#pragma once
// What weapon pick-ups reach of the player's grenade controller (`GranadeController`): one more
// smoke grenade. The controller provides it while it lives; without one,
// engine.Get<GrenadeStock>() answers with a stand-in that adds nothing.
namespace outpost {

class NullGrenadeStock;

class GrenadeStock {
 public:
  using Null = NullGrenadeStock;
  virtual ~GrenadeStock() = default;
  virtual void SmokeGrenadeAddition() = 0;
};

class NullGrenadeStock final : public GrenadeStock {
 public:
  void SmokeGrenadeAddition() override {}
};

}  // namespace outpost
