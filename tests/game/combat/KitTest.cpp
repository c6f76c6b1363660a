// The player's kit in the shipped town scene, pressed as a player would: the grenade button
// spends one from the stock and refills in game time only; the dagger of the melee levels;
// med kits at the use threshold; the scope held within its range; slow motion at a blast and
// its return; enemy gunfire and blasts heard; one weapon of its own per catalogue number.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "game/autoplay/KitUse.h"
#include "game/behaviours/TimeManager.h"
#include "game/combat/GranadeController.h"
#include "game/combat/GunPickUp.h"
#include "game/combat/MedKits.h"
#include "game/combat/SniperScript.h"
#include "game/enemies/MyAnimalController.h"
#include "game/core/MainMenuMemory.h"
#include "game/core/WeaponCatalogue.h"
#include "game/level/LevelManagerScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fps/Bullet.h"
#include "platform/fps/FpsCamera.h"
#include "platform/fps/PlayerDamageHandler.h"
#include "platform/fps/WeaponHolder.h"
#include "platform/ai/TeamMember.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Slider.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

const std::string kGrenades = "Canvas/HUD/grenades";
const std::string kKits = "Canvas/HUD/medKits";

class KitTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }
  // The level as the menu leaves it, with an invulnerable player so soldiers cannot end it.
  void Play(int mode, int level = 1) {
    MenuSelection(mode, level).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = level;
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Env_1")) << engine->Scenes().LastLoadError();
    Seconds(0.7);
    SkipStagedIntro();
    Health().god = true;
  }
  PlayerDamageHandler& Health() { return *Get("Player").GetComponent<PlayerDamageHandler>(); }
  WeaponHolder& Weapons() { return *Get("Player").GetComponent<WeaponHolder>(); }
  GranadeController& Grenades() { return *Get(kGrenades).GetComponent<GranadeController>(); }
  bool Pressable(const std::string& path) { return Get(path).GetComponent<Button>()->CanPress(); }
  // Real seconds at 1/60 s a frame, whatever the time scale.
  void RealSeconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
  }
  // Frames until `s` seconds of game time have passed (a blast's slow motion stretches them).
  void GameSeconds(double s) {
    const double end = engine->GetTime().time + s - 1e-6;
    for (int i = 0; i < 100000 && engine->GetTime().time < end; ++i) Frame();
  }
};

// One press spends one grenade; the button is off while its bar refills, a pause holds the
// refill however long it lasts, and the button is ready 10.5 s of game time after the throw.
TEST_F(KitTest, AGrenadeSpendsOneAndTheButtonRefillsInGameTimeOnly) {
  Store().SetInt("GrenadeCounter", 2);
  Play(0);
  ASSERT_EQ(Label(kGrenades + "/btnGrenade/count"), "2");
  Click(kGrenades + "/btnGrenade");
  EXPECT_EQ(Store().GetInt("GrenadeCounter"), 1);
  EXPECT_EQ(Label(kGrenades + "/btnGrenade/count"), "1");
  EXPECT_FALSE(Pressable(kGrenades + "/btnGrenade"));
  const double thrown = engine->GetTime().time;
  Seconds(0.1);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "5GrenadeThrow");

  GameSeconds(5);
  const float half = Get(kGrenades + "/btnGrenade/refill/fill").GetComponent<Image>()->fillAmount;
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 1.0f);
  Click("Canvas/HUD/btnPause");  // the pause menu's time scale 0
  RealSeconds(30);
  EXPECT_EQ(Get(kGrenades + "/btnGrenade/refill/fill").GetComponent<Image>()->fillAmount, half)
      << "a paused game holds the refill";
  EXPECT_FALSE(Pressable(kGrenades + "/btnGrenade"));
  Get(kGrenades).SetActive(false);  // the controls hidden a moment (the dance, a panel)
  Get(kGrenades).SetActive(true);
  Get("Canvas/PauseMenu").SetActive(false);
  LevelManagerScript::instance.Get(*engine)->ResumeGame();
  engine->GetTime().timeScale = 1;
  GameSeconds(10.4 - (engine->GetTime().time - thrown));
  EXPECT_FALSE(Pressable(kGrenades + "/btnGrenade"));
  GameSeconds(0.2);
  EXPECT_TRUE(Pressable(kGrenades + "/btnGrenade")) << "10.5 s of game time after the throw";

  // The last grenade leaves the button off and its picture emptied; a call at an empty stock
  // (a script, a binding) throws nothing and spends nothing.
  Seconds(3);  // the first throw's re-equip is done
  Click(kGrenades + "/btnGrenade");
  EXPECT_EQ(Store().GetInt("GrenadeCounter"), 0);
  Seconds(15);
  EXPECT_FALSE(Pressable(kGrenades + "/btnGrenade"));
  EXPECT_FALSE(Active(kGrenades + "/btnGrenade/icon/picture"));
  const int shots = Weapons().ShotsFired();
  Grenades().ThrowGrande();
  Grenades().ThrowGrandeSimple();
  Seconds(1);
  EXPECT_EQ(Store().GetInt("GrenadeCounter"), 0) << "never below 0";
  EXPECT_EQ(Weapons().ShotsFired(), shots) << "nothing thrown from an empty stock";
}

