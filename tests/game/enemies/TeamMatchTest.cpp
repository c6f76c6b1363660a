// Team matches in the shipped town "Env_1" (its team set, as the generator writes it): the
// intro and its skip, the kills the player is credited with and the streaks they make, the
// team battle's respawn, the end rules and their panels, the lifetime statistics, and the
// team counters across loads and the panel's ways out.
//
// The player's bullet leaves the stored mark "Score" = 1 when it hits a soldier (the hit
// rules' tests show on which hits); here the mark is written as that hit leaves it, and
// soldiers die by damage, as a companion's shots or a blast would kill them.
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "game/core/TeamCounters.h"
#include "game/enemies/EnemySpawnerTDM.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/PlayerDeath.h"
#include "platform/ai/SoldierHealth.h"
#include "platform/fps/FpsPlayer.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

class TeamMatchTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }

  // The selection as the menu leaves it, "Env_1" loaded, `tweak` run on the match before its
  // first frame (the scene data a test scene would hold), then the loading screen and the
  // countdown (some 35 s), and the intro skipped as soon as its button shows; returns once
  // the sides are out.
  bool Play(int mode, int tdm = 0, const std::function<void(EnemySpawnerTDM&)>& tweak = {}) {
    MenuSelection(mode, 1, 1, tdm);
    skipped = false;
    if (!engine->Scenes().LoadSceneNow("Env_1")) {
      ADD_FAILURE() << engine->Scenes().LastLoadError();
      return false;
    }
    if (tweak) tweak(Match());
    for (int i = 0; i < 60 * 60 && !Match().Spawned(); ++i) {
      Frame();
      if (Find("Canvas/teamIntroSkip")->ActiveInHierarchy() && !skipped) {
        Click("Canvas/teamIntroSkip");
        skipped = true;
        skippedAt = engine->GetTime().time;
      }
    }
    spawnedAt = engine->GetTime().time;
    if (!Match().Spawned()) ADD_FAILURE() << "the sides never came out";
    return Match().Spawned();
  }

  EnemySpawnerTDM& Match() {
    EnemySpawnerTDM* m = engine->Objects().FindComponent<EnemySpawnerTDM>(true);
    if (!m) throw std::runtime_error("no EnemySpawnerTDM in the scene");
    return *m;
  }
  TeamCounters& Counters() { return engine->Get<TeamCounters>(); }
  PlayerDamageHandler& PlayerHealth() {
    return *engine->Objects().FindComponent<FpsPlayer>(true)->GetComponent<PlayerDamageHandler>();
  }

  static void Kill(Entity* soldier) { soldier->GetComponentInChildren<SoldierHealth>()->Damage(10000); }
  // The i-th live enemy; when too few are left, the next ones to come back (2 s after a death).
  Entity* LiveEnemy(size_t i = 0) {
    if (Match().enemyList.size() <= i) Seconds(2.1);
    std::vector<Entity*> live;
    for (const Ref<Entity>& e : Match().enemyList)
      if (e) live.push_back(e.get());
    if (i >= live.size()) throw std::runtime_error("fewer live enemies than asked for");
    return live[i];
  }
  // An enemy killed by the player: his bullet's mark, then the death.
  void PlayerKills() {
    Store().SetInt("Score", 1);
    Kill(LiveEnemy());
  }
  void CompanionKills() { Kill(LiveEnemy()); }
  // A counted headshot (the shell's handling; a second within the logo's 0.8 s counts nothing).
  void Headshot() {
    LevelManagerScript::instance.Get(*engine)->Headshot();
    Seconds(1);
  }
  void PlayerDies() {
    PlayerHealth().CurrentHealth = 0;
    Frame();
  }

  bool skipped = false;
  double skippedAt = 0, spawnedAt = 0;  // game time of the skip and of the sides' arrival
};

