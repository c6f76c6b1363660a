// Weapons drawn by name, their timing and ammunition, bullets' damage steps and throws.
#include "platform/fps/FpsInput.h"
#include "tests/platform/fps/FpsFixture.h"

namespace outpost::test {

namespace {
// The reload test uses this step to stop its loop two frames before the reload is due.
constexpr double kFrame = 1.0 / 60;
}

TEST_F(FpsTest, EveryCatalogueWeaponIsDrawnByNameWithTheAfterSetHook) {
  LoadRange();
  EXPECT_EQ(Holder().CurrentWeaponName(), "2Pistol") << "the prefab's start weapon";
  std::vector<std::string> set;
  // Subscribed after the range has loaded, so the draw of the start weapon is not counted. The
  // callback writes to the local vector by reference.
  Holder().OnWeaponSet.Subscribe(player->GetComponent<FpsPlayer>(), [&](std::string n) { set.push_back(n); });
  // The list opens with the weapon already in hand. The count of hooks after the loop therefore
  // also requires that drawing the held weapon again succeeds and runs the hook.
  const char* names[] = {"2Pistol",        "3Shotgun",      "4Famas_F1",
                         "4AssaultRifle",  "7GatlingGun",   "8AssaultSniper",
                         "9Kriss_Vector",  "11GrenadeLauncherGun123", "1Knife",
                         "5GrenadeThrow",  "6GrenadeThrow"};
  for (const char* n : names) {
    ASSERT_TRUE(Holder().SetWeapon(n)) << n;
    EXPECT_EQ(Holder().CurrentWeaponName(), n);
    Entity* obj = player->FindDescendant(std::string("Camera/") + n);
    ASSERT_NE(obj, nullptr) << n;
    EXPECT_TRUE(obj->ActiveInHierarchy()) << "only the drawn weapon's object is active: " << n;
    EXPECT_NE(obj->GetComponent<Bullet>(), nullptr) << n;
  }
  EXPECT_EQ(set.size(), std::size(names));
  // ActiveSelf looks at the pistol's own switch, so this shows that the pistol itself was turned
  // off, not merely hidden by an inactive parent.
  EXPECT_FALSE(player->FindDescendant("Camera/2Pistol")->ActiveSelf());

  EXPECT_FALSE(Holder().SetWeapon("RayGun"));
  EXPECT_EQ(Holder().CurrentWeaponName(), "6GrenadeThrow") << "an unknown name keeps the weapon in hand";
  EXPECT_EQ(set.size(), std::size(names)) << "no hook for a failed draw";
}

TEST_F(FpsTest, FireIntervalEquipTimeAndMagazine) {
  LoadRange();
  WeaponHolder& w = Holder();
  Seconds(0.5);  // past the pistol's equip time
  ASSERT_TRUE(w.SetWeapon("2Pistol"));
  WeaponAmmo* ammo = w.AmmoOf("2Pistol");
  ASSERT_NE(ammo, nullptr);
  EXPECT_EQ(ammo->inMagazine, 12);
  EXPECT_EQ(ammo->reserve, 60);

  ASSERT_TRUE(w.SetWeapon("3Shotgun"));
  EXPECT_TRUE(w.IsEquipping());
  // Shots are compared with this reading, so the test does not depend on the counter's starting
  // value.
  int shots = w.ShotsFired();
  w.Fire();
  EXPECT_EQ(w.ShotsFired(), shots) << "no shot while drawing (0.5 s)";
  Seconds(0.5);
  w.Fire();
  EXPECT_EQ(w.ShotsFired(), shots + 1);
  // Only 0.5 s of the 0.9 s has passed at the next pull. The 0.45 s wait further down brings it to
  // 0.95 s, and the pull after that fires.
  Seconds(0.5);
  w.Fire();
  EXPECT_EQ(w.ShotsFired(), shots + 1) << "0.9 s between shotgun shots";
  Seconds(0.45);
  w.Fire();
  EXPECT_EQ(w.ShotsFired(), shots + 2);
  // Two shots from a magazine of six leave four, so the two refused pulls cost no round.
  EXPECT_EQ(w.AmmoOf("3Shotgun")->inMagazine, 4);
}

TEST_F(FpsTest, AutomaticWeaponsFireWhileTheTriggerIsHeldSingleOnesOncePerPull) {
  LoadRange();
  auto* input = player->GetComponent<FpsInput>();
  ASSERT_TRUE(Holder().SetWeapon("4Famas_F1"));
  Seconds(0.6);
  int before = Holder().ShotsFired();
  // This half goes through the input service's button; the pistol half below calls the component's
  // FirePress instead. Both ways of pulling the trigger are covered.
  engine->Get<Input>().PressButton("Fire1");
  Seconds(0.5);  // 0.09 s apart: 6 shots in half a second
  engine->Get<Input>().ReleaseButton("Fire1");
  Frames(1);
  // The first shot comes with the pull, the sixth is due at 5 x 0.09 = 0.45 s and a seventh only
  // at 0.54 s, after the release.
  EXPECT_EQ(Holder().ShotsFired() - before, 6);
  EXPECT_EQ(Holder().AmmoOf("4Famas_F1")->inMagazine, 24);

  ASSERT_TRUE(Holder().SetWeapon("2Pistol"));
  Seconds(0.5);
  before = Holder().ShotsFired();
  input->FirePress();
  Seconds(1);
  EXPECT_EQ(Holder().ShotsFired() - before, 1) << "a held trigger fires a pistol once";
  input->StopFiring();
  Frames(1);
  EXPECT_FALSE(input->TriggerHeld()) << "stop firing releases the trigger";
}

TEST_F(FpsTest, ReloadBlocksFiringForItsTime) {
  LoadRange();
  WeaponHolder& w = Holder();
  Seconds(0.5);
  for (int i = 0; i < 3; ++i) {
    w.Fire();
    Seconds(0.3);
  }
  ASSERT_EQ(w.AmmoOf("2Pistol")->inMagazine, 9);
  player->GetComponent<FpsInput>()->Reload();  // the game's reload request
  // The request only sets a flag, so a frame has to run before the holder acts on it.
  Frames(1);
  ASSERT_TRUE(w.IsReloading());
  EXPECT_FALSE(player->GetComponent<FpsInput>()->reload) << "the request flag is taken";
  double start = engine->GetTime().time;
  int shots = w.ShotsFired();
  // Pulls on every frame up to 1.2 s less two frames, about 1.167 s, where the reload must still
  // be running. The three frames after the loop carry the time past 1.2 s without relying on the
  // exact frame it ends.
  while (engine->GetTime().time - start < 1.2 - 2 * kFrame) {
    w.Fire();
    Frames(1);
  }
  EXPECT_EQ(w.ShotsFired(), shots) << "no shot during the 1.2 s reload";
  EXPECT_TRUE(w.IsReloading());
  Frames(3);
  EXPECT_FALSE(w.IsReloading());
  EXPECT_EQ(w.AmmoOf("2Pistol")->inMagazine, 12);
  // Only the three rounds that were fired move over: 9 + 3 = 12 in the magazine, 60 - 3 = 57 in
  // reserve.
  EXPECT_EQ(w.AmmoOf("2Pistol")->reserve, 57);
  w.Fire();
  EXPECT_EQ(w.ShotsFired(), shots + 1);
  EXPECT_EQ(w.AmmoOf("2Pistol")->inMagazine, 11);
  // Filled by hand, with 57 rounds still in reserve, so the refused reload below can only come
  // from the full magazine and not from an empty reserve.
  w.AmmoOf("2Pistol")->inMagazine = 12;

  // A full magazine needs no reload; drawing another weapon cancels one.
  Seconds(0.3);
  EXPECT_FALSE(w.StartReload());
  // Takes one round out, since otherwise the next StartReload would be refused as well and there
  // would be no reload to cancel.
  w.Fire();
  ASSERT_TRUE(w.StartReload());
  w.SetWeapon("4Famas_F1");
  EXPECT_FALSE(w.IsReloading());
}

TEST_F(FpsTest, AnEmptyMagazineReloadsOnTheNextPullAndAnEmptyReserveStaysEmpty) {
  LoadRange();
  WeaponHolder& w = Holder();
  ASSERT_TRUE(w.SetWeapon("11GrenadeLauncherGun123"));
  // One spare round allows exactly one reload. Magazine and reserve go 1/1, 0/1 after the shot,
  // 1/0 after the reload and 0/0 after the second shot.
  w.AmmoOf("11GrenadeLauncherGun123")->reserve = 1;
  Seconds(0.7);
  EXPECT_TRUE(w.Fire());
  EXPECT_EQ(w.AmmoOf("11GrenadeLauncherGun123")->inMagazine, 0);
  Seconds(1.3);
  EXPECT_FALSE(w.Fire());
  EXPECT_TRUE(w.IsReloading()) << "pulling on an empty magazine starts a reload";
  Seconds(2.1);
  EXPECT_EQ(w.AmmoOf("11GrenadeLauncherGun123")->inMagazine, 1);
  EXPECT_EQ(w.AmmoOf("11GrenadeLauncherGun123")->reserve, 0);
  w.Fire();
  Seconds(1.3);
  EXPECT_FALSE(w.Fire());
  EXPECT_FALSE(w.IsReloading()) << "nothing left to load";
}

// A restock brings every weapon back to a full magazine and its starting reserve; a weapon
// that holds more keeps what it holds.
TEST_F(FpsTest, RestockFillsEveryWeaponBackToItsStart) {
  LoadRange();
  WeaponHolder& w = Holder();
  w.AmmoOf("2Pistol")->inMagazine = 0;
  w.AmmoOf("2Pistol")->reserve = 0;
  w.AmmoOf("4AssaultRifle")->inMagazine = 7;
  // Above the starting reserve while the magazine is below full: the two numbers are restocked
  // separately, so 7 rises to 30 and 999 stays.
  w.AmmoOf("4AssaultRifle")->reserve = 999;
  w.Restock();
  EXPECT_EQ(w.AmmoOf("2Pistol")->inMagazine, 12);
  EXPECT_EQ(w.AmmoOf("2Pistol")->reserve, 60);
  EXPECT_EQ(w.AmmoOf("4AssaultRifle")->inMagazine, 30);
  EXPECT_EQ(w.AmmoOf("4AssaultRifle")->reserve, 999);
  EXPECT_EQ(w.AmmoOf("1Knife")->inMagazine, 0) << "a melee weapon has no rounds";
}

}  // namespace outpost::test