// A stored stock below 0 (a damaged save) reads as an empty stock: the button starts off.
TEST_F(KitTest, ANegativeStoredStockStartsWithTheButtonOff) {
  Store().SetInt("GrenadeCounter", -4);
  Play(0);
  EXPECT_EQ(Label(kGrenades + "/btnGrenade/count"), "0");
  EXPECT_FALSE(Pressable(kGrenades + "/btnGrenade"));
  Grenades().ThrowGrande();
  EXPECT_EQ(Store().GetInt("GrenadeCounter"), -4) << "nothing written: nothing was thrown";
}

// Melee levels: the dagger button shows instead of the grenade, holds level / 4 + 5 daggers,
// throws a dagger (not the frag grenade) and the knife comes back after it.
TEST_F(KitTest, TheDaggerOfAMeleeLevelIsThrownFromItsOwnStock) {
  Play(2, 4);
  EXPECT_FALSE(Active(kGrenades + "/btnGrenade"));
  ASSERT_TRUE(Active(kGrenades + "/btnDaggerGrenade"));
  EXPECT_EQ(Label(kGrenades + "/btnDaggerGrenade/count"), "6");
  Click(kGrenades + "/btnDaggerGrenade");
  EXPECT_EQ(Grenades().grenades, 5);
  EXPECT_FALSE(Pressable(kGrenades + "/btnDaggerGrenade")) << "off while its bar refills";
  Grenades().ThrowGrandeDaggerMode();  // a second press while it refills spends nothing
  EXPECT_EQ(Grenades().grenades, 5);
  Seconds(0.1);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "5DaggerThrow");
  Seconds(2);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "1Knife");
}

// Melee levels hand out no gun: the slot and next/previous buttons leave the knife in hand.
TEST_F(KitTest, MeleeLevelsKeepTheKnife) {
  Store().SetString("weaponOne", "4AssaultRifle");
  Play(2);
  ASSERT_EQ(Weapons().CurrentWeaponName(), "1Knife");
  for (const char* b : {"btnWeapon1", "btnWeapon2", "btnNextWeapon", "btnPrevWeapon"}) {
    Click(std::string("Canvas/HUD/Controls/") + b);
    Seconds(0.1);
    EXPECT_EQ(Weapons().CurrentWeaponName(), "1Knife") << b;
  }
}

// Smoke grenades: a pick-up adds one up to the most carried, and the stored stock follows.
TEST_F(KitTest, SmokePickUpsStopAtTheCap) {
  Store().SetInt("GrenadeSmoke", GranadeController::kSmokeCap - 1);
  Play(0);
  Grenades().SmokeGrenadeAddition();
  Grenades().SmokeGrenadeAddition();
  EXPECT_EQ(Grenades().smoke, GranadeController::kSmokeCap);
  EXPECT_EQ(Store().GetInt("GrenadeSmoke"), GranadeController::kSmokeCap);
  EXPECT_EQ(Label(kGrenades + "/btnSmokeGrenade/count"), std::to_string(GranadeController::kSmokeCap));
  // At the cap a grenade lying in the town stays where it lies.
  Entity& lying = Get("PickUps/grenade_0");
  Get("Player").GetComponent<GunPickUp>()->guns.emplace_back(&lying);  // looked at
  Get("Canvas/HUD/Controls/btnPickUp").SetActive(true);
  Click("Canvas/HUD/Controls/btnPickUp");
  EXPECT_TRUE(lying.ActiveSelf());
  EXPECT_EQ(Grenades().smoke, GranadeController::kSmokeCap);
  Click(kGrenades + "/btnSmokeGrenade");
  Seconds(0.1);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "6GrenadeThrow");
  EXPECT_EQ(Grenades().smoke, GranadeController::kSmokeCap - 1);
}