// The intro's skip button sends the sides once its fade is over: the team battle's five a
// side are out at their own points with the names of their slots, the player stands at a
// companion point named "YOU" with the health of the match type, and the labels say the
// match's settings.
TEST_F(TeamMatchTest, SkippingTheIntroStillSendsBothSides) {
  struct Case {
    int tdm;
    float health;
  };
  for (const Case c : {Case{0, 100}, Case{1, 70}, Case{2, 40}}) {
    SCOPED_TRACE("match type " + std::to_string(c.tdm));
    StartEngine();
    skipped = false;
    ASSERT_TRUE(Play(1, c.tdm));
    EXPECT_TRUE(skipped) << "the intro offered its skip";
    EXPECT_NEAR(spawnedAt - skippedAt, 1.0, 0.05) << "the sides come when the skip's fade is over";
    EnemySpawnerTDM& m = Match();
    ASSERT_EQ(m.enemyList.size(), 5u);
    ASSERT_EQ(m.playerList.size(), 4u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(m.enemyList[i]->Name(), m.enemiesName[i]);
      EXPECT_EQ(m.enemyList[i]->Parent(), m.enemySpawnPoints[i].get());
    }
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m.playerList[i]->Name(), m.playerName[i]);
    Entity* player = engine->Objects().FindComponent<FpsPlayer>(true)->GetEntity();
    EXPECT_EQ(player->Name(), "YOU");
    bool atPoint = false;
    for (const Ref<Entity>& p : m.playerSpawnPoints)
      atPoint = atPoint || std::hypot(p->Position().x - player->Position().x, p->Position().z - player->Position().z) < 0.5f;
    EXPECT_TRUE(atPoint);
    EXPECT_FLOAT_EQ(PlayerHealth().CurrentHealth, c.health);
    EXPECT_EQ(Label("Canvas/TeamHud/target"), "Target: 50");
    EXPECT_EQ(Label("Canvas/TeamHud/time"), "Time: 10");
    EXPECT_EQ(Store().GetInt("TotalBattles"), 1);
  }
}

// The player's kills, headshots and deaths by the rules of the streak: 2, 3, 4 and 5 in a row
// count once each, a count jumped over (a headshot in between) is not counted, the player's
// death starts a new streak, and a kill with no mark of the player's bullet is a companion's.
TEST_F(TeamMatchTest, StreaksCountMultiKillsByTheNewStreak) {
  struct Case {
    const char* steps;  // P player kill, C companion kill, H headshot, D player death
    int points, streak, doubles, triples, quadros, pentas, ownSlot, companionSlots;
  };
  const Case cases[] = {
      {"PP", 2, 2, 1, 0, 0, 0, 2, 0},
      {"PPPPP", 5, 5, 1, 1, 1, 1, 5, 0},
      {"PPPPPP", 6, 6, 1, 1, 1, 1, 6, 0},  // past 5 nothing more
      {"PHP", 3, 3, 0, 1, 0, 0, 2, 0},     // the headshot makes the 2: no double kill
      {"PPDPP", 4, 2, 2, 0, 0, 0, 4, 0},
      {"CPCP", 2, 2, 1, 0, 0, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    StartEngine();
    ASSERT_TRUE(Play(1));
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 'P') PlayerKills();
      if (*s == 'C') CompanionKills();
      if (*s == 'H') Headshot();
      if (*s == 'D') {
        PlayerDies();
        Seconds(4.5);
      }
      Frame();
    }
    EnemySpawnerTDM& m = Match();
    EXPECT_EQ(m.points, c.points);
    EXPECT_EQ(m.streakPoints, c.streak);
    EXPECT_EQ(m.doubleKill, c.doubles);
    EXPECT_EQ(m.tripleKill, c.triples);
    EXPECT_EQ(m.quardoKill, c.quadros);
    EXPECT_EQ(m.pentaKill, c.pentas);
    EXPECT_EQ(m.playersPoints[4], c.ownSlot);
    EXPECT_EQ(std::accumulate(m.playersPoints.begin(), m.playersPoints.begin() + 4, 0), c.companionSlots);
    EXPECT_EQ(Label("Canvas/TeamHud/kills"), "Kills: " + std::to_string(c.points));
  }
}

