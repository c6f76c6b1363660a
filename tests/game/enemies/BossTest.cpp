// The boss of its own kind (BossAIScript) on an open floor with a navigation mesh: it chases
// within FollowDistance, stands to shoot by chance within AttackDistance, hits by its
// accuracy, and stops for good when it dies; and the kick zone beside a barrel.
#include <fstream>

#include "game/enemies/BossAIScript.h"
#include "game/enemies/BossKick.h"
#include "platform/ai/TeamMember.h"
#include "platform/anim/Animator.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/SurfaceIdentifier.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterMover.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

// The player starts 30 m from the boss, and the tests move it nearer. The kick zone is 3 m wide
// around x = 20, so it ends at x = 21.5 and the barrel at x = 22 stands outside it. The boss has
// 10 health, and the blast is a template that exists in the scene only once it is set off.
const char* kScene = R"({"name": "boss_yard",
  "geometry": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8},
               "boxes": [{"name": "Floor", "position": [0, -0.5, 0], "size": [100, 1, 100], "surface": "Concrete", "color": [0.6, 0.6, 0.6]}]},
  "objects": [
    {"name": "Player", "tag": "Player", "position": [0, 0, -30],
     "components": [{"type": "PlayerDamageHandler"}, {"type": "CharacterMover", "height": 1.8, "radius": 0.4}]},
    {"name": "Boss", "position": [0, 0, 0], "components": [
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.9, "center": [0, 0.95, 0]},
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "Animator", "defaultState": "Idle",
       "states": [{"name": "Idle", "clip": "boss_idle", "length": 1, "loop": true},
                  {"name": "Walk", "clip": "boss_walk", "length": 1, "loop": true}],
       "transitions": [{"from": "*", "to": "Walk", "trigger": "Walk"}, {"from": "*", "to": "Idle", "trigger": "Idle"}]},
      {"type": "NavMeshAgent", "speed": 3, "radius": 0.4},
      {"type": "TeamMember", "team": 1},
      {"type": "SurfaceIdentifier", "surface": "Flesh"},
      {"type": "BossAIScript", "Player": "Player", "health": 10, "GunSound": "boss_shot"}]},
    {"name": "Kick", "position": [20, 1, 20], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
      {"type": "BossKick", "explosion": "@Blast", "barrel": "Barrel", "duration": 0.5}]},
    {"name": "Barrel", "position": [22, 0, 20]}],
  "templates": [{"name": "Blast"}]})";

class BossTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // Creates the folder into which the scene is then written, so it has to come before the file
    // is opened.
    MakeContentFolder("boss", {"boss_yard"});
    std::ofstream(dir / "scenes" / "boss_yard.json") << kScene;
  }
  // Starts a new engine on each call, so a test can play several cases in a loop, but references
  // taken from the previous scene must be fetched again. The fixed seed makes the boss's chances
  // repeat from run to run. Both chances are set after the load, which creates the boss, and
  // before its first frame.
  void Play(float attackProbability = 0.5f, float hitAccuracy = 0.5f, uint64_t seed = 1) {
    EngineConfig cfg;
    cfg.seed = seed;
    StartEngine(cfg);
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("boss_yard")) << engine->Scenes().LastLoadError();
    Boss().AttackProbability = attackProbability;
    Boss().HitAccuracy = hitAccuracy;
    Frame();
  }
  BossAIScript& Boss() { return *Get("Boss").GetComponent<BossAIScript>(); }
  NavMeshAgent& Agent() { return *Get("Boss").GetComponent<NavMeshAgent>(); }
  void PlayerAt(Vec3 p) {
    Get("Player").SetPosition(p);
    Get("Player").MarkTeleported();
  }
  // Frames (of `n`) in which the boss stood to shoot: its destination its own position.
  int StandingFrames(int n) {
    int standing = 0;
    for (int i = 0; i < n; ++i) {
      Frame();
      if (Distance(Agent().destination, Get("Boss").Position()) < 0.01f) ++standing;
    }
    return standing;
  }
};

TEST_F(BossTest, ItStandsIdleFarOffAndChasesWithinFollowDistance) {
  Play();
  const Vec3 start = Get("Boss").Position();
  Seconds(1);
  EXPECT_NEAR(Boss().dist, 30, 0.1f);
  EXPECT_EQ(Get("Boss").GetComponent<Animator>()->CurrentState(), "Idle");
  // Heights are left out of the comparison, so settling onto the floor does not count as walking.
  const Vec3 now = Get("Boss").Position();
  EXPECT_LT(Distance(Vec3{now.x, 0, now.z}, Vec3{start.x, 0, start.z}), 0.05f) << "it stands where it is";
  PlayerAt({0, 0, -15});
  Seconds(1);
  EXPECT_EQ(Get("Boss").GetComponent<Animator>()->CurrentState(), "Walk");
  EXPECT_GT(Distance(Get("Boss").Position(), start), 1.0f) << "it walks towards the player";
}