// Below 80 a kit heals to 100 and the button is off for 2 s; at 80 or more (or dead) it is
// refused with the note and nothing is spent; an empty stock does nothing.
TEST_F(KitTest, AMedKitIsUsedBelowEightyAndRefusedFromEighty) {
  struct Case {
    float health;
    int kits;
    bool used;
  } cases[] = {{79.9f, 1, true}, {10, 3, true}, {80, 1, false}, {100, 2, false}, {30, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    TearDown();
    SetUp();
    Store().SetInt("KitCounter", c.kits);
    Play(0);
    Health().SetHealth(c.health);
    Click(kKits + "/btnMedKit");
    EXPECT_EQ(Store().GetInt("KitCounter"), c.used ? c.kits - 1 : c.kits);
    EXPECT_EQ(Label(kKits + "/btnMedKit/count"), std::to_string(c.used ? c.kits - 1 : c.kits));
    if (c.used) {
      EXPECT_FLOAT_EQ(Health().CurrentHealth, 100);
      EXPECT_FALSE(Pressable(kKits + "/btnMedKit"));
      Seconds(2.05);
      EXPECT_TRUE(Pressable(kKits + "/btnMedKit"));
    } else {
      EXPECT_FLOAT_EQ(Health().CurrentHealth, c.health);
      EXPECT_EQ(Active(kKits + "/healthHigh"), c.kits > 0) << "the note shows only with kits in stock";
    }
  }
}

TEST_F(KitTest, TheMedKitButtonPulsesBelowTwenty) {
  Store().SetInt("KitCounter", 1);
  Play(0);
  auto& anim = *Get(kKits + "/btnMedKit").GetComponent<Animator>();
  Health().SetHealth(19);
  Frame();
  EXPECT_EQ(anim.CurrentState(), "HealthButtonAnim");
  Health().SetHealth(20);
  Frame();
  EXPECT_EQ(anim.CurrentState(), "idle");
}

// The first zoom shows 15; the slider and any value given to the scope are held within 9..60.
TEST_F(KitTest, TheScopeIsHeldWithinItsRange) {
  Play(0);
  auto& camera = *Get("Player").GetComponentInChildren<FpsCamera>(true);
  auto& scope = *Get("Kit").GetComponent<SniperScript>();
  EXPECT_FALSE(Active("Canvas/HUD/scopeSlider"));
  Click("Canvas/HUD/Controls/btnZoom");
  Frames(2);
  EXPECT_TRUE(Active("Canvas/HUD/scopeSlider"));
  EXPECT_FLOAT_EQ(camera.fieldOfView, 15);
  for (auto [given, held] : {std::pair{5.0f, 9.0f}, {80.0f, 60.0f}, {33.0f, 33.0f}}) {
    scope.ScopeZoomAdjusterTo(given);
    Frames(2);
    EXPECT_FLOAT_EQ(camera.fieldOfView, held) << given;
    EXPECT_FLOAT_EQ(Get("Canvas/HUD/scopeSlider").GetComponent<Slider>()->Value(), held);
  }
  Get("Canvas/HUD/scopeSlider").GetComponent<Slider>()->SetValue(20);
  Frames(2);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 20);
  Click("Canvas/HUD/Controls/btnZoom");
  Seconds(1);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60) << "out of the scope: the normal view";
  EXPECT_FALSE(Active("Canvas/HUD/scopeSlider"));
  Click("Canvas/HUD/Controls/btnZoom");
  Frames(2);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 20) << "the next zoom resumes at the last setting";
}