// A hit of the player's that does not kill leaves the mark, so the next enemy to die, whoever
// kills it, is the player's; the kill after that, with no new hit, is a companion's.
TEST_F(TeamMatchTest, ANonLethalHitCreditsTheNextEnemyDeathToThePlayer) {
  ASSERT_TRUE(Play(1));
  Entity* wounded = LiveEnemy(0);
  Store().SetInt("Score", 1);
  wounded->GetComponentInChildren<SoldierHealth>()->Damage(1);  // the player's hit
  Frame();
  EXPECT_EQ(Match().points, 0);
  Kill(LiveEnemy(1));  // another enemy falls to a companion
  EXPECT_EQ(Match().points, 1);
  EXPECT_EQ(Match().playersPoints[4], 1);
  EXPECT_EQ(Store().GetInt("Score"), 0);
  Kill(wounded);
  EXPECT_EQ(Match().points, 1) << "no new hit: a companion's kill";
  EXPECT_EQ(Counters().playerPoints, 2);
  Frame();
  EXPECT_EQ(Label("Canvas/TeamHud/scoreBar/ourScore"), "2");
  Seconds(2.1);
  EXPECT_EQ(Match().enemyList.size(), 5u) << "both fallen enemies came back 2 s later";
}

// In team battle a dead player scores for the enemy, starts a new streak, and stands again
// 4 s later at a respawn point with a full bar.
TEST_F(TeamMatchTest, TeamBattleDeathRespawnsWithFullHealthFourSecondsLater) {
  ASSERT_TRUE(Play(1));
  PlayerKills();
  const int before = Counters().enemyPoints;
  PlayerDies();
  EXPECT_EQ(Counters().enemyPoints, before + 1);
  EXPECT_EQ(Store().GetInt("TotalDeath"), 1);
  EXPECT_EQ(Match().streakPoints, 0);
  Seconds(3.9);
  EXPECT_LE(PlayerHealth().CurrentHealth, 0) << "still down before the 4 s";
  Seconds(0.2);
  EXPECT_FLOAT_EQ(PlayerHealth().CurrentHealth, 100);
  Entity* player = engine->Objects().FindComponent<FpsPlayer>(true)->GetEntity();
  EXPECT_TRUE(player->ActiveInHierarchy());
  bool atPoint = false;
  for (const Ref<Entity>& p : PlayerDeath::instance.Get(*engine)->playerPosition)
    atPoint = atPoint || std::hypot(p->Position().x - player->Position().x, p->Position().z - player->Position().z) < 0.5f;
  EXPECT_TRUE(atPoint);
  EXPECT_EQ(Store().GetInt("TotalDeath"), 1) << "one death, one count";
}

