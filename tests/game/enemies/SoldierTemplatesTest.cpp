// The two soldier templates as a level spawns them: every part the game's rules reach is
// there and refers into the spawned copy.
#include "platform/ai/SoldierHitBox.h"
#include "platform/ai/TeamMember.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace outpost::test {

// Spawns a copy of either template directly, runs a frame so that its components can start, and
// then follows the references between its parts. IsSelfOrUnder is the central check: a reference
// still pointing at the template would let one soldier's death or overlay act on an object outside
// that soldier.
TEST_F(EnemyTest, SoldierAndBossTemplatesCarryTheGamesParts) {
  Play(0, 1, 6);
  struct Case {
    const char* name;
    float health;
    bool boss;
  } cases[] = {{"EnemySoldier", 100, false}, {"BossSoldier", 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* t = engine->Scenes().ActiveScene()->FindTemplate(c.name);
    ASSERT_NE(t, nullptr);
    // Bypassing MyEnemySpawner keeps the template's own health; the spawner would have replaced
    // the ordinary soldier's 100 with its enemyPower.
    Entity* s = engine->Objects().Spawn(*t, Vec3{30, 0, 0}, Quat{});
    Frame();
    EXPECT_EQ(s->GetComponent<TeamMember>()->team, 1);
    EXPECT_FLOAT_EQ(Health(s).health, c.health);
    for (const char* zone : {"Head", "Body"}) {
      Entity* z = s->FindChild(zone);
      ASSERT_NE(z, nullptr);
      auto* box = z->GetComponent<SoldierHitBox>();
      ASSERT_NE(box, nullptr);
      // The tag tells a head from a body when a bullet lands, so it has to differ between the
      // zones while the multiplier stays 1.
      EXPECT_EQ(z->Tag(), std::string(zone) == "Head" ? "Head" : "HitBox");
      EXPECT_FLOAT_EQ(box->health, c.health);
      EXPECT_FLOAT_EQ(box->multiplier, 1) << "the hit rules decide a head hit's damage";
    }
    auto* controller = s->GetComponent<EnemyController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->enemyWeapon->IsSelfOrUnder(s));
    EXPECT_TRUE(controller->Enemy->IsSelfOrUnder(s));
    // The gun model must sit inside the gun object, so that it goes along when the gun is detached
    // at death.
    EXPECT_TRUE(controller->Weapon->IsSelfOrUnder(controller->enemyWeapon.get()));
    EXPECT_EQ(controller->WeaponDestroyerTime, 60);
    auto* id = s->GetComponent<MyCustomID>();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->isBoss, c.boss);
    EXPECT_TRUE(id->healthSlider->GetEntity()->IsSelfOrUnder(s));
    EXPECT_TRUE(id->name->GetEntity()->IsSelfOrUnder(s));
    EXPECT_FALSE(id->smokePrefab->ActiveSelf());
    // SoundID() is used as an index into this list.
    ASSERT_EQ(id->sounds.size(), 5u);
    for (auto& sound : id->sounds) {
      ASSERT_TRUE(sound);
      EXPECT_TRUE(sound->IsSelfOrUnder(s));
      EXPECT_NE(sound->GetComponent<AudioSource>(), nullptr);
    }
    EXPECT_FLOAT_EQ(id->health, c.health) << "copied from the health component";
  }
  EXPECT_GT(engine->Scenes().ActiveScene()->FindTemplate("BossSoldier")->LocalScale().x, 1.0f) << "the boss is bigger";
}

}  // namespace outpost::test
