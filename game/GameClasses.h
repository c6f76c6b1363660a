#pragma once
namespace outpost {
// Registers the engine's and the game's component classes. Safe to call more than once.
void RegisterGameClasses();
}  // namespace outpost
