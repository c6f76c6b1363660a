#pragma once
// The two team scores of a team match, kept by the engine (engine.Get<TeamCounters>()). They
// belong to no level object, so they keep their values across scene loads; every exit from a
// level sets both to 0. The enemy-death handling of the team matches raises them.
namespace outpost {

struct TeamCounters {
  int playerPoints = 0;  // the player's side's score
  int enemyPoints = 0;   // the enemy side's score
  void Zero() {
    playerPoints = 0;
    enemyPoints = 0;
  }
};

}  // namespace outpost