// While a TimeManager runs, a time scale of 0 set elsewhere climbs back to 1 within its
// length in real seconds; a slow motion it started ends by itself and leaves a later pause.
TEST_F(KitTest, SlowMotionReturnsToNormalSpeedInRealTime) {
  Play(0);
  auto& slow = *Get("Kit").GetComponent<TimeManager>();
  slow.SetEnabled(true);
  engine->GetTime().timeScale = 0;
  RealSeconds(1);
  EXPECT_NEAR(engine->GetTime().timeScale, 0.5f, 0.02f);
  RealSeconds(1.05);
  EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1);

  slow.SetEnabled(false);
  slow.DoSlowmotion();
  EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 0.05f);
  RealSeconds(2.1);
  EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1);
  EXPECT_FALSE(slow.Enabled()) << "done once back at normal speed";
  engine->GetTime().timeScale = 0;
  RealSeconds(1);
  EXPECT_EQ(engine->GetTime().timeScale, 0) << "a pause after the slow motion stays a pause";

  engine->GetTime().timeScale = 1;
  slow.DoSlowmotion();
  RealSeconds(0.5);
  Click("Canvas/HUD/btnPause");
  RealSeconds(3);
  EXPECT_EQ(engine->GetTime().timeScale, 0) << "a pause during the slow motion stays a pause";
}

// A thrown grenade's blast is heard and slows the game; soldiers' shots are heard.
TEST_F(KitTest, EnemyGunfireAndBlastsAreHeard) {
  Store().SetInt("GrenadeCounter", 3);
  Play(0);
  Click(kGrenades + "/btnGrenade");
  EXPECT_TRUE(Heard("throw_whoosh", 0.5));
  ASSERT_TRUE(Heard("explosion_big", 4));
  EXPECT_LT(engine->GetTime().timeScale, 0.2f) << "a big blast slows the game";
  EXPECT_TRUE(Heard("enemy_rifle_shot", 60)) << "the first batch of soldiers opens fire";
}

// The player's guns each sound like themselves, and a reload is heard.
TEST_F(KitTest, EachGunIsHeardWithItsOwnSoundAndItsReload) {
  Play(0);
  Seconds(0.6);  // the MP5's equip time
  ASSERT_EQ(Weapons().CurrentWeaponName(), "4AssaultRifle");
  ASSERT_TRUE(Weapons().Fire());
  EXPECT_TRUE(Heard("mp5_smg_shot", 0.1));
  ASSERT_TRUE(Weapons().StartReload());
  EXPECT_TRUE(Heard("reload_click_1", 0.1));
  Seconds(3);
  Weapons().SetWeapon("5AK47");
  Seconds(0.6);
  ASSERT_TRUE(Weapons().Fire());
  EXPECT_TRUE(Heard("ak_rifle_shot", 0.1));
}

// The autoplay's use of the kit: a med kit when health is low, the scope with the sniper
// rifle at a soldier far off, a grenade at two soldiers close together ahead.
TEST_F(KitTest, TheAutoplayUsesMedKitsTheScopeAndGrenades) {
  Store().SetInt("KitCounter", 2);
  Store().SetInt("GrenadeCounter", 2);
  Play(0, 11);  // a first batch of two
  KitUse kit;
  Health().SetHealth(40);
  kit.Step(*engine);
  EXPECT_FLOAT_EQ(Health().CurrentHealth, 100);
  EXPECT_EQ(Store().GetInt("KitCounter"), 1);

  // Two soldiers of the first batch, put 12 m ahead of the view, 2 m apart.
  std::vector<TeamMember*> fighters = TeamMember::Fighters(*engine);
  std::vector<Entity*> soldiers;
  for (TeamMember* m : fighters)
    if (m->team != 0 && !m->down) soldiers.push_back(m->GetEntity());
  ASSERT_GE(soldiers.size(), 2u);
  Entity* cam = Get("Player").GetComponentInChildren<FpsCamera>(true)->GetEntity();
  const Vec3 ahead = cam->Forward();
  Weapons().SetWeapon("8AssaultSniper");
  soldiers[0]->SetPosition(cam->Position() + ahead * 40);
  soldiers[1]->SetPosition(cam->Position() + ahead * 40 + Vec3{1, 0, 0});
  kit.Step(*engine);
  Frame();  // the player takes the zoom request in its next frame
  EXPECT_TRUE(Get("Player").GetComponentInChildren<FpsCamera>(true)->IsZooming()) << "far off: the scope";
  soldiers[0]->SetPosition(cam->Position() + ahead * 12);
  soldiers[1]->SetPosition(cam->Position() + ahead * 12 + Vec3{2, 0, 0});
  kit.Step(*engine);
  Frame();
  EXPECT_FALSE(Get("Player").GetComponentInChildren<FpsCamera>(true)->IsZooming());
  EXPECT_EQ(Store().GetInt("GrenadeCounter"), 1) << "a grenade at the group";
}

