// The town scene "Env_1" as the game ships it (content/scenes/Env_1.json, written by
// content/scenes/env1/generate_env1.py): it loads headless in the campaign, melee and
// free-mode levels, shows the chosen layout, puts the player at a start point and brings the
// soldiers in; every widget's binding reaches a real operation; the pause menu works.
//
// Components are reached by registered class name, so this file does not depend on the
// headers of the modules the scene wires together.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "game/core/MainMenuMemory.h"
#include "game/core/UserStatsHolder.h"
#include "game/enemies/MyEnemySpawner.h"
#include "game/frontend/MainMenuManager.h"
#include "game/level/EpisodeOneManagerScript.h"
#include "game/level/LevelHandler.h"
#include "game/level/LevelManagerScript.h"
#include "game/level/StartGame.h"
#include "game/core/TeamCounters.h"
#include "platform/PlatformModules.h"
#include "platform/ai/SoldierGun.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/CharacterMover.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/game/GameSceneTest.h"

namespace outpost::test {
namespace {

class Env1SceneTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Fresh();
  }
  // A new engine on the shipped content with a memory-only save.
  void Fresh() {
    engine.reset();
    MarkLog();
    StartEngine();
  }

  // The selection as the menu leaves it, then the scene and the bootstrap's first 0.5 s and a
  // little more; a staged intro is skipped (the spawner starts when it ends).
  bool Play(int mode, int level) {
    MenuSelection(mode, level).WeaponEquipedlID = 4;
    engine->Get<MainMenuMemory>().lastID = level;  // the level list's last choice, which sizes the first batch
    if (!engine->Scenes().LoadSceneNow("Env_1")) {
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
  // A component by registered class name, or null when the class or the component is missing.
  static Component* Part(Entity* e, const char* cls) {
    const ClassInfo* info = Registry::Get().Find(cls);
    return e && info ? e->GetComponent(*info) : nullptr;
  }
  static Json FieldOf(Component* c, const char* field) {
    const FieldInfo* f = c ? c->Class().FindField(field) : nullptr;
    return f ? f->get(*c) : Json();
  }
  static void ForEach(const Entity& e, const std::function<void(const Entity&)>& fn) {
    fn(e);
    for (auto& child : e.Children()) ForEach(*child, fn);
  }
  void ForEachObject(const std::function<void(const Entity&)>& fn) {
    for (auto& root : engine->Scenes().ActiveScene()->Roots()) ForEach(*root, fn);
  }
  std::string LogSince() {
    std::string out;
    const auto& lines = DebugLog().Lines();
    for (size_t i = logMark; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }
};

// Modes 0, 2 and 4 on level 1: the layout of level 1 alone is on, the player stands at one of
// the first five start points (levels 1 to 10 use only those), the first batch of soldiers is
// out, and nothing the level session reads was missing from the scene.
TEST_F(Env1SceneTest, LoadsInCampaignMeleeAndFreeModeWithLevelOneSoldiersAndThePlayerAtAStart) {
  struct Case {
    int mode;
    const char* what;
  };
  for (const Case& c : {Case{0, "campaign"}, Case{2, "melee"}, Case{4, "free mode"}}) {
    SCOPED_TRACE(c.what);
    Fresh();
    ASSERT_TRUE(Play(c.mode, 1));

    Entity* lpmObject = Find("LevelPlacementManager");
    ASSERT_NE(lpmObject, nullptr);
    EXPECT_TRUE(lpmObject->ActiveInHierarchy());
    EXPECT_TRUE(Find("LevelPlacementManager/Level1")->ActiveSelf());
    for (int l = 2; l <= 100; ++l)
      ASSERT_FALSE(Find("LevelPlacementManager/Level" + std::to_string(l))->ActiveSelf()) << "layout " << l;
    EXPECT_EQ(Find("Canvas/HUD/levelText")->ActiveInHierarchy(), c.mode != 4) << "free mode hides the caption";

    Entity* player = Find("Player");
    ASSERT_NE(player, nullptr);
    bool atStart = false;
    for (int i = 0; i < 5; ++i) {
      Vec3 p = Find("PlayerPoints/PlayerPoint_" + std::to_string(i))->Position();
      Vec3 q = player->Position();
      if (std::hypot(p.x - q.x, p.z - q.z) < 0.3f && std::fabs(p.y - q.y) < 0.5f) atStart = true;
    }
    EXPECT_TRUE(atStart) << "player at " << player->Position().x << ", " << player->Position().z;

    Component* spawner = Part(Find("SinglePlayerSet/EnemySpawner"), "MyEnemySpawner");
    if (!spawner) {
      ADD_FAILURE() << "no MyEnemySpawner on SinglePlayerSet/EnemySpawner (is the class registered?)";
    } else {
      const Json batch = FieldOf(Part(lpmObject, "LevelPlacementManager"), "enemyToSpawnAtFirst");
      ASSERT_TRUE(batch.is_array() && !batch.empty());
      const size_t expected = c.mode == 4 ? 5 : batch[0].get<size_t>();
      const Json enemies = FieldOf(spawner, "enemies");
      ASSERT_TRUE(enemies.is_array());
      EXPECT_EQ(enemies.size(), expected);
      int live = 0;
      ForEachObject([&](const Entity& e) {
        if (e.ActiveInHierarchy() && Part(const_cast<Entity*>(&e), "SoldierHealth")) ++live;
      });
      EXPECT_EQ(live, static_cast<int>(expected)) << "soldiers in the town";
    }
    // Configuration the level session could not find is logged with the component's name.
    const std::string log = LogSince();
    for (const char* fault :
         {"Binding:", "not set", "no object", "has no ", "out of range", "refused", "unknown clip"})
      EXPECT_EQ(log.find(fault), std::string::npos) << "log has \"" << fault << "\":\n" << log;
  }
}

// One layout per level number, in order, each placing the player at a start point of the
// town: the placement manager switches on child number level - 1.
TEST_F(Env1SceneTest, EveryLevelNumberHasItsLayoutWithAStart) {
  ASSERT_TRUE(Play(0, 1));
  Entity* lpm = Find("LevelPlacementManager");
  ASSERT_EQ(lpm->Children().size(), 100u);
  std::vector<Vec3> starts;
  for (const auto& p : Find("PlayerPoints")->Children()) starts.push_back(p->Position());
  ASSERT_GE(starts.size(), 5u);
  ASSERT_GE(Find("SpawnPoints")->Children().size(), 8u);
  for (int l = 1; l <= 100; ++l) {
    const Entity& layout = *lpm->Children()[l - 1];
    ASSERT_EQ(layout.Name(), "Level" + std::to_string(l));
    auto* handler = layout.GetComponent<LevelHandler>();
    ASSERT_NE(handler, nullptr) << layout.Name();
    Entity* start = handler->playerPos.get();
    ASSERT_NE(start, nullptr) << layout.Name();
    const size_t usable = l <= 10 ? 5 : starts.size();
    bool known = false;
    for (size_t i = 0; i < usable; ++i)
      if (std::hypot(starts[i].x - start->Position().x, starts[i].z - start->Position().z) < 0.01f) known = true;
    EXPECT_TRUE(known) << layout.Name() << " starts away from the town's start points";
  }
}

// The town is walkable for the soldiers: from every spawn point a full path leads to every
// start point of the player, into the warehouse and the store, and up the ramp onto the
// garage roof.
TEST_F(Env1SceneTest, SoldiersCanWalkFromEverySpawnToThePlayerAndIntoTheBuildings) {
  ASSERT_TRUE(Play(0, 1));
  NavigationSystem* nav = engine->Find<NavigationSystem>();
  ASSERT_NE(nav, nullptr);
  ASSERT_NE(nav->Mesh(), nullptr);
  std::vector<std::pair<std::string, Vec3>> goals;
  for (const auto& p : Find("PlayerPoints")->Children()) goals.emplace_back(p->Name(), p->Position());
  goals.emplace_back("inside the warehouse", Vec3{-24, 0, 22});
  goals.emplace_back("inside the store", Vec3{-24, 0, -13});
  goals.emplace_back("on the garage roof", Vec3{28, 4, -27});
  for (const auto& spawn : Find("SpawnPoints")->Children())
    for (const auto& [name, goal] : goals) {
      std::vector<Vec3> corners;
      bool partial = true;
      ASSERT_TRUE(nav->FindPath(spawn->Position(), goal, corners, &partial)) << spawn->Name() << " to " << name;
      EXPECT_FALSE(partial) << spawn->Name() << " cannot reach " << name;
    }
}

// Every button and slider binding names an object that exists and an operation that the
// class on that object has, with an argument it accepts. A wiring fault here is a dead
// button in the game.
TEST_F(Env1SceneTest, EveryWidgetBindingReachesARegisteredOperation) {
  ASSERT_TRUE(Play(0, 1));
  int checked = 0;
  std::vector<std::string> faults;
  auto check = [&](const Entity& widget, const std::vector<Binding>& bindings, const OpArg* dynamic) {
    for (size_t i = 0; i < bindings.size(); ++i) {
      const Binding& b = bindings[i];
      const std::string where = widget.Path() + " [" + std::to_string(i) + "] " + b.call + ": ";
      const std::weak_ptr<Entity>& w = b.target.Weak();
      const bool neverSet = !w.owner_before(std::weak_ptr<Entity>{}) && !std::weak_ptr<Entity>{}.owner_before(w);
      const Entity* target = neverSet ? &widget : b.target.get();
      if (!target) {
        faults.push_back(where + "no target object");
        continue;
      }
      const OpArg objectArg = b.object ? OpArg(b.object.get()) : OpArg();
      const OpArg& arg = !b.arg.value.Empty() ? b.arg.value : !objectArg.Empty() ? objectArg
                         : dynamic             ? *dynamic
                                               : b.arg.value;
      const auto dot = b.call.find('.');
      ASSERT_NE(dot, std::string::npos) << where;
      const std::string cls = b.call.substr(0, dot), op = b.call.substr(dot + 1);
      ++checked;
      if (cls == "GameObject") {
        if (op != "SetActive" || !std::holds_alternative<bool>(arg.value)) faults.push_back(where + "bad engine call");
        continue;
      }
      const ClassInfo* info = Registry::Get().Find(cls);
      if (!info) {
        faults.push_back(where + "no class " + cls);
        continue;
      }
      Component* c = target->GetComponent(*info);
      if (!c) {
        faults.push_back(where + target->Path() + " has no " + cls);
        continue;
      }
      const OpInfo* opInfo = info->FindOp(op);
      if (!opInfo) {
        faults.push_back(where + cls + " has no operation " + op);
        continue;
      }
      OpArg converted;
      std::string error;
      if (opInfo->arg == ArgKind::None ? !arg.Empty() : !detail::ConvertArg(arg, opInfo->arg, converted, error))
        faults.push_back(where + "argument \"" + arg.ToString() + "\" does not fit " + ArgKindName(opInfo->arg));
    }
  };
  const OpArg sliderValue(0.5f);
  ForEachObject([&](const Entity& e) {
    if (auto* b = e.GetComponent<Button>()) check(e, b->onClick, nullptr);
    if (auto* s = e.GetComponent<Slider>()) check(e, s->onValueChanged, &sliderValue);
    if (auto* h = e.GetComponent<HoldButton>()) {
      check(e, h->onDown, nullptr);
      check(e, h->onUp, nullptr);
    }
  });
  EXPECT_GT(checked, 60);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The scene carries each component the level session, the spawner, the player and the combat
// rules need. A class that is registered but missing here means the committed scene is stale
// (the generator leaves out classes that are not registered yet).
TEST_F(Env1SceneTest, SceneCarriesEveryLevelComponent) {
  ASSERT_TRUE(Play(0, 1));
  std::set<std::string> present;
  auto collect = [&](const Entity& e) {
    for (const auto& c : e.Components()) present.insert(c->Class().name);
  };
  ForEachObject(collect);
  for (const auto& t : engine->Scenes().ActiveScene()->Templates()) ForEach(*t, collect);
  for (const char* cls :
       {"StartGame", "LevelManagerScript", "EpisodeOneManagerScript", "MouseLock",
        "LevelPlacementManager", "LevelHandler", "MissionCompleteHandler", "MissionFailedHandler", "freeModeComplete",
        "RewardedVideoOffer", "MyEnemySpawner", "EnemyGenerator", "LevelEnemySpawningDetector", "PlayerManager",
        "PlayerHudWatcher", "PlayerDeath", "SwtichingWeaponsScript", "InGameWeaponSwitcherScreenHandler",
        "ToGetActiveWeaponStatus", "CrossHairHandler", "GunPickUp", "AssignWeaponHandlerScript", "HeadShotDisabler",
        "FloatingTextController", "FloatingText", "GamePlaySoundHandler", "GatlingReloadingEffect",
        "GreanadeLauncherReloadEffect", "MachineGunReloadingEffect", "SoldierHealth"}) {
    if (!Registry::Get().Find(cls)) {
      ADD_FAILURE() << cls << " is not registered";
      continue;
    }
    EXPECT_TRUE(present.count(cls)) << "Env_1 has no " << cls << ": run content/scenes/env1/generate_env1.py";
  }
}

// The end of a level as the player meets it: the panel of the level number opens, its button
// leads to the mission complete screen, which pays the level's reward; next level then loads
// the town again with the next layout.
TEST_F(Env1SceneTest, EndOfLevelPanelsLeadToThePayingResultScreenAndNextLevel) {
  struct Case {
    int level;
    const char* panel;   // opened by the level number
    const char* button;  // what the player presses on it ("" = the result screen itself)
    const char* key;     // a stored value the press sets or raises
    int value;
  };
  const Case cases[] = {
      {1, "Canvas/reward2Panel", "Canvas/reward2Panel/collect", "KitCounter", 2},
      {2, "Canvas/gunPanel", "Canvas/gunPanel/take", "4Famas_F1", 1},
      {3, "Canvas/rewardPanel", "Canvas/rewardPanel/collect", "GrenadeCounter", 2},
      {5, "Canvas/rateUsPanel", "Canvas/rateUsPanel/rate4", "StarPrefs", 1},
      {6, "Canvas/performancePanel", "Canvas/performancePanel/ok", "", 0},
      {9, "Canvas/MissionComplete", "", "", 0},
      {100, "Canvas/finalScreen", "Canvas/finalScreen/ok", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Fresh();
    ASSERT_TRUE(Play(0, c.level));
    EXPECT_TRUE(Find("LevelPlacementManager/Level" + std::to_string(c.level))->ActiveSelf());
    const int cash = engine->Store().GetInt("currentCash");
    Component* lpm = Part(Find("LevelPlacementManager"), "LevelPlacementManager");
    std::string error;
    // As when the last soldier is down: the panels are no longer held hidden.
    CodecContext ctx;
    lpm->Class().FindField("shouldFalse")->set(*lpm, Json(false), ctx);
    ASSERT_TRUE(engine->Objects().CallOp(*lpm, "ShowMissionCompleteScreen", {}, error)) << error;
    engine->RunFrame(kFrame);
    EXPECT_TRUE(Find(c.panel)->ActiveInHierarchy());
    if (*c.button) {
      EXPECT_FALSE(Find("Canvas/MissionComplete")->ActiveSelf());
      ASSERT_TRUE(Find(c.button)->GetComponent<Button>()->Press()) << c.button;
      engine->RunFrame(kFrame);
    }
    ASSERT_TRUE(Find("Canvas/MissionComplete")->ActiveInHierarchy());
    if (*c.key) {
      EXPECT_EQ(engine->Store().GetInt(c.key), c.value) << c.key;
    }
    const Json reward = FieldOf(Part(Find("Canvas/MissionComplete"), "MissionCompleteHandler"), "RewardedAmount");
    EXPECT_EQ(engine->Store().GetInt("currentCash"), cash + reward[c.level - 1].get<int>());
    EXPECT_EQ(Find("Canvas/MissionComplete/next")->ActiveSelf(), c.level != 100);
    if (c.level == 5) {
      for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Find("Canvas/rateUsPanel/rate" + std::to_string(i) + "/star")->ActiveSelf()) << "star " << i;
    }
    if (c.level == 6) {
      EXPECT_NE(Find("Canvas/performancePanel/text")->GetComponent<Text>()->text.find("15%"), std::string::npos);
    }
  }
  // Next level from level 1: the same scene again with layout 2.
  Fresh();
  ASSERT_TRUE(Play(0, 1));
  Component* lpm = Part(Find("LevelPlacementManager"), "LevelPlacementManager");
  std::string error;
  CodecContext ctx;
  lpm->Class().FindField("shouldFalse")->set(*lpm, Json(false), ctx);
  ASSERT_TRUE(engine->Objects().CallOp(*lpm, "ShowMissionCompleteScreen", {}, error)) << error;
  ASSERT_TRUE(Find("Canvas/reward2Panel/collect")->GetComponent<Button>()->Press());
  ASSERT_TRUE(Find("Canvas/MissionComplete/next")->GetComponent<Button>()->Press());
  Seconds(1.5);
  ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_1");
  EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->selectedLevelID, 2);
  EXPECT_TRUE(Find("LevelPlacementManager/Level2")->ActiveSelf());
  EXPECT_FALSE(Find("LevelPlacementManager/Level1")->ActiveSelf());
}

// A player killed in a campaign level is offered the health video first (time stands still);
// declining it lets time run, and the mission failed screen opens with the level's kills and,
// 2 s after the death, time frozen. Both of its exits work on that frozen game: "try again"
// loads the same level, home the main menu.
TEST_F(Env1SceneTest, DeathOffersHealthThenTheFailedScreenWhoseExitsWorkOnAFrozenGame) {
  for (const char* exit : {"Canvas/MissionFailed/restart", "Canvas/MissionFailed/home"}) {
    SCOPED_TRACE(exit);
    Fresh();
    ASSERT_TRUE(Play(0, 3));
    Component* damage = Part(Find("Player"), "PlayerDamageHandler");
    ASSERT_NE(damage, nullptr);
    std::string error;
    ASSERT_TRUE(engine->Objects().CallOp(*damage, "SetHealth", OpArg(0.0f), error)) << error;
    Seconds(0.2);
    ASSERT_TRUE(Find("Canvas/lowHealthOffer")->ActiveInHierarchy());
    EXPECT_EQ(engine->GetTime().timeScale, 0.0f);
    ASSERT_TRUE(Find("Canvas/lowHealthOffer/buttons/no")->GetComponent<Button>()->Press());
    EXPECT_FALSE(Find("Canvas/lowHealthOffer")->ActiveSelf());
    EXPECT_EQ(engine->GetTime().timeScale, 1.0f);
    Seconds(2.5);
    EXPECT_TRUE(Find("Canvas/MissionFailed")->ActiveInHierarchy());
    EXPECT_FALSE(Find("Canvas/crosshair")->ActiveSelf());
    EXPECT_EQ(Find("Canvas/MissionFailed/kills/value")->GetComponent<Text>()->text, "0");
    EXPECT_EQ(engine->GetTime().timeScale, 0.0f);
    ASSERT_TRUE(Find(exit)->GetComponent<Button>()->Press());
    Seconds(3.5);
    if (std::string(exit).ends_with("restart")) {
      ASSERT_EQ(engine->Scenes().ActiveScene()->Name(), "Env_1");
      EXPECT_EQ(UserStatsHolder::Instance.Last(*engine)->selectedLevelID, 3);
      EXPECT_TRUE(Find("LevelPlacementManager/Level3")->ActiveSelf());
      EXPECT_FALSE(Find("Canvas/MissionFailed")->ActiveSelf());
    } else {
      EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "MainMenu");
    }
  }
}

// Level 3's ambush: two soldiers come into the warehouse only when the player walks up to its
// east door; the trigger is used up.
TEST_F(Env1SceneTest, WarehouseAmbushWakesWhenThePlayerReachesTheDoor) {
  ASSERT_TRUE(Play(0, 3));
  auto soldiers = [&] {
    int n = 0;
    ForEachObject([&](const Entity& e) {
      if (e.ActiveInHierarchy() && Part(const_cast<Entity*>(&e), "SoldierHealth")) ++n;
    });
    return n;
  };
  const std::string ambush = "LevelPlacementManager/Level3/warehouseAmbush";
  ASSERT_NE(Find(ambush + "/zone"), nullptr);
  Seconds(1.0);
  const int before = soldiers();
  EXPECT_FALSE(Find(ambush + "/group")->ActiveInHierarchy()) << "woke before the player came";
  Find("Player")->GetComponent<CharacterMover>()->Teleport(Find(ambush + "/zone")->Position() - Vec3{0, 1, 0});
  Seconds(1.0);
  EXPECT_TRUE(Find(ambush + "/group")->ActiveInHierarchy());
  EXPECT_EQ(Find(ambush + "/zone"), nullptr);
  EXPECT_EQ(soldiers(), before + 2);
}

// The pause button freezes the game and opens the menu; resume runs time again and closes the
// menu after its 3 s wait, as a player sees it.
TEST_F(Env1SceneTest, PauseButtonFreezesAndResumeClosesTheMenu) {
  ASSERT_TRUE(Play(0, 1));
  Seconds(1.0);
  MyEnemySpawner& spawner = *MyEnemySpawner::instance.Last(*engine);
  ASSERT_FALSE(spawner.enemies.empty());
  auto gunsOn = [&] {
    int on = 0;
    for (const Ref<Entity>& s : spawner.enemies)
      if (s && s->GetComponent<SoldierGun>() && s->GetComponent<SoldierGun>()->Enabled()) ++on;
    return on;
  };
  const int guns = gunsOn();
  ASSERT_EQ(guns, static_cast<int>(spawner.enemies.size()));
  AudioSource* room = spawner.roomSound->GetComponent<AudioSource>();
  ASSERT_TRUE(Find("Canvas/HUD/btnPause")->GetComponent<Button>()->Press());
  EXPECT_TRUE(Find("Canvas/PauseMenu")->ActiveSelf());
  EXPECT_EQ(engine->GetTime().timeScale, 0.0f);
  EXPECT_EQ(gunsOn(), 0) << "the soldiers hold their fire while paused";
  EXPECT_FALSE(room->Enabled());
  ASSERT_TRUE(Find("Canvas/PauseMenu/resume")->GetComponent<Button>()->Press());
  EXPECT_EQ(engine->GetTime().timeScale, 1.0f);
  EXPECT_EQ(gunsOn(), guns);
  EXPECT_TRUE(room->Enabled());
  EXPECT_TRUE(Find("Canvas/PauseMenu")->ActiveSelf());
  Seconds(3.2);
  EXPECT_FALSE(Find("Canvas/PauseMenu")->ActiveSelf());
}

// A team deathmatch paused after a campaign level in the same run: the campaign spawner of the
// earlier level is gone, and the pause must not reach for it (the shipped game crashed here).
TEST_F(Env1SceneTest, PausingATeamMatchAfterACampaignLevelOfTheSameRunFreezesIt) {
  ASSERT_TRUE(Play(0, 1));
  Seconds(1.0);
  MyEnemySpawner* campaign = MyEnemySpawner::instance.Get(*engine);
  ASSERT_NE(campaign, nullptr);
  ASSERT_TRUE(Play(3, 1));
  EXPECT_NE(MyEnemySpawner::instance.Get(*engine), campaign) << "the earlier level's spawner is gone";
  ASSERT_TRUE(Find("Canvas/HUD/btnPause")->GetComponent<Button>()->Press());
  EXPECT_EQ(engine->GetTime().timeScale, 0.0f);
  ASSERT_TRUE(Find("Canvas/PauseMenu/resume")->GetComponent<Button>()->Press());
  EXPECT_EQ(engine->GetTime().timeScale, 1.0f);
}

// What the tables say of every level (bombs to hold and to plant) is what its layout holds:
// bomb sites and a detonation zone for planted bombs, a door for a held bomb without sites;
// and from level 6 on no two neighbouring levels ask the same of the player.
TEST_F(Env1SceneTest, TheTablesAndTheLayoutsAgreeOnEveryObjective) {
  ASSERT_TRUE(Play(0, 1));
  Component* lpm = Part(Find("LevelPlacementManager"), "LevelPlacementManager");
  const Json held = FieldOf(lpm, "bombInLevel"), bosses = FieldOf(lpm, "bossInLevel");
  const Json planted = FieldOf(Part(Find("Canvas/HUD/bombs"), "BombIconHolderScript"), "bombPlantationInLevel");
  ASSERT_EQ(held.size(), 100u);
  ASSERT_EQ(planted.size(), 100u);
  std::string before;
  for (int l = 1; l <= 100; ++l) {
    SCOPED_TRACE("level " + std::to_string(l));
    const Entity& layout = *Find("LevelPlacementManager")->Children()[static_cast<size_t>(l - 1)];
    std::map<std::string, int> count;
    ForEach(layout, [&](const Entity& e) {
      for (const auto& c : e.Components()) ++count[c->Class().name];
    });
    const int sites = count["BombAdjuster"];
    EXPECT_EQ(sites, planted[l - 1].get<int>());
    EXPECT_EQ(count["BombTriggerScript"], sites > 0 ? 1 : 0);
    EXPECT_LE(count["DoorOpeningScript"], 1);
    EXPECT_EQ(held[l - 1].get<int>(), sites > 0 ? sites : count["DoorOpeningScript"]);
    EXPECT_EQ(count["KeyCollectionScript"] > 0, layout.GetComponent<LevelHandler>()->keysUIHolder.get() != nullptr)
        << "a key level shows its keys display";
    const std::string feel = std::to_string(sites) + "/" + std::to_string(count["DoorOpeningScript"]) + "/" +
                             std::to_string(count["KeyCollectionScript"]) + "/" +
                             std::to_string(count["NavigationManager"]) + "/" + bosses[l - 1].dump();
    if (l >= 6) {
      EXPECT_NE(feel, before) << "level " << l << " asks what level " << l - 1 << " asked";
    }
    if (l >= 6) {
      EXPECT_GE(count["LootScript"], 1) << "a crate";
    }
    before = feel;
  }
}

// A player can walk from every start a level may use to each of its devices: sites, the
// detonation zone, waypoints, the key, crates and the door.
TEST_F(Env1SceneTest, EveryDeviceCanBeWalkedToFromEveryStartOfItsLevel) {
  ASSERT_TRUE(Play(0, 1));
  NavigationSystem* nav = engine->Find<NavigationSystem>();
  ASSERT_NE(nav, nullptr);
  std::vector<Vec3> starts;
  for (const auto& p : Find("PlayerPoints")->Children()) starts.push_back(p->Position());
  int paths = 0;
  for (int l = 1; l <= 100; ++l) {
    const Entity& layout = *Find("LevelPlacementManager")->Children()[static_cast<size_t>(l - 1)];
    std::vector<Vec3> from = {layout.GetComponent<LevelHandler>()->playerPos->Position()};
    for (size_t i = 0; i < (l <= 10 ? 5 : starts.size()); ++i) from.push_back(starts[i]);
    ForEach(layout, [&](const Entity& e) {
      for (const char* cls : {"BombAdjuster", "BombTriggerScript", "TargetPassDetector", "KeyCollectionScript",
                              "LootScript", "DoorOpeningScript"}) {
        if (!Part(const_cast<Entity*>(&e), cls)) continue;
        const Vec3 goal = e.Position() - Vec3{0, 1, 0};
        for (const Vec3& start : from) {
          std::vector<Vec3> corners;
          bool partial = true;
          ++paths;
          ASSERT_TRUE(nav->FindPath(start, goal, corners, &partial)) << e.Path();
          EXPECT_FALSE(partial) << e.Path() << " (" << cls << ") from " << start.x << ", " << start.z;
          if (!corners.empty()) {
            EXPECT_LT(Distance(corners.back(), goal), 1.0f) << e.Path();
          }
        }
      }
    });
  }
  EXPECT_GT(paths, 1000);
}

// Free mode and the team matches never show a campaign objective, whatever level number the
// selection still carries: no device in play, no bomb icon, no key count, no distance (the
// door that carries the distance read-out stays, shut, with the read-out switched off).
TEST_F(Env1SceneTest, FreeModeAndTeamMatchesShowNoCampaignObjective) {
  for (int mode : {1, 3, 4}) {
    for (int level : {8, 12}) {  // a waypoint chain to a bomb; a key and a door; crates in both
      SCOPED_TRACE("mode " + std::to_string(mode) + ", level " + std::to_string(level));
      Fresh();
      ASSERT_TRUE(Play(mode, level));
      Seconds(1);
      std::vector<std::string> shown;
      ForEachObject([&](const Entity& e) {
        if (!e.ActiveInHierarchy()) return;
        for (const char* cls : {"BombAdjuster", "BombTriggerScript", "TargetPassDetector", "NavigationManager",
                                "KeyCollectionScript", "LootScript", "DoorOpeningScript",
                                "DestinationDistanceCalculator"})
          if (Component* c = Part(const_cast<Entity*>(&e), cls); c && c->Enabled())
            shown.push_back(e.Path() + " (" + cls + ")");
      });
      EXPECT_TRUE(shown.empty()) << shown.front();
      for (const auto& icon : Find("Canvas/HUD/bombs")->Children())
        EXPECT_FALSE(icon->ActiveInHierarchy()) << icon->Path();
      // The layout's own controls and read-outs (the waypoint arrow, the distance to the door).
      if (Entity* hud = Find("LevelPlacementManager/Level" + std::to_string(level) + "/hud")) {
        for (const auto& control : hud->Children()) EXPECT_FALSE(control->ActiveInHierarchy()) << control->Path();
      }
    }
  }
}

}  // namespace
}  // namespace outpost::test
