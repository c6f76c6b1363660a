// The road of one kill in a campaign level, from the hit box to the counters, the dropped gun
// and the replacement; the boss at its turn; the end of the spawning.
#include "platform/ai/SoldierBrain.h"
#include "platform/ai/SoldierRagdoll.h"
#include "platform/ai/TeamMember.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/fps/Bullet.h"
#include "platform/ui/Image.h"
#include "game/core/MainMenuMemory.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {

TEST_F(EnemyTest, FirstBatchTakesTheSpawnPointsInOrderWithTheSpawnersHealth) {
  Play(0, 3, 6);  // level 3: a first batch of 3
  const auto soldiers = Listed();
  ASSERT_EQ(soldiers.size(), 3u);
  for (size_t i = 0; i < soldiers.size(); ++i) {
    Entity& point = Get("SpawnPoints/p" + std::to_string(i));
    EXPECT_EQ(soldiers[i]->Parent(), &point);
    EXPECT_NEAR(Distance(soldiers[i]->Position(), point.Position()), 0, 0.3f) << i;
    EXPECT_FLOAT_EQ(Health(soldiers[i]).health, 3) << "enemyPower, not the template's 100";
  }
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
  EXPECT_EQ(Spawner().totalEnemies, 6);
  EXPECT_EQ(Spawner().enemiesWithoutBoss, 6) << "level 3 has no boss";
  EXPECT_EQ(MyEnemySpawner::instance.Last(*engine), &Spawner());
}

TEST_F(EnemyTest, AKillThroughTheHitBoxesRagdollsDropsTheGunCountsAndSpawnsAReplacement) {
  Play(0, 1, 4);
  Frames(2);
  Entity* soldier = Listed().front();
  auto& controller = *soldier->GetComponent<EnemyController>();
  Entity* gun = controller.enemyWeapon.get();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->Parent(), soldier) << "the copy's own gun, not the template's";
  const int remaining = Lpm().remainingEnemy;

  Hit(soldier, "Body", kBodyHit);
  Frame();
  EXPECT_FLOAT_EQ(Health(soldier).health, 1);
  EXPECT_TRUE(Health(soldier).Enabled());
  EXPECT_NEAR(soldier->FindDescendant("Overlay/HealthBar")->GetComponent<Image>()->fillAmount, 1.0f / 3, 1e-4);
  EXPECT_EQ(Lpm().KilledEnemies, 0);

  Hit(soldier, "Body", kBodyHit);
  // Ragdoll, brain stopped, out of the fight.
  EXPECT_FALSE(Health(soldier).Enabled());
  EXPECT_TRUE(soldier->GetComponent<SoldierRagdoll>()->IsActive());
  EXPECT_TRUE(soldier->GetComponent<SoldierBrain>()->IsStopped());
  EXPECT_TRUE(soldier->GetComponent<TeamMember>()->down);
  // The gun falls free; body and gun model move to layer 0.
  EXPECT_EQ(gun->Parent(), nullptr);
  EXPECT_EQ(soldier->FindChild("Model")->Layer(), 0);
  EXPECT_EQ(soldier->FindDescendant("Model/Torso")->Layer(), 0);
  EXPECT_EQ(controller.Weapon->Layer(), 0);
  // Counters, and the replacement already there when the kill was counted.
  EXPECT_EQ(Lpm().remainingEnemy, remaining - 1);
  EXPECT_EQ(Lpm().KilledEnemies, 1);
  EXPECT_EQ(Store().GetInt("TotalKill"), 1);
  EXPECT_EQ(Store().GetInt("BossKill"), 0);
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
  const auto listed = Listed();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(std::find(listed.begin(), listed.end(), soldier) == listed.end());
  EXPECT_FLOAT_EQ(Health(listed.back()).health, 3);
  EXPECT_TRUE(Logged("Remaining Enemies: 2"));

  // The dead soldier hit again counts nothing more and brings no one.
  Hit(soldier, "Head", kHeadHit);
  Hit(soldier, "Body", kBodyHit);
  EXPECT_EQ(Lpm().KilledEnemies, 1);
  EXPECT_EQ(Lpm().remainingEnemy, remaining - 1);
  EXPECT_EQ(Store().GetInt("TotalKill"), 1);
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);

  // The overlay of the dead: smoke and its drawn death sound.
  Frame();
  auto& id = *soldier->GetComponent<MyCustomID>();
  EXPECT_TRUE(id.smokePrefab->ActiveSelf());
  EXPECT_TRUE(id.sounds[static_cast<size_t>(id.SoundID())]->ActiveSelf());
  EXPECT_FALSE(listed.back()->GetComponent<MyCustomID>()->smokePrefab->ActiveSelf());

  // The dropped gun stays for WeaponDestroyerTime (60 s), then goes; the body stays.
  Ref<Entity> dropped(gun);
  Seconds(59);
  EXPECT_TRUE(dropped);
  Seconds(1.5);
  EXPECT_FALSE(dropped);
  EXPECT_TRUE(soldier->IsAlive());
}

