#pragma once
namespace outpost {
// Registers the classes of game/objectives/ (called once by RegisterGameClasses).
void RegisterObjectiveClasses();
}  // namespace outpost
