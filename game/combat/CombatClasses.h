#pragma once
namespace outpost {
// Registers the classes of game/combat/ (called once by RegisterGameClasses).
void RegisterCombatClasses();
}  // namespace outpost
