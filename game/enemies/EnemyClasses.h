#pragma once
namespace outpost {
// Registers the classes of game/enemies/ (called once by RegisterGameClasses).
void RegisterEnemyClasses();
}  // namespace outpost
