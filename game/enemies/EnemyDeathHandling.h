#pragma once
// What the game does when a soldier's health reaches 0: installed by EnemyController on the
// framework's SoldierHealth::onDeath. The framework calls it on every hit that leaves the
// health at 0 or below; the first death (the health component still enabled) is counted:
// ragdoll, then the match scoring (team modes) or the level's counters, the lifetime kill
// counters and the enemy-death event (campaign, melee, free mode). The team branch credits
// the team-match spawner through game/core/TeamMatch.h. Every call then drops the
// soldier's gun and stops its brain, so a dead soldier hit again is never counted twice.
namespace outpost {

class SoldierHealth;

void HandleSoldierDeath(SoldierHealth& health);

}  // namespace outpost
