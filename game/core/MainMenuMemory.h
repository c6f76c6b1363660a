#pragma once
// What the main menu remembers between its visits, kept by the engine
// (engine.Get<MainMenuMemory>()): it outlives the menu scene, so a level can read it.
namespace outpost {

struct MainMenuMemory {
  int lastID = 0;     // the level last chosen in the level list (1-based; 0: none yet)
  int lastEnvID = 0;  // the environment (1..4) whose scene the menu last loaded; 0: none this run
};

}  // namespace outpost
