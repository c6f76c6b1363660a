// Soldiers against the player with real rays: sight blocked by walls, hearing, accuracy
// over range, and a fight to the end that replays frame for frame from its seed.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/ai/Noise.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "tests/platform/ai/SoldierFixture.h"

namespace outpost::test {
namespace {

using SoldierCombat = SoldierTest;

TEST_F(SoldierCombat, AWallBlocksSightAndNoiseTurnsASoldierAround) {
  MakeFloor();
  Entity* player = MakePlayer({0, 0, 0});
  Entity* wall = engine.Objects().CreateEntity("Wall");
  wall->SetPosition({0, 1.5f, 6});
  wall->AddComponent<BoxCollider>()->size = {6, 3, 0.5f};
  Entity* hidden = MakeSoldier("Hidden", {0, 0, 12}, 1, SoldierStyle::Tactical);
  hidden->SetRotation(Quat::Euler(0, 180, 0));  // faces the player, through the wall
  hidden->GetComponent<SoldierBrain>()->SetEnabled(false);
  Entity* away = MakeSoldier("Away", {10, 0, 0}, 1, SoldierStyle::Tactical);
  away->SetRotation(Quat::Euler(0, 90, 0));  // faces away from the player
  away->GetComponent<SoldierBrain>()->SetEnabled(false);
  Run(1);
  EXPECT_EQ(hidden->GetComponent<SoldierPerception>()->Target(), nullptr);
  EXPECT_EQ(away->GetComponent<SoldierPerception>()->Target(), nullptr);

  // The player fires: the one in the open hears it and looks round; the wall still hides.
  MakeNoise(engine, player->Position(), 30, player);
  Run(0.5f);
  EXPECT_EQ(away->GetComponent<SoldierPerception>()->Target(), player->GetComponent<TeamMember>());
  EXPECT_EQ(hidden->GetComponent<SoldierPerception>()->Target(), nullptr);
}

TEST_F(SoldierCombat, AccuracyFallsWithRange) {
  MakeFloor();
  Entity* player = MakePlayer({0, 0, 0});
  auto* target = player->GetComponent<TeamMember>();
  float previous = 1.1f;
  for (float range : {5.0f, 20.0f, 50.0f}) {
    Entity* s = MakeSoldier("S", {0, 0, range}, 1, SoldierStyle::Tactical);
    s->SetRotation(Quat::Euler(0, 180, 0));
    s->GetComponent<SoldierBrain>()->SetEnabled(false);
    Run(0.1f);  // a physics step puts the new colliders in the world
    auto* gun = s->GetComponent<SoldierGun>();
    gun->damage = 0;  // the stand-in counts hits without dying
    gun->SetTarget(target);
    int hits = 0, sounds = 0;
    gun->onFire = [&sounds](SoldierGun&) { ++sounds; };  // the game's fire sound
    for (int i = 0; i < 300; ++i) hits += gun->Fire() ? 1 : 0;
    EXPECT_EQ(sounds, 300);
    float rate = hits / 300.0f;
    EXPECT_LT(rate, previous) << range << " m";
    previous = rate;
    if (range == 5.0f) {
      EXPECT_GT(rate, 0.9f);
    }
    if (range == 50.0f) {
      EXPECT_LT(rate, 0.5f);
    }
    engine.Objects().DestroyImmediate(s);
    engine.RunFrame(1.0 / 60);
  }
}

// Five berserkers hunting a player who does nothing, in the physics sandbox (walls, huts,
// crates, a navigation mesh); returns the frame the player died on (-1: alive after 60 s).
int FiveBerserkersAgainstAnIdlePlayer(uint64_t seed, int* hitsTaken) {
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  InstallPlatformModules(engine);
  if (!engine.Scenes().LoadSceneNow("Sandbox")) {
    ADD_FAILURE() << engine.Scenes().LastLoadError();
    return -1;
  }
  Scene& scene = *engine.Scenes().ActiveScene();
  Entity* p = engine.Objects().CreateEntity("Player");
  p->SetPosition(scene.FindPath("PlayerStart")->Position());
  p->AddComponent<TeamMember>()->team = 0;
  auto* player = p->AddComponent<StandInPlayer>();
  auto* shape = p->AddComponent<CapsuleCollider>();
  shape->radius = 0.4f;
  shape->height = 1.8f;
  shape->center = {0, 0.9f, 0};
  std::vector<Vec3> starts;
  for (const char* spawn : {"Spawns/Spawn_1", "Spawns/Spawn_2", "Spawns/Spawn_3", "Spawns/Spawn_4"})
    starts.push_back(scene.FindPath(spawn)->Position());
  starts.push_back({0, 0, 14});
  for (size_t i = 0; i < starts.size(); ++i) {
    Entity* s = engine.Objects().CreateEntity("Berserker" + std::to_string(i));
    s->SetPosition(starts[i]);
    s->AddComponent<TeamMember>()->team = 3;
    s->AddComponent<SoldierHealth>();
    s->AddComponent<SoldierPerception>();
    s->AddComponent<SoldierGun>();
    s->AddComponent<SoldierBrain>()->style = SoldierStyle::Berserker;
    s->AddComponent<NavMeshAgent>()->radius = 0.4f;
    Entity* body = engine.Objects().CreateEntity("Body", s);
    body->SetLocalPosition({0, 1.05f, 0});
    body->AddComponent<SoldierHitBox>();
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.1f;
    body->AddComponent<Rigidbody>()->isKinematic = true;
  }
  for (int frame = 0; frame < 60 * 60; ++frame) {
    engine.RunFrame(1.0 / 60);
    if (player->health <= 0) {
      *hitsTaken = player->hitsTaken;
      return frame;
    }
  }
  *hitsTaken = player->hitsTaken;
  return -1;
}

// One engine at a time: this test makes its own.
TEST(SoldierFight, FiveBerserkersKillAnIdlePlayerInARepeatableNumberOfFrames) {
  RegisterSoldierTestClasses();
  int hits1 = 0, hits2 = 0, hits3 = 0;
  int first = FiveBerserkersAgainstAnIdlePlayer(7, &hits1);
  int again = FiveBerserkersAgainstAnIdlePlayer(7, &hits2);
  int other = FiveBerserkersAgainstAnIdlePlayer(8, &hits3);
  ASSERT_GT(first, 0) << "the player survived";
  EXPECT_EQ(first, again);
  EXPECT_EQ(hits1, hits2);
  EXPECT_GT(other, 0);
  // 100 health at 4 a hit.
  EXPECT_EQ(hits1, 25);
  std::printf("five berserkers: the player fell at frame %d (seed 7), %d (seed 8)\n", first, other);
}

// The same against the player framework's own player, in a small scene of template soldiers:
// the soldiers' shots reach its damage handler through the "Damage" message.
int FiveTemplateBerserkersAgainstThePlayer(uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  InstallPlatformModules(engine);
  if (!engine.Scenes().LoadSceneNow("SoldierDuel")) {
    ADD_FAILURE() << engine.Scenes().LastLoadError();
    return -1;
  }
  Scene& scene = *engine.Scenes().ActiveScene();
  for (const char* name : {"S1", "S2", "S3", "S4", "S5"})
    scene.FindPath(std::string("Soldiers/") + name)->GetComponent<SoldierBrain>()->style = SoldierStyle::Berserker;
  Entity* playerObject = scene.FindPath("Player");
  // Soldiers' shots are rays: a player without a collider cannot be hit.
  if (!playerObject->GetComponent<Collider>()) return -2;
  auto* player = playerObject->GetComponent<PlayerDamageHandler>();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    engine.RunFrame(1.0 / 60);
    if (player->IsDead()) return frame;
  }
  return -1;
}

TEST(SoldierFight, FiveTemplateBerserkersKillThePlayer) {
  RegisterSoldierTestClasses();
  int first = FiveTemplateBerserkersAgainstThePlayer(3);
  if (first == -2) GTEST_SKIP() << "the player template has no collider to be shot at";
  EXPECT_GT(first, 0) << "the player survived";
  EXPECT_EQ(FiveTemplateBerserkersAgainstThePlayer(3), first);
}

}  // namespace
}  // namespace outpost::test