TEST_F(EnemyTest, ThePlayersShotsReachTheTemplatesZonesThroughPhysics) {
  Play(0, 1, 4);
  Frames(3);
  // The player's gun as the hit rules leave it: 2 a hit, 100 on a head.
  Entity* gun = engine->Objects().CreateEntity("Gun", &Get("Player"));
  auto* bullet = gun->AddComponent<Bullet>();
  bullet->Damage = bullet->DefaultDamage = kBodyHit;
  bullet->damageMode = BulletDamageMode::Message;
  std::vector<std::string> tags;
  bullet->onHit = [&](BulletHit& h) {
    tags.push_back(h.tag);
    if (h.tag == "Head") h.bullet->Damage = kHeadHit;
  };
  Entity* soldier = Listed().front();
  auto shootAt = [&](const char* zone) {
    const Vec3 aim = soldier->FindChild(zone)->Position();
    return bullet->Fire(aim - Vec3{0, 0, 8}, Vec3{0, 0, 1}, 50, &Get("Player"));
  };
  ASSERT_TRUE(shootAt("Body"));
  EXPECT_FLOAT_EQ(Health(soldier).health, 1);
  ASSERT_TRUE(shootAt("Head"));
  EXPECT_EQ(tags, (std::vector<std::string>{"HitBox", "Head"}));
  EXPECT_FALSE(Health(soldier).Enabled());
  EXPECT_EQ(Lpm().KilledEnemies, 1);
}

TEST_F(EnemyTest, BossComesAsTheLastSoldierAndCountsAsBossKill) {
  Play(0, 2, 4);  // level 2: a first batch of 2, one boss among 4
  EXPECT_EQ(Spawner().enemiesWithoutBoss, 3);
  Kill(Listed().front());  // replacement 3: ordinary
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
  Entity* third = Listed().back();
  EXPECT_FALSE(third->GetComponent<MyCustomID>()->isBoss);

  Kill(Listed().front());  // replacement 4: the boss
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 4);
  EXPECT_EQ(Listed().size(), 1u) << "the boss joins the list one frame later";
  Frame();
  ASSERT_EQ(Listed().size(), 2u);
  Entity* boss = Listed().back();
  EXPECT_TRUE(boss->GetComponent<MyCustomID>()->isBoss);
  EXPECT_FLOAT_EQ(Health(boss).health, 60) << "the boss keeps its template's health";
  EXPECT_GT(boss->LocalScale().x, 1.0f);

  Kill(third);
  EXPECT_TRUE(Logged("Limit Exceeded"));
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 4);
  Hit(boss, "Body", kBodyHit);
  EXPECT_TRUE(Health(boss).Enabled()) << "a body hit takes 2 of the boss's 60";
  Kill(boss);
  EXPECT_EQ(Store().GetInt("BossKill"), 1);
  EXPECT_EQ(Store().GetInt("TotalKill"), 3);
  EXPECT_EQ(Lpm().remainingEnemy, 0);
  EXPECT_EQ(Lpm().KilledEnemies, 4);
  EXPECT_EQ(Listed().size(), 0u);
  // Both counters at 0: 1 s later the mission-complete sequence starts with the victory voice.
  Seconds(0.9);
  EXPECT_FALSE(Get("Voices/win").ActiveSelf());
  Seconds(0.2);
  EXPECT_TRUE(Get("Voices/win").ActiveSelf());
}

