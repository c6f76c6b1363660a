#pragma once
// What the level's control shell reaches of the campaign spawner (`MyEnemySpawner`): holding
// its soldiers' fire and its room sound while the game is paused. The spawner provides it while
// it lives; without one, engine.Get<CampaignSpawner>() answers with a stand-in that does nothing.
namespace outpost {

class NullCampaignSpawner;

class CampaignSpawner {
 public:
  using Null = NullCampaignSpawner;
  virtual ~CampaignSpawner() = default;
  // Enables (resume) or disables (pause) the guns of the spawned soldiers and the room sound.
  virtual void SetSoldierGuns(bool enabled) = 0;
};

class NullCampaignSpawner final : public CampaignSpawner {
 public:
  void SetSoldierGuns(bool) override {}
};

}  // namespace outpost