// The end rules: a side at the target (or past it, two deaths in one frame) that leads wins
// before the time is up; on the frame the clock ends the time-up rule judges, the higher score
// winning and equal scores drawing. Each result shows its markers and its panel 2 s later,
// and the lifetime statistics are added once, when the level-finish panel opens.
TEST_F(TeamMatchTest, EndRulesTargetBeforeTimeAndTimeUpOnItsFrame) {
  struct Case {
    const char* what;
    int ours, theirs;  // the scores set before the deciding frame
    bool clockEnds;    // the deciding frame is the one the clock reaches totalTime
    int kills;         // enemies the player's side kills in that frame
    const char* log;   // the rule that held
    int marker;        // 0 won, 1 lost, 2 draw
  };
  const Case cases[] = {
      {"our side reaches the target", 4, 2, false, 1, "You win", 0},
      {"two deaths carry us past it", 4, 2, false, 2, "You win", 0},
      {"their side is at the target", 2, 5, false, 0, "You lose", 1},
      {"target on the clock's last frame", 4, 2, true, 1, "You Won", 0},
      {"behind when the time is up", 1, 3, true, 0, "You Lost", 1},
      {"equal when the time is up", 3, 3, true, 0, "Match Draw", 2},
      {"both at the target when the time is up", 5, 5, true, 0, "Match Draw", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEngine();
    ASSERT_TRUE(Play(1, 0, [](EnemySpawnerTDM& m) {
      m.Target = 5;
      m.totalTime = 1;
    }));
    EnemySpawnerTDM& m = Match();
    Counters().playerPoints = c.ours;
    Counters().enemyPoints = c.theirs;
    if (c.clockEnds) {
      m.SecondCount = 59;
      m.milliCount = 8.9f;  // the next frame's 0.15 ends the minute
    }
    MarkLog();
    for (int k = 0; k < c.kills; ++k) CompanionKills();
    Frame();
    EXPECT_TRUE(Logged(c.log)) << "minute " << m.minuteCount << ", " << Counters().playerPoints << ":"
                               << Counters().enemyPoints;
    EXPECT_EQ(m.win, c.marker == 0);
    EXPECT_EQ(m.lost, c.marker == 1);
    EXPECT_EQ(m.draw, c.marker == 2);
    const char* names[] = {"won", "lost", "draw"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Active(std::string("Canvas/TeamHud/results/") + names[i]), i == c.marker) << names[i];
      EXPECT_EQ(Find(std::string("Canvas/LevelFinishPanel/results/") + names[i])->ActiveSelf(), i == c.marker);
    }
    EXPECT_FALSE(m.boolTime) << "the clock stops";
    Seconds(1.9);
    EXPECT_FALSE(Active("Canvas/LevelFinishPanel"));
    EXPECT_FALSE(Active("Canvas/congratsPanel"));
    Seconds(0.2);
    if (c.marker == 0) {
      ASSERT_TRUE(Active("Canvas/congratsPanel"));
      EXPECT_EQ(Store().GetInt("TotalWin"), 0) << "not before the level-finish panel";
      Click("Canvas/congratsPanel/continue");
    }
    Frame();
    ASSERT_TRUE(Active("Canvas/LevelFinishPanel"));
    Seconds(3);
    EXPECT_EQ(Store().GetInt("TotalWin"), c.marker == 0 ? 1 : 0);
    EXPECT_EQ(Store().GetInt("TotalLost"), c.marker == 1 ? 1 : 0);
    EXPECT_EQ(Store().GetInt("TotalDraw"), c.marker == 2 ? 1 : 0);
    EXPECT_EQ(LoggedCount("TotalWin + ") + LoggedCount("TotalLost + ") + LoggedCount("TotalDraw + "), 1);
  }
}

// Equal scores at the target before the time is up end nothing: neither side leads.
TEST_F(TeamMatchTest, EqualScoresAtTheTargetPlayOn) {
  ASSERT_TRUE(Play(1, 0, [](EnemySpawnerTDM& m) { m.Target = 5; }));
  Counters().playerPoints = 5;
  Counters().enemyPoints = 5;
  Seconds(1);
  EXPECT_FALSE(Match().Decided());
  EXPECT_TRUE(Match().boolTime);
}

// A short match (one minute, nobody scoring) runs out on equal scores: a draw.
TEST_F(TeamMatchTest, AShortMatchRunsOutToADraw) {
  ASSERT_TRUE(Play(1, 0, [](EnemySpawnerTDM& m) {
    m.totalTime = 1;
    m.numberOfEnemiesToSpawn = 0;
  }));
  while (!Match().Decided() && Match().minuteCount < 2) Frame();
  EXPECT_TRUE(Match().draw);
  EXPECT_EQ(Match().minuteCount, 1);
  EXPECT_EQ(Match().SecondCount, 0) << "decided on the frame the minute ended";
  EXPECT_EQ(Label("Canvas/TeamHud/scoreBar/clock/minutes"), "01:");
  EXPECT_EQ(Label("Canvas/TeamHud/scoreBar/clock/seconds"), "00");
  Seconds(2.1);
  EXPECT_TRUE(Active("Canvas/LevelFinishPanel"));
  EXPECT_EQ(Store().GetInt("TotalDraw"), 1);
}

