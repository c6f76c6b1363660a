#pragma once
// What the game does when a soldier's health reaches 0: installed by EnemyController on the
// framework's SoldierHealth::onDeath. The framework calls it on every hit that leaves the
// health at 0 or below; the first death (the health component still enabled) is counted:
// ragdoll, then the match scoring (team modes) or the level's counters, the lifetime kill
// counters and the enemy-death event (campaign, melee, free mode). Every call then drops the
// soldier's gun and stops its brain, so a dead soldier hit again is never counted twice.
#include <string>

namespace outpost {

class SoldierHealth;

void HandleSoldierDeath(SoldierHealth& health);

// The registered class name of the team match's spawner, whose fields the team branch
// changes by name (the class lives in another module). Tests point it at a stand-in.
inline std::string teamSpawnerClassName = "EnemySpawnerTDM";

}  // namespace outpost