TEST_F(EnemyTest, FirstBatchEqualToTheTotalSpawnsNoReplacement) {
  Play(0, 1, 2);
  for (Entity* s : Listed()) Kill(s);
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 2);
  EXPECT_EQ(LoggedCount("Limit Exceeded"), 2);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Lpm().remainingEnemy, 0);
  Seconds(1.2);
  EXPECT_TRUE(Get("Voices/win").ActiveSelf()) << "the mission completes";
}

TEST_F(EnemyTest, TwoDeathsInOneFrameStillEndTheLevel) {
  Play(0, 3, 3);  // 3 at first, 3 in all
  Kill(Listed().front());
  Frame();
  EXPECT_EQ(Lpm().remainingEnemy, 2);
  Entity* a = Listed()[0];
  Entity* b = Listed()[1];
  Lpm().remainingEnemy = 1;  // one soldier left to count, two fall to one blast
  Kill(a);
  Kill(b);
  EXPECT_EQ(Lpm().remainingEnemy, 0);
  EXPECT_EQ(Lpm().KilledEnemies, 3);
  Seconds(1.2);
  EXPECT_TRUE(Get("Voices/win").ActiveSelf()) << "the mission completes";
}

TEST_F(EnemyTest, TheFirstBatchFollowsTheLevelLastChosenInTheList) {
  // After the next-level button the selected level is 3 but the list's last choice is 1.
  Load(0, 3, 1);
  Lpm().totalEnemies = 5;
  Frame();
  EXPECT_EQ(Listed().size(), 2u) << "the batch of level 1, not the 3 of level 3";
}

TEST_F(EnemyTest, WithoutAChoiceInTheLevelListTheSelectedLevelSizesTheFirstBatch) {
  Load(0, 3);
  engine->Get<MainMenuMemory>().lastID = 0;
  Lpm().totalEnemies = 5;
  Frame();
  EXPECT_EQ(Listed().size(), 3u);
  EXPECT_EQ(LoggedCount("MyEnemySpawner: no level chosen in the level list (ID 0); using level 3"), 1);
}

TEST_F(EnemyTest, AFirstBatchLargerThanTheTotalKeepsBringingReplacements) {
  Play(0, 3, 2);  // 3 at first, 2 in all: neither equality ever holds
  for (int i = 0; i < 4; ++i) Kill(Listed().front());
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 7);
  EXPECT_FALSE(Logged("Limit Exceeded"));
}

TEST_F(EnemyTest, TheEnemyDeathSubscriptionLivesWhileTheSpawnerIsEnabled) {
  Play(0, 1, 6);
  const size_t before = engine->Get<AIHealthEvents>().OnEnemyDeathEvent.ConnectionCount();
  Spawner().SetEnabled(false);
  EXPECT_EQ(engine->Get<AIHealthEvents>().OnEnemyDeathEvent.ConnectionCount(), before - 1);
  Kill(Listed().front());
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 2) << "no replacement while disabled";
  EXPECT_EQ(Lpm().KilledEnemies, 1) << "the kill still counts";
  Spawner().SetEnabled(true);
  Kill(Listed().front());
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
  Get("Spawner").SetActive(false);
  engine->Get<AIHealthEvents>().OnEnemyDeathEvent.Raise();
  EXPECT_EQ(Spawner().totalEnemiesSpawned, 3);
}

}  // namespace outpost::test
