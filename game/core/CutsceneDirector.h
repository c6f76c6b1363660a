#pragma once
// What the campaign spawner reads of the level's cutscene director (`CutSceneManagerSM`): which
// entry of the boss list its staged intro picked. The director provides it while it lives;
// without one, engine.Get<CutsceneDirector>() answers with a stand-in that picks entry 0.
namespace outpost {

class NullCutsceneDirector;

class CutsceneDirector {
 public:
  using Null = NullCutsceneDirector;
  virtual ~CutsceneDirector() = default;
  // The boss entry the intro chose (`spawnPicker`).
  virtual int SpawnPicker() const = 0;
};

class NullCutsceneDirector final : public CutsceneDirector {
 public:
  int SpawnPicker() const override { return 0; }
};

}  // namespace outpost