// The team counters belong to no level: a scene load keeps them, and the level-finish panel's
// restart, home and next each set both to 0.
TEST_F(TeamMatchTest, CountersSurviveSceneLoadsAndThePanelsWaysOutZeroThem) {
  for (const char* way : {"restart", "home", "next"}) {
    SCOPED_TRACE(way);
    StartEngine();
    ASSERT_TRUE(Play(1));
    Counters().playerPoints = 3;
    Counters().enemyPoints = 2;
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Env_1"));
    Frame();
    EXPECT_EQ(Counters().playerPoints, 3);
    EXPECT_EQ(Counters().enemyPoints, 2);
    skipped = false;
    for (int i = 0; i < 60 * 60 && !Match().Spawned(); ++i) {
      Frame();
      if (Find("Canvas/teamIntroSkip")->ActiveInHierarchy() && !skipped) {
        Click("Canvas/teamIntroSkip");
        skipped = true;
      }
    }
    Counters().enemyPoints = Match().Target;  // their side wins
    Seconds(2.5);
    ASSERT_TRUE(Active("Canvas/LevelFinishPanel"));
    Click(std::string("Canvas/LevelFinishPanel/") + way);
    Seconds(1);
    EXPECT_EQ(Counters().playerPoints, 0);
    EXPECT_EQ(Counters().enemyPoints, 0);
  }
}

// Lists shorter than the match needs are said once each, naming the field and its size, and
// the step they feed is skipped: the match still spawns, scores and ends.
TEST_F(TeamMatchTest, ShortListsAreLoggedOnceAndTheMatchGoesOn) {
  MarkLog();
  ASSERT_TRUE(Play(1, 0, [](EnemySpawnerTDM& m) {
    m.playerName.resize(3);
    m.audios.resize(2);
    m.playerAudios.resize(1);
    m.results.resize(1);
    m.enemySpawnPoints.resize(3);
    m.Target = 10;
  }));
  EXPECT_EQ(Match().enemyList.size(), 3u) << "the enemies past the points are not spawned";
  EXPECT_EQ(LoggedCount("EnemySpawnerTDM.enemySpawnPoints: 3 entries, 5 needed"), 1);
  EXPECT_EQ(LoggedCount("EnemySpawnerTDM.playerName: 3 entries, 4 needed"), 1);
  EXPECT_EQ(LoggedCount("EnemySpawnerTDM.playerName: 3 entries, 5 needed"), 2) << "the scoreboard's and the player's own name";
  EXPECT_EQ(engine->Objects().FindComponent<FpsPlayer>(true)->GetEntity()->Name(), "Player");
  for (int i = 0; i < 3; ++i) {
    PlayerKills();  // the player's 1st, 2nd and 3rd: audios[1], playerAudios[1], playerAudios[3]
    Frame();
  }
  EXPECT_EQ(Match().points, 3);
  EXPECT_EQ(LoggedCount("EnemySpawnerTDM.playerAudios has no audio source at 1"), 1);
  EXPECT_EQ(LoggedCount("EnemySpawnerTDM.playerAudios has no audio source at 3"), 1);
  Counters().enemyPoints = 10;  // their side reaches the target
  Seconds(1);
  EXPECT_TRUE(Match().lost);
  EXPECT_EQ(LoggedCount("EnemySpawnerTDM.results: 1 entries, 2 needed"), 1);
  EXPECT_TRUE(Find("Canvas/LevelFinishPanel/results/lost")->ActiveSelf()) << "the other list's marker shows";
  Seconds(1.5);
  EXPECT_TRUE(Active("Canvas/LevelFinishPanel"));
}

}  // namespace
}  // namespace outpost::test
