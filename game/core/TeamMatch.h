#pragma once
// What the level, the player and the death handling reach of the team-match spawner
// (`EnemySpawnerTDM`): the match settings, the start of both sides, the clock, the scores and
// announcements the death handling credits, and the two lists of live soldiers.
//
// The spawner provides it while it lives (engine.ProvideBy<TeamMatch>(*this, *this)); in a
// level without one, engine.Get<TeamMatch>() answers with NullTeamMatch, whose steps do
// nothing and whose lists are empty. The data members are the spawner's own registered fields
// (scene data and the console reach them under these names).
#include <vector>

#include "platform/core/Entity.h"

namespace outpost {

class AudioSource;
class Entity;
class NullTeamMatch;

class TeamMatch {
 public:
  using Null = NullTeamMatch;
  virtual ~TeamMatch() = default;

  // False only for the stand-in of a level without a team-match spawner.
  virtual bool IsPresent() const { return true; }
  // Team deathmatch settings of the chosen match type: target score, minutes, seconds.
  virtual void SetMatchSettings(int target, int totalTime, float gameTime) = 0;
  // Spawns both sides once (after the start countdown or the intro cutscene).
  virtual void Spawning() = 0;
  // Zeroes the match clock (minuteCount, SecondCount, milliCount).
  virtual void ZeroClock() = 0;

  std::vector<Ref<Entity>> enemyList, playerList;  // live soldiers of each side
  int points = 0;        // the player's own kills this match (headshots add one too)
  int streakPoints = 0;  // the player's kills since the player's last death
  int doubleKill = 0, tripleKill = 0, quardoKill = 0, pentaKill = 0;  // times the streak reached 2..5
  std::vector<int> playersPoints;  // kills per slot of the player's side: 0..3 companions, 4 the player
  std::vector<int> enemiesPoints;  // kills per slot of the enemy side
  std::vector<Ref<AudioSource>> audios;        // team announcements, by index
  std::vector<Ref<AudioSource>> playerAudios;  // the player's own announcements, by index
};

class NullTeamMatch final : public TeamMatch {
 public:
  bool IsPresent() const override { return false; }
  void SetMatchSettings(int, int, float) override {}
  void Spawning() override {}
  void ZeroClock() override {}
};

// The team-match spawner among the components of `e` (active or not), or nullptr.
inline TeamMatch* TeamMatchOn(const Entity* e) {
  if (!e) return nullptr;
  for (const auto& c : e->Components())
    if (auto* match = dynamic_cast<TeamMatch*>(c.get()); match && c->IsAlive()) return match;
  return nullptr;
}

}  // namespace outpost
