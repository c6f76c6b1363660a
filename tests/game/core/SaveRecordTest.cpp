/*
 * Checks what the game keeps between levels: the stored record with its starting keys and cash,
 * the weapon catalogue that ties numbers, level names and ownership keys together, and the holder
 * that carries the menu's selections from scene to scene. The record tests work on a store of
 * their own without an engine, and call InitialiseRecord first where they rely on the starter
 * weapons. One test compares the catalogue with the weapon list in a level's scene file. The
 * holder tests write two small scenes to a temporary folder and run an engine on them, with a
 * frame after each load request.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/GameClasses.h"
#include "game/core/Cash.h"
#include "game/core/GameplayStatistic.h"
#include "game/core/UserStatsHolder.h"
#include "game/core/WeaponCatalogue.h"
#include "game/core/WeaponOwnership.h"
#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;

TEST(SaveRecord, FirstRunWritesTheStartingKeysOnce) {
  SettingsStore store;
  // FindInt can tell a missing key from a stored 0. The difference matters here, because 0 is the
  // very amount that the first run writes.
  EXPECT_FALSE(store.FindInt("currentCash"));
  GameplayStatistic::InitialiseRecord(store);
  EXPECT_EQ(store.FindInt("currentCash"), 0);
  EXPECT_EQ(store.GetInt("EW"), 4);
  EXPECT_EQ(store.GetInt("isMp5"), 1);
  EXPECT_EQ(store.GetString("weaponOne"), "2Pistol");
  EXPECT_EQ(store.GetString("weaponTwo"), "3Shotgun");
  EXPECT_FLOAT_EQ(store.GetFloat("isSensivity"), 0.25f);
  for (const char* env : {"Env_1", "Env_2", "Env_3", "Env_4"}) EXPECT_EQ(store.GetInt(env), 1) << env;
  EXPECT_FALSE(store.FindInt("9Kriss_Vector")) << "not written on the first run";
  EXPECT_FALSE(store.FindInt("Env_21"));

  // Both values differ from the starting ones, 0 and 4, so a second initialisation that wrote its
  // keys again would show.
  store.SetInt("currentCash", 700);
  store.SetInt("EW", 2);
  GameplayStatistic::InitialiseRecord(store);
  EXPECT_EQ(store.GetInt("currentCash"), 700) << "a second run changes nothing";
  EXPECT_EQ(store.GetInt("EW"), 2);
}

// The numbers run from 0 to 12 without a gap, and each lookup must return the entry bearing that
// number. The neighbours on both sides, -1 and 13, give an empty result.
TEST(SaveRecord, CatalogueCoversEveryWeaponNumber) {
  for (int n = 0; n < 13; ++n) {
    auto e = FindCatalogueEntry(n);
    ASSERT_TRUE(e) << n;
    EXPECT_EQ(e->number, n);
  }
  EXPECT_FALSE(FindCatalogueEntry(-1));
  EXPECT_FALSE(FindCatalogueEntry(13));
  EXPECT_EQ(FindCatalogueEntry(3)->ownershipKey, "4Famas_F1");
  EXPECT_EQ(FindCatalogueEntry(9)->kind, CatalogueKind::Consumable);
}

// Every payer adds through one helper that holds the balance within 0..kMaxCash, whatever
// the stored value (a damaged save may hold anything).
TEST(SaveRecord, CashIsHeldWithinItsRange) {
  struct Case {
    int cash;
    long long amount;
    int held;
  };
  // The sums have to be formed in a type wider than int before they are limited: 2147483600 + 500
  // is 2147484100, past the int maximum of 2147483647. At the other end, -2147483648 + 500 is
  // still negative and is held at 0. That minimum is written as a subtraction because 2147483648
  // does not fit an int literal.
  for (Case c : {Case{500, 500, 1000}, Case{kMaxCash - 100, 500, kMaxCash}, Case{2147483600, 500, kMaxCash},
                 Case{1500, -1500, 0}, Case{100, -500, 0}, Case{-2147483647 - 1, 500, 0},
                 Case{2147483647, 2147483647LL, kMaxCash}}) {
    SettingsStore store;
    store.SetInt("currentCash", c.cash);
    EXPECT_EQ(AddCash(store, c.amount, "test"), c.held) << c.cash << " + " << c.amount;
    EXPECT_EQ(store.GetInt("currentCash"), c.held);
  }
}

// A loadout slot holds a level weapon name; it is owned when a catalogue entry drawn by that
// name is owned.
TEST(SaveRecord, LoadoutNamesAreOwnedThroughTheCatalogue) {
  SettingsStore store;
  GameplayStatistic::InitialiseRecord(store);
  struct Case {
    const char* name;
    const char* key;  // owning this makes the name owned; nullptr: owned on the first run
  };
  // Two names may share a key: 8M249 and 8AssaultSniper are both owned through isM249.
  for (Case c : {Case{"2Pistol", nullptr}, Case{"4AssaultRifle", nullptr}, Case{"3Shotgun", "isShotGun"},
                 Case{"7GatlingGun", "isGatling"}, Case{"6HeavyMachineGun", "isHMG"}, Case{"5AK47", "isAK47"},
                 Case{"8M249", "isM249"}, Case{"8AssaultSniper", "isM249"},
                 Case{"11GrenadeLauncherGun123", "isGrenadeLauncher"}, Case{"1Knife", "Knife"},
                 Case{"1Sword", "Sword"}}) {
    SCOPED_TRACE(std::string(c.name) + " by " + (c.key ? c.key : "first run"));
    if (c.key) {
      // Clearing all eight keys for each case removes what the case before it set. The name must
      // then be unowned, and setting its one key must be enough to own it, so the key is proved in
      // both directions.
      for (const char* k : {"isShotGun", "isGatling", "isHMG", "isAK47", "isM249", "isGrenadeLauncher", "Knife",
                            "Sword"})
        store.SetInt(k, 0);
      EXPECT_FALSE(IsWeaponNameOwned(store, c.name));
      store.SetInt(c.key, 1);
    }
    EXPECT_TRUE(IsWeaponNameOwned(store, c.name));
  }
  EXPECT_FALSE(IsWeaponNameOwned(store, "")) << "an empty slot";
  EXPECT_FALSE(IsWeaponNameOwned(store, "5GrenadeThrow")) << "a throw is no loadout weapon";
  store.SetInt("isGatling", 0);
  store.SetInt("isHMG", 1);
  EXPECT_FALSE(IsWeaponNameOwned(store, "7GatlingGun")) << "the heavy machine gun is a gun of its own";
}

// The catalogue's level names are the names the shipped level draws each number by.
TEST(SaveRecord, CatalogueNamesMatchTheLevelsWeaponList) {
  std::ifstream in(std::string(OUTPOST_CONTENT_DIR) + "/scenes/Env_1.json");
  Json scene = Json::parse(in);
  std::vector<std::string> drawn;
  // Objects nest to any depth, so the search calls itself for the children. A plain auto lambda
  // could not name itself in its own body, hence the std::function captured by reference.
  std::function<void(const Json&)> walk = [&](const Json& o) {
    for (const Json& c : o.value("components", Json::array()))
      if (c.value("type", "") == "SwtichingWeaponsScript") drawn = c.at("weaponsID").get<std::vector<std::string>>();
    for (const Json& ch : o.value("children", Json::array())) walk(ch);
  };
  for (const Json& o : scene.at("objects")) walk(o);
  // Asserted before the loop, because the entries' numbers index this list directly.
  ASSERT_EQ(drawn.size(), kWeaponCatalogue.size());
  for (const CatalogueEntry& e : kWeaponCatalogue) {
    if (e.levelName.empty()) continue;  // the grenade pack draws no weapon of its own
    EXPECT_EQ(drawn[static_cast<size_t>(e.number)], e.levelName) << e.number;
  }
}

// A menu scene holding a selection holder, and a level scene without one.
class SelectionHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    DebugLog().SetEchoToStderr(false);
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("outpost-holder-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["Menu", "Level"]})";
    std::ofstream(dir / "scenes/Menu.json")
        << R"({"name": "Menu", "objects": [{"name": "Holder", "tag": "MainDataHolder", "components": [{"type": "UserStatsHolder"}]}]})";
    std::ofstream(dir / "scenes/Level.json") << R"({"name": "Level", "objects": [{"name": "Ground"}]})";
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    engine = std::make_unique<Engine>(cfg);
  }
  void TearDown() override {
    // The engine goes first, so that it is no longer there when its content folder is deleted.
    engine.reset();
    fs::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }
  void Load(const std::string& name) {
    engine->Scenes().LoadScene(name);
    engine->RunFrame(1.0 / 60);
    ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), name);
  }
  // Finds the holder by its tag and not through Instance, so that tests can check that both ways
  // lead to the same object. Gives null when no object has the tag.
  UserStatsHolder* Tagged() {
    Entity* e = engine->Objects().FindWithTag("MainDataHolder");
    return e ? e->GetComponent<UserStatsHolder>() : nullptr;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(SelectionHolderTest, SurvivesLoadsAndKeepsTheChoices) {
  Load("Menu");
  UserStatsHolder* first = UserStatsHolder::Instance.Last(*engine);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Tagged(), first);
  first->modeID = 2;
  first->selectedEnvID = 3;
  first->selectedLevelID = 7;
  Load("Level");
  EXPECT_TRUE(UserStatsHolder::Instance.IsLive(*engine));
  EXPECT_EQ(Tagged(), first);
  // The menu scene brings a holder of its own each time it loads. The extra frame gives that copy
  // time to go before the tagged objects are counted.
  Load("Menu");
  engine->RunFrame(1.0 / 60);
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine), first) << "the menu's copy gives way to the live holder";
  EXPECT_EQ(engine->Objects().FindAllWithTag("MainDataHolder").size(), 1u);
  EXPECT_EQ(first->selectedLevelID, 7);
}

TEST_F(SelectionHolderTest, HomeFromALevelStartsTheMenuWithAFreshHolder) {
  Load("Menu");
  UserStatsHolder::Instance.Last(*engine)->modeID = 4;
  Load("Level");
  // The in-level home action: load the menu and destroy the live holder in the same frame.
  engine->Scenes().LoadScene("Menu");
  // The old holder has to be destroyed before the frame runs. If it were still live when the menu
  // starts, the menu's new holder would give way to it and the mode would stay 4 instead of 0.
  engine->Objects().Destroy(UserStatsHolder::Instance.Last(*engine)->GetEntity());
  engine->RunFrame(1.0 / 60);
  ASSERT_TRUE(UserStatsHolder::Instance.IsLive(*engine));
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->modeID, 0);
  EXPECT_EQ(Tagged(), UserStatsHolder::Instance.Last(*engine));
}

}  // namespace
}  // namespace outpost
