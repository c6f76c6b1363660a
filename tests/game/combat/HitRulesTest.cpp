// What the player's bullets do by the tag they hit: head shots per mode, body hits with
// blood, explosive barrels and their blast, and the popups that come and go.
#include "game/combat/BarrelDamage.h"
#include "game/combat/BarrelExplotionHandlerScript.h"
#include "platform/ai/SoldierHitBox.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/combat/CombatFixture.h"

namespace outpost::test {

namespace {

struct HeadCase {
  int mode;
  float healthLost;   // the target's hit zones pass damage on 1:1
  int levelHeadShots; // LevelPlacementManager.headShots
  int headshotTotal;  // the stored "Headshot"
  int tdmHeadshots;   // the stored "TDMHeadshots"
  bool logo;
  int popups;
};
// Test names and failure messages show the mode, not the struct's raw bytes.
void PrintTo(const HeadCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class HeadHitTest : public CombatTest, public ::testing::WithParamInterface<HeadCase> {};

}  // namespace

TEST_P(HeadHitTest, HeadHitFollowsTheMode) {
  const HeadCase& c = GetParam();
  Play(c.mode, c.mode == 2 ? 10 : 0);
  ASSERT_TRUE(ShootAt("Target/Head"));
  EXPECT_FLOAT_EQ(HealthOf("Target").health, 300 - c.healthLost);
  EXPECT_EQ(Lpm().headShots, c.levelHeadShots);
  EXPECT_EQ(Store().GetInt("Headshot"), c.headshotTotal) << "the second Headshot() of the same hit counts nothing";
  EXPECT_EQ(Store().GetInt("TDMHeadshots"), c.tdmHeadshots);
  EXPECT_EQ(Active("Canvas/headshotLogo"), c.logo);
  EXPECT_EQ(Popups(), c.popups);
  EXPECT_FLOAT_EQ(ArmedBullet().Damage, ArmedBullet().DefaultDamage) << "the damage returns after the hit";
  auto* headCollider = Get("Target/Head").GetComponent<Collider>();
  EXPECT_EQ(headCollider->Enabled(), c.mode == 2) << "a counted head cannot be hit again";
  if (c.mode != 2) {
    EXPECT_EQ(Store().GetInt("Score"), 1);
    EXPECT_TRUE(Logged("Score prefs 1"));
  }
  if (c.mode == 3) {
    EXPECT_TRUE(Logged("TDMHeadshots1"));
  }
  Seconds(0.9);
  EXPECT_FALSE(Active("Canvas/headshotLogo")) << "the logo goes after 0.8 s";
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadHitTest,
                         ::testing::Values(HeadCase{0, 100, 1, 1, 0, true, 1},  // campaign
                                           HeadCase{2, 0, 0, 0, 0, false, 0},   // melee: no damage, no logo
                                           HeadCase{3, 100, 0, 0, 1, true, 1},  // team deathmatch
                                           HeadCase{4, 100, 1, 1, 0, true, 1}),  // free mode
                         [](const ::testing::TestParamInfo<HeadCase>& p) {
                           return "mode" + std::to_string(p.param.mode);
                         });

TEST_F(CombatTest, BodyHitBleedsShowsAPopupAndSendsTheBulletsDamage) {
  Play(4, 0);
  Seconds(0.5);
  Entity& blood = *engine->ActiveScene()->FindTemplate("Blood");
  ArmedBullet().bloodfx.Reset(&blood);
  ASSERT_TRUE(ShootAt("Target/Body"));
  EXPECT_FLOAT_EQ(HealthOf("Target").health, 300 - ArmedBullet().DefaultDamage);
  EXPECT_EQ(Popups(), 1);
  EXPECT_TRUE(Logged("BloodEffect"));
  EXPECT_TRUE(Logged("hitboxScript.health300")) << "free mode logs the zone's health before the hit";
  EXPECT_TRUE(Logged("hitboxScript.IDs7"));
  Entity* spilled = Find("Blood");
  ASSERT_NE(spilled, nullptr);
  EXPECT_LT(Distance(spilled->Position(), Get("Target/Body").Position()), 0.5f);
  EXPECT_EQ(Store().GetInt("Headshot"), 0);
  Seconds(2.5);
  EXPECT_EQ(Find("Blood"), nullptr) << "blood goes with the bullet's impact marks";
}

// The player's weapons keep their blood effect as a hidden part of the player; the copy left
// at the hit shows.
TEST_F(CombatTest, ThePlayersOwnHiddenBloodEffectShowsWhereABodyIsHit) {
  Play(4, 0);
  Seconds(0.5);
  ASSERT_EQ(ArmedBullet().bloodfx.get(), Find("Player/BloodFx"));
  ASSERT_TRUE(ShootAt("Target/Body"));
  Entity* spilled = nullptr;
  for (const auto& root : engine->ActiveScene()->Roots())
    if (root->Name() == "BloodFx") spilled = root.get();
  ASSERT_NE(spilled, nullptr);
  EXPECT_TRUE(spilled->ActiveInHierarchy());
  EXPECT_LT(Distance(spilled->Position(), Get("Target/Body").Position()), 0.5f);
  EXPECT_FALSE(Get("Player/BloodFx").ActiveSelf()) << "the player's own part stays hidden";
}

TEST_F(CombatTest, HitZoneTagWithoutAHitBoxIsLoggedOnceAndStillBleeds) {
  Play(3, 0);
  ASSERT_TRUE(ShootAt("Dummy"));
  ASSERT_TRUE(ShootAt("Dummy"));
  EXPECT_EQ(LoggedCount("has no SoldierHitBox"), 1);
  EXPECT_EQ(LoggedCount("BloodEffect"), 2);
  EXPECT_EQ(Popups(), 2);
}

TEST_F(CombatTest, BarrelTakesTwoHitsAndExplodesOnTheThirdHurtingSoldiersInRangeOnce) {
  Play(0, 0);
  auto& barrel = *Get("Barrel").GetComponent<BarrelExplotionHandlerScript>();
  const float blast = barrel.damage;  // read now: the barrel is gone after the frame it blows
  ASSERT_TRUE(ShootAt(Get("Barrel").Position() + Vec3{0, 0.6f, 0}));
  ASSERT_TRUE(ShootAt(Get("Barrel").Position() + Vec3{0, 0.6f, 0}));
  EXPECT_FLOAT_EQ(barrel.health, 10);
  EXPECT_EQ(LoggedCount("Applying Barrel Damage!"), 2);
  EXPECT_EQ(Popups(), 2);
  EXPECT_TRUE(Active("Barrel"));
  EXPECT_FLOAT_EQ(HealthOf("NearBarrel").health, 300);

  // A burst in one frame: the third round explodes it, the rest find it gone.
  const Vec3 aim = Get("Barrel").Position() + Vec3{0, 0.6f, 0};
  for (int i = 0; i < 3; ++i) ShootAt(aim);
  EXPECT_TRUE(barrel.Exploded());
  EXPECT_EQ(LoggedCount("Applying Barrel Damage!"), 3);
  EXPECT_FLOAT_EQ(HealthOf("NearBarrel").health, 300 - blast) << "both hit zones inside, one blast";
  EXPECT_FLOAT_EQ(HealthOf("FarFromBarrel").health, 300);
  EXPECT_FLOAT_EQ(HealthOf("Target").health, 300);
  EXPECT_FALSE(Get("Barrel").ActiveSelf());
  Frame();
  EXPECT_EQ(Find("Barrel"), nullptr) << "the barrel is gone, its debris stays";
  int debris = 0, blasts = 0;
  Entity* pieces = nullptr;
  for (auto& root : engine->ActiveScene()->Roots()) {
    if (root->Name() == "Debris" && root->ActiveInHierarchy()) {
      ++debris;
      pieces = root.get();
    }
    if (root->Name() == "Explosion" && root->ActiveInHierarchy()) ++blasts;
  }
  EXPECT_EQ(debris, 1);
  EXPECT_EQ(blasts, 1);
  ASSERT_NE(pieces, nullptr);
  const Vec3 lidStart = pieces->FindChild("Lid")->Position();

  // The blast's burning zone: each hit zone of the soldier beside it that it touches costs 20.
  Frames(5);
  EXPECT_FLOAT_EQ(HealthOf("NearBarrel").health, 300 - blast - 2 * 20);
  EXPECT_GT(Distance(pieces->FindChild("Lid")->Position(), lidStart), 0.2f) << "the pieces fly apart";
  EXPECT_FLOAT_EQ(HealthOf("FarFromBarrel").health, 300);
  Seconds(2.1);
  bool zoneLeft = false;
  for (auto& root : engine->ActiveScene()->Roots())
    if (root->Name() == "Explosion") zoneLeft = true;
  EXPECT_FALSE(zoneLeft) << "the zone goes 2 s after the blast";
}

TEST_F(CombatTest, PopupGoesWhenItsClipHasPlayed) {
  Play(0, 0);
  Entity* popup = FloatingTextController::instance->CreateFloatingText("ignored", {1, 2, 3});
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Parent(), &Get("Canvas"));
  EXPECT_EQ(popup->GetComponentInChildren<Text>()->text, "+10") << "the template's own content";
  Seconds(0.9);
  EXPECT_EQ(Popups(), 1);
  Seconds(0.2);
  EXPECT_EQ(Popups(), 0) << "gone after its 1 s clip";
}

}  // namespace outpost::test
