#pragma once
// A team-match spawner for tests of the modules that reach it before the real one is built:
// it provides the game's TeamMatch while it lives and records the steps it is asked for.
#include "game/core/TeamMatch.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace outpost::test {

class TeamMatchStandIn : public Component, public TeamMatch {
 public:
  void OnCreate() override { GetEngine().ProvideBy<TeamMatch>(*this, *this); }

  void SetMatchSettings(int t, int minutes, float seconds) override {
    target = t;
    totalTime = minutes;
    gameTime = seconds;
  }
  void Spawning() override { ++spawnings; }
  void ZeroClock() override { ++clockZeroes; }

  int target = 0, totalTime = 0;
  float gameTime = 0;
  int spawnings = 0, clockZeroes = 0;

  static void Reflect(ClassBuilder<TeamMatchStandIn>& c) {
    c.State("points", &TeamMatchStandIn::points);
    c.State("streakPoints", &TeamMatchStandIn::streakPoints);
    c.Field("audios", &TeamMatchStandIn::audios);
    c.Field("playerAudios", &TeamMatchStandIn::playerAudios);
  }
  // Registered once, under a name of its own: scenes naming the real class never meet it.
  static void Register() {
    if (!Registry::Get().Find("TeamMatchStandIn")) Registry::Get().Add<TeamMatchStandIn>("TeamMatchStandIn");
  }
};

}  // namespace outpost::test
