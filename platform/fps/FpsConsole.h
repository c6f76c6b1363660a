#pragma once
// Console commands for play: the player's health, god mode, placement and view, aiming,
// firing, the weapon in hand, the autopilot, and `get player` / `get autopilot`.
// docs/console.md describes them.
namespace outpost {

// Adds the commands to the console's process-wide tables. Safe to call more than once.
void RegisterFpsConsoleCommands();

}  // namespace outpost
