// The four level scenes "Env_1".."Env_4" as the game ships them (content/scenes/envN, built by
// content/scenes/common/level_scene.py): every level of every environment fits its tables, the
// navigation mesh reaches every point where a body stands and every part of the place a player
// can walk to (inside its buildings, up on its high ground), and the soldiers of a level walk.
// The town's own behaviours are in Env1SceneTest; these hold for every place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "game/core/MainMenuMemory.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/MyEnemySpawner.h"
#include "game/level/LevelHandler.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/ui/Button.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

struct Place {
  friend void PrintTo(const Place& p, std::ostream* os) { *os << "Env_" << p.env; }
  int env;
  // Walkable ground a soldier must reach from every spawn point: inside each enterable
  // building, and the high ground (its height is the goal's y).
  std::vector<std::pair<const char*, Vec3>> goals;
};

const Place kPlaces[] = {
    {1, {{"inside the warehouse", {-24, 0, 22}}, {"inside the store", {-24, 0, -13}},
         {"on the garage roof", {28, 4, -27}}}},
    {2, {{"inside the barracks", {-24, 0, 22}}, {"inside the command post", {-24, 0, -13}},
         {"on the bastion", {28, 3, -27}}}},
    {3, {{"inside the warehouse", {25, 0, 24}}, {"inside the harbour office", {24, 0, -17}},
         {"on the container stacks", {-24, 2.6f, 30}}, {"on the loading dock", {-26, 1.2f, -19}}}},
    {4, {{"inside the compressor hall", {-24, 0, 22}}, {"inside the control room", {-24, 0, -13}},
         {"on the catwalk's lookout", {30.5f, 4, -16.5f}}, {"under the catwalk", {23, 0, -18.75f}}}},
};

class Environments : public GameSceneTest, public ::testing::WithParamInterface<Place> {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StartEngine();
  }
  std::string SceneName() const { return "Env_" + std::to_string(GetParam().env); }
  // The selection as the menu leaves it, the scene, the bootstrap's first 0.5 s; a staged
  // intro is skipped (the spawner starts when it ends).
  bool Play(int mode, int level) {
    MenuSelection(mode, level, GetParam().env).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = level;
    if (!engine->Scenes().LoadSceneNow(SceneName())) {
      ADD_FAILURE() << engine->Scenes().LastLoadError();
      return false;
    }
    Seconds(0.7);
    if (Entity* skip = Find("Canvas/introSkip/skip"); skip && skip->ActiveInHierarchy()) {
      skip->GetComponent<Button>()->Press();
      Seconds(1.1);
    }
    return true;
  }
  static Component* Part(const Entity& e, const char* cls) {
    const ClassInfo* info = Registry::Get().Find(cls);
    return info ? e.GetComponent(*info) : nullptr;
  }
  static Json FieldOf(Component* c, const char* field) {
    const FieldInfo* f = c ? c->Class().FindField(field) : nullptr;
    return f ? f->get(*c) : Json();
  }
  static void ForEach(const Entity& e, const std::function<void(const Entity&)>& fn) {
    fn(e);
    for (auto& child : e.Children()) ForEach(*child, fn);
  }
  std::vector<Vec3> PointsUnder(const std::string& path) {
    std::vector<Vec3> out;
    if (Entity* root = Find(path))
      for (const auto& p : root->Children()) out.push_back(p->Position());
    return out;
  }
};

// Every level number has its layout, starting at one of the start points the spawner may use;
// the first batch (and free mode's five) has a spawn point each; the bombs the tables count
// are the layout's sites, with a detonation zone, or its door for a held bomb without sites.
TEST_P(Environments, EveryLevelFitsItsTables) {
  ASSERT_TRUE(Play(0, 1));
  Component* lpm = Part(*Find("LevelPlacementManager"), "LevelPlacementManager");
  const Json batch = FieldOf(lpm, "enemyToSpawnAtFirst"), held = FieldOf(lpm, "bombInLevel");
  const Json planted = FieldOf(Part(*Find("Canvas/HUD/bombs"), "BombIconHolderScript"), "bombPlantationInLevel");
  ASSERT_EQ(batch.size(), 100u);
  ASSERT_EQ(planted.size(), 100u);
  const size_t spawns = FieldOf(Part(*Find("SinglePlayerSet/EnemySpawner"), "MyEnemySpawner"), "spawnPoints").size();
  EXPECT_GE(spawns, 5u) << "free mode's first five";
  const std::vector<Vec3> starts = PointsUnder("PlayerPoints");
  ASSERT_GE(starts.size(), 5u);
  const Entity& layouts = *Find("LevelPlacementManager");
  ASSERT_EQ(layouts.Children().size(), 100u);
  for (int l = 1; l <= 100; ++l) {
    SCOPED_TRACE("level " + std::to_string(l));
    const Entity& layout = *layouts.Children()[static_cast<size_t>(l - 1)];
    ASSERT_EQ(layout.Name(), "Level" + std::to_string(l));
    EXPECT_GE(spawns, batch[l - 1].get<size_t>()) << "a spawn point for each of the first batch";
    std::map<std::string, int> count;
    ForEach(layout, [&](const Entity& e) {
      for (const auto& c : e.Components()) ++count[c->Class().name];
    });
    const int sites = count["BombAdjuster"];
    EXPECT_EQ(sites, planted[l - 1].get<int>());
    EXPECT_EQ(count["BombTriggerScript"], sites > 0 ? 1 : 0);
    EXPECT_EQ(held[l - 1].get<int>(), sites > 0 ? sites : count["DoorOpeningScript"]);
    // A soldier brought in by the kill count comes only at a count the level reaches: below
    // the fewest soldiers it draws, or, on a level its devices hold open, as far as the
    // soldiers brought in at lower counts (or by time) take it beyond them.
    const int fewest = l / 2 + 3;
    std::vector<int> counts;
    int byTime = 0;
    ForEach(layout, [&](const Entity& e) {
      if (Component* g = Part(e, "EnemyGenerator")) {
        if (FieldOf(g, "isKillBaseSpawn").get<bool>())
          counts.push_back(FieldOf(g, "spawnCount").get<int>());
        else
          ++byTime;
      }
    });
    std::sort(counts.begin(), counts.end());
    int reached = fewest - 1 + (held[l - 1].get<int>() > 0 ? 1 + byTime : 0);
    for (int c : counts) {
      EXPECT_LE(c, reached) << "a generator waits for kill " << c;
      if (held[l - 1].get<int>() > 0) ++reached;
    }
    Entity* start = layout.GetComponent<LevelHandler>()->playerPos.get();
    ASSERT_NE(start, nullptr);
    bool known = false;
    for (size_t i = 0; i < (l <= 10 ? 5 : starts.size()); ++i)
      known = known || std::hypot(starts[i].x - start->Position().x, starts[i].z - start->Position().z) < 0.01f;
    EXPECT_TRUE(known) << "the layout's start is one the spawner may choose";
  }
}