TEST_F(BossTest, WithinAttackDistanceItStopsToShootAsOftenAsItsProbabilitySays) {
  struct Case {
    float probability;
    float where;  // the player's z; the boss stands at 0
    int lo, hi;   // frames of 60 it stands
  } cases[] = {{0, -5, 0, 0}, {1, -5, 60, 60}, {1, -15, 0, 0}, {0.5f, -5, 15, 45}};
  // At 5 m the probability decides. At 15 m even a probability of 1 gives no standing frame, so
  // the distance is tested before the chance. A probability of 0.5 should give about 30 frames of
  // 60, and the bounds of 15 and 45 leave wide room for the draw.
  for (const Case& c : cases) {
    SCOPED_TRACE("probability " + std::to_string(c.probability) + " at " + std::to_string(-c.where) + " m");
    Play(c.probability);
    PlayerAt({0, 0, c.where});
    // Lets the boss act on the player's new place before any frame is counted.
    Frames(2);
    const int standing = StandingFrames(60);
    EXPECT_GE(standing, c.lo);
    EXPECT_LE(standing, c.hi);
  }
}

TEST_F(BossTest, ItsShotsHitAsOftenAsItsAccuracySays) {
  for (float accuracy : {0.0f, 1.0f}) {
    SCOPED_TRACE("accuracy " + std::to_string(accuracy));
    Play(0.5f, accuracy);
    auto& health = *Get("Player").GetComponent<PlayerDamageHandler>();
    // The shots are called directly with no frame between them, so nothing else can change the
    // health. Each hit takes 2: twenty hits leave 60 of 100, and twenty misses leave 100.
    for (int i = 0; i < 20; ++i) Boss().ShootEvent();
    EXPECT_FLOAT_EQ(health.CurrentHealth, accuracy == 0 ? 100 : 100 - 20 * 2);
  }
}

TEST_F(BossTest, ADeadBossStaysWhereItFellAndShowsNoMoreImpacts) {
  Play();
  // Within following distance, so the boss is on its way when it dies and the test can see that
  // the movement stops.
  PlayerAt({0, 0, -12});
  Seconds(1);
  // The damage equals the boss's whole health of 10, so one message kills it.
  engine->Objects().SendMessage(&Get("Boss"), "Damage", OpArg(10.0f));
  Frame();
  EXPECT_TRUE(Boss().IsDead());
  EXPECT_FALSE(Agent().Enabled());
  EXPECT_EQ(Get("Boss").GetComponent<SurfaceIdentifier>(), nullptr);
  EXPECT_TRUE(Get("Boss").GetComponent<TeamMember>()->down) << "nobody aims at the body";
  const Vec3 fell = Get("Boss").Position();
  const float lastDist = Boss().dist;
  // At 3 m a living boss would turn to the player and measure a new distance. The unchanged dist
  // shows that its update no longer runs, and the position is compared exactly because not even a
  // small drift is allowed.
  PlayerAt({0, 0, -3});
  Seconds(2);
  EXPECT_EQ(Get("Boss").Position(), fell);
  EXPECT_FLOAT_EQ(Boss().dist, lastDist);
}

TEST_F(BossTest, EveryEntryIntoTheKickZoneSetsOffOneMoreExplosion) {
  Play();
  for (const char* who : {"First", "Second"}) {
    Entity* e = engine->Objects().CreateEntity(who);
    e->AddComponent<CharacterMover>();
    // The middle of the zone at floor level. Both bodies enter in the same frames, so the second
    // entry comes while the first one's delay is still running.
    e->SetPosition({20, 0, 20});
  }
  Frames(3);
  EXPECT_TRUE(Logged("First"));
  EXPECT_TRUE(Logged("Second"));
  EXPECT_TRUE(Get("Barrel").ActiveSelf());
  // The delay is 0.5 s. After three frames the barrel still stands; 0.6 s later both delays have
  // passed.
  Seconds(0.6);
  EXPECT_FALSE(Get("Barrel").ActiveSelf());
  int blasts = 0;
  // Explosions are found as root objects bearing the template's name. The barrel is already
  // inactive by now, but its position can still be read, and each blast must have appeared there.
  for (auto& root : engine->Scenes().ActiveScene()->Roots())
    if (root->Name() == "Blast") {
      ++blasts;
      EXPECT_EQ(root->Position(), Get("Barrel").Position());
    }
  // One for each entry: the second explosion comes even though a single barrel is there to be
  // removed.
  EXPECT_EQ(blasts, 2);
}

}  // namespace
}  // namespace outpost::test