// A gun with no round left, in the magazine or in reserve: the autoplay presses the previous
// weapon button, as a player would, and the walk draws the pistol.
TEST_F(KitTest, TheAutoplayDrawsAnotherWeaponWhenTheGunRunsDry) {
  Store().SetInt("EW", 4);  // the armoury's MP5, where the weapon walk starts
  Play(0);
  Seconds(0.6);  // the MP5's equip time
  ASSERT_EQ(Weapons().CurrentWeaponName(), "4AssaultRifle");
  KitUse kit;
  kit.Step(*engine);
  Seconds(0.6);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "4AssaultRifle") << "rounds left: it keeps the gun";
  WeaponAmmo* ammo = Weapons().AmmoOf("4AssaultRifle");
  ASSERT_NE(ammo, nullptr);
  ammo->inMagazine = ammo->reserve = 0;
  kit.Step(*engine);
  Seconds(0.6);
  EXPECT_EQ(Weapons().CurrentWeaponName(), "2Pistol");
}

// Each catalogue number draws a weapon of its own in the town, and no two weapons share
// their figures.
TEST_F(KitTest, EveryCatalogueWeaponIsItsOwn) {
  Play(0);
  const Component* switcher = nullptr;
  for (auto& c : Get("Player").Components())
    if (c->Class().name == "SwtichingWeaponsScript") switcher = c.get();
  ASSERT_NE(switcher, nullptr);
  Json ids = switcher->Class().FindField("weaponsID")->get(*switcher);
  std::set<std::string> names;
  std::set<std::tuple<int, float, float, float, float>> figures;
  for (const CatalogueEntry& e : kWeaponCatalogue) {
    SCOPED_TRACE(std::string(e.entry));
    if (e.number == kGrenadePack) continue;  // thrown from the grenade button
    const std::string name = ids.at(static_cast<size_t>(e.number)).get<std::string>();
    EXPECT_EQ(name, e.levelName);
    const WeaponDefinition* def = Weapons().Find(name);
    ASSERT_NE(def, nullptr) << name;
    EXPECT_TRUE(names.insert(name).second) << name << " is drawn by two numbers";
    EXPECT_TRUE(figures.insert({def->magazine, def->fireInterval, def->spread, def->range + def->meleeReach,
                                def->damage}).second)
        << name << " has another weapon's figures";
  }
  EXPECT_EQ(names.size(), 12u);
}

// A hen shot by the player runs at four times its walking speed to another waypoint and walks
// again 5 s after the first hit, not after a later one; a civilian cries out.
TEST_F(KitTest, AShotHenRunsForFiveSecondsFromTheFirstHit) {
  Play(0);
  Entity& hen = Get("Townsfolk/hen_0");
  auto& ai = *hen.GetComponent<MyAnimalController>();
  auto& agent = *hen.GetComponent<NavMeshAgent>();
  const float walk = agent.speed;
  ASSERT_GT(walk, 0.0f);
  auto shoot = [&](Entity& at) {
    Bullet* b = Weapons().CurrentBullet();
    ASSERT_NE(b, nullptr);
    const Vec3 target = at.Position() + Vec3{0, 0.2f, 0};
    const Vec3 from = target + Vec3{0, 2.5f, 0};  // from above: nothing stands between
    ASSERT_TRUE(b->Fire(from, Normalized(target - from), 10, &Get("Player")));
  };
  Entity* heading = ai.Heading();
  shoot(Get("Townsfolk/hen_0/body"));
  EXPECT_FLOAT_EQ(agent.speed, walk * 4);
  EXPECT_NE(ai.Heading(), heading) << "off to another waypoint";
  EXPECT_TRUE(Active("Townsfolk/hen_0/feathers"));
  Seconds(1.05);
  EXPECT_FALSE(Active("Townsfolk/hen_0/feathers")) << "the feathers show for 1 s";
  Seconds(2);
  shoot(Get("Townsfolk/hen_0/body"));
  Seconds(1.9);
  EXPECT_FLOAT_EQ(agent.speed, walk * 4);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(agent.speed, walk) << "5 s after the first hit";

  Entity& man = Get("Townsfolk/civilian_0");
  shoot(Get("Townsfolk/civilian_0/body"));
  EXPECT_GT(man.GetComponent<AudioSource>()->OneShotCount(), 0u) << "a cry";
  EXPECT_TRUE(man.GetComponent<MyAnimalController>()->IsRunning());
}

}  // namespace
}  // namespace outpost::test