// No point where a body stands is off the mesh (spawn points, starts, both sides' team points,
// the walkers' waypoints, every layout's generator spots and devices), and from every spawn point a full path leads to
// every start and into each building and up onto the high ground.
TEST_P(Environments, NavigationCoversEveryPointAndTheWalkableGround) {
  ASSERT_TRUE(Play(0, 1));
  NavigationSystem* nav = engine->Find<NavigationSystem>();
  ASSERT_NE(nav, nullptr);
  ASSERT_NE(nav->Mesh(), nullptr);
  std::vector<std::pair<std::string, Vec3>> stands;
  for (const char* root : {"SpawnPoints", "PlayerPoints", "TeamSet/EnemyPoints", "TeamSet/CompanionPoints"}) {
    ASSERT_NE(Find(root), nullptr) << root;
    for (const auto& p : Find(root)->Children()) stands.emplace_back(p->Path(), p->Position());
  }
  // The harmless walkers' waypoints.
  if (Entity* walkers = Find("TownsfolkWaypoints"))
    for (const auto& w : walkers->Children())
      for (const auto& p : w->Children()) stands.emplace_back(p->Path(), p->Position());
  ForEach(*Find("LevelPlacementManager"), [&](const Entity& e) {
    if (e.Name() == "point" || e.Name() == "start") stands.emplace_back(e.Path(), e.Position());
    for (const char* cls : {"BombAdjuster", "TargetPassDetector", "KeyCollectionScript", "LootScript",
                            "DoorOpeningScript"})
      if (Part(e, cls)) stands.emplace_back(e.Path(), e.Position() - Vec3{0, 1, 0});
  });
  for (const auto& [name, at] : stands) {
    Vec3 on;
    ASSERT_TRUE(nav->NearestPoint(at, 1.0f, on)) << name << " is off the mesh";
    EXPECT_LT(std::hypot(on.x - at.x, on.z - at.z), 0.3f) << name;
    EXPECT_LT(std::fabs(on.y - at.y), 0.5f) << name;
  }
  std::vector<std::pair<std::string, Vec3>> goals;
  for (const auto& p : Find("PlayerPoints")->Children()) goals.emplace_back(p->Name(), p->Position());
  for (const auto& [name, at] : GetParam().goals) goals.emplace_back(name, at);
  for (const auto& spawn : Find("SpawnPoints")->Children())
    for (const auto& [name, goal] : goals) {
      std::vector<Vec3> corners;
      bool partial = true;
      ASSERT_TRUE(nav->FindPath(spawn->Position(), goal, corners, &partial)) << spawn->Name() << " to " << name;
      EXPECT_FALSE(partial) << spawn->Name() << " cannot reach " << name;
      if (!corners.empty()) {
        EXPECT_LT(std::fabs(corners.back().y - goal.y), 0.5f) << name;
      }
    }
}

// The soldiers of a level walk in: 12 s after the start every soldier of the first batch has
// left its spawn point and still has a full path to the player (none stands stuck in a piece
// of the place).
TEST_P(Environments, TheFirstBatchWalksInAndCanReachThePlayer) {
  ASSERT_TRUE(Play(0, 31));  // a first batch of four
  MyEnemySpawner& spawner = *MyEnemySpawner::instance.Last(*engine);
  ASSERT_EQ(spawner.enemies.size(), 4u);
  std::vector<Vec3> from;
  for (const Ref<Entity>& s : spawner.enemies) from.push_back(s->Position());
  Seconds(12);
  NavigationSystem* nav = engine->Find<NavigationSystem>();
  const Vec3 player = Find("Player")->Position();
  size_t i = 0;
  for (const Ref<Entity>& s : spawner.enemies) {
    if (!s || !s->ActiveInHierarchy()) continue;
    const Vec3 at = s->Position();
    EXPECT_GT(std::hypot(at.x - from[i].x, at.z - from[i].z), 2.0f) << s->Path() << " never left its spawn point";
    std::vector<Vec3> corners;
    bool partial = true;
    EXPECT_TRUE(nav->FindPath(at, player, corners, &partial) && !partial) << s->Path() << " cannot reach the player";
    ++i;
  }
}

INSTANTIATE_TEST_SUITE_P(Places, Environments, ::testing::ValuesIn(kPlaces),
                         [](const auto& p) { return "Env_" + std::to_string(p.param.env); });

}  // namespace
}  // namespace outpost::test
