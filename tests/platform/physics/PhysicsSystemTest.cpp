// The physics and navigation modules driven through the engine: components on objects,
// frames stepped by hand, and the sandbox scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GameClasses.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsModules.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace outpost::test {
namespace {

using Strings = std::vector<std::string>;

// One log for all probes, in the order the calls arrive. It is static and outlives a test, so the
// fixture's constructor empties it.
Strings& Heard() {
  static Strings s;
  return s;
}

// Writes down every trigger call it gets: "zone.enter(walker)".
class TriggerProbe : public Component {
 public:
  std::string label;
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    // Names the other collider's object; "?" stands for a collider that belongs to none.
    Heard().push_back(label + "." + what + "(" + (other.GetEntity() ? other.GetEntity()->Name() : "?") + ")");
  }
};

// At its first stay, switches the victim's collider off (its exits are delivered at once,
// inside this delivery) and adds a probe to its own object (not called in this step).
class SwitchOffOnStay : public Component {
 public:
  Collider* victim = nullptr;
  void OnTriggerStay(Collider&) override {
    // Does nothing without a victim, or once the victim is off, so the switch happens a single
    // time and one late probe is added.
    if (!victim || !victim->Enabled()) return;
    // The exit calls run before SetEnabled returns, so they are in the log ahead of anything that
    // follows here.
    victim->SetEnabled(false);
    GetEntity()->AddComponent<TriggerProbe>()->label = "late";
  }
};

// Returns a path that does not exist yet: leftovers are removed, but the folder is not created.
// The process id keeps test runs side by side apart. The caller has to remove it at the end.
std::string TempFolder(const char* name) {
  auto p = std::filesystem::temp_directory_path() / (std::string("outpost-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  return p.string();
}

class PhysicsSystemTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGameClasses();
    // A function's static is initialised once in the process, so the two probe classes are
    // registered a single time even if the suite is set up again.
    static bool once = [] {
      Registry::Get().Add<TriggerProbe>("TestTriggerProbe");
      Registry::Get().Add<SwitchOffOnStay>("TestSwitchOffOnStay");
      return true;
    }();
    (void)once;
  }
  PhysicsSystemTest() {
    // The modules must be installed before Find can return them. The pointers are borrowed from
    // the engine.
    InstallPhysicsModules(engine);
    physics = engine.Find<PhysicsSystem>();
    nav = engine.Find<NavigationSystem>();
    Heard().clear();
  }

  Entity* Object(const std::string& name, Vec3 at) {
    Entity* e = engine.Objects().CreateEntity(name);
    e->SetPosition(at);
    return e;
  }
  // A trigger box, or a kinematic ball that walks through it.
  Entity* Zone(const std::string& name, Vec3 at) {
    Entity* e = Object(name, at);
    e->AddComponent<BoxCollider>()->size = {2, 2, 2};
    // No Rigidbody is added: a zone reports overlaps with bodies without being one itself.
    e->GetComponent<BoxCollider>()->isTrigger = true;
    e->AddComponent<TriggerProbe>()->label = name;
    return e;
  }
  Entity* Walker(const std::string& name, Vec3 at) {
    Entity* e = Object(name, at);
    // Inactive while it is put together, so that collider, body and probe come on at once with
    // their values already set.
    e->SetActive(false);
    e->AddComponent<SphereCollider>()->radius = 0.3f;
    e->AddComponent<Rigidbody>()->isKinematic = true;
    e->AddComponent<TriggerProbe>()->label = name;
    e->SetActive(true);
    return e;
  }
  void Step(int n = 1) {
    // By default a frame of 0.02 s holds one physics step, so n frames are n chances for a stay
    // call.
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
  }
  static Strings Take() {
    Strings s;
    // Swapping leaves the log empty, so each check sees just what was heard since the last Take.
    s.swap(Heard());
    return s;
  }

  Engine engine;
  PhysicsSystem* physics = nullptr;
  NavigationSystem* nav = nullptr;
};

TEST_F(PhysicsSystemTest, TriggerCallsReachBothObjectsOncePerTransition) {
  Entity* zone = Zone("zone", {0, 1, 0});
  Entity* a = Walker("a", {5, 1, 0});
  Step();
  EXPECT_EQ(Take(), Strings{});

  a->SetPosition({0.5f, 1, 0});
  Step();
  // The step that enters brings no stay; stays start with the next one.
  EXPECT_EQ(Take(), (Strings{"zone.enter(a)", "a.enter(zone)"}));
  Step(3);
  EXPECT_EQ(Take(), (Strings{"zone.stay(a)", "a.stay(zone)", "zone.stay(a)", "a.stay(zone)", "zone.stay(a)",
                             "a.stay(zone)"}))
      << "stay at every physics step";

  Walker("b", {-0.5f, 1, 0});
  Step();
  // Enters come before stays within a step, although a has been inside for longer.
  EXPECT_EQ(Take(), (Strings{"zone.enter(b)", "b.enter(zone)", "zone.stay(a)", "a.stay(zone)"}));

  // Nothing is stepped before the check: switching the object off has to deliver the exit on its
  // own.
  a->SetActive(false);
  EXPECT_EQ(Take(), Strings{"zone.exit(a)"}) << "at once; the deactivated object hears nothing";
  Step();
  EXPECT_EQ(Take(), (Strings{"zone.stay(b)", "b.stay(zone)"}));
  a->SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Strings{"zone.enter(a)", "a.enter(zone)", "zone.stay(b)", "b.stay(zone)"}));

  engine.Objects().Destroy(engine.Objects().FindById(a->Id()) ? a : nullptr);
  Step();
  // Destruction waits for the end of the frame, so stay calls may still be heard first. That is
  // why the check looks at the last entry and at the number of exits, not at the whole list.
  Strings heard = Take();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), "zone.exit(a)") << "destroyed at the end of the frame";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "zone.exit(a)"), 1);

  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Strings{"zone.exit(b)", "b.exit(zone)"})) << "a zone switched off lets go";
  Step(2);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(PhysicsSystemTest, AHandlerThatEndsAnotherOverlapGetsItsExitsAtOnceAndTheStepGoesOn) {
  Entity* zone = Zone("zone", {0, 1, 0});
  Walker("a", {0.5f, 1, 0});
  Entity* b = Walker("b", {-0.5f, 1, 0});
  Step();
  Take();
  // Added after the zone's probe, so for one stay the probe writes its line first and the
  // switch-off follows.
  zone->AddComponent<SwitchOffOnStay>()->victim = b->GetComponent<SphereCollider>();
  Step();
  EXPECT_EQ(Take(), (Strings{"zone.stay(a)", "zone.exit(b)", "b.exit(zone)", "a.stay(zone)"}))
      << "b's exits come inside zone's stay; its own stay, already ended, is not delivered";
  Step();
  // b's overlap is gone, and the late probe, added last, is called after the zone's first one.
  EXPECT_EQ(Take(), (Strings{"zone.stay(a)", "late.stay(a)", "a.stay(zone)"})) << "the added probe hears the next step";
}

TEST_F(PhysicsSystemTest, StaysFollowThePhysicsStepTheGameSets) {
  Zone("zone", {0, 1, 0});
  Walker("a", {0.5f, 1, 0});
  Step();
  Take();
  // Half the usual step, so a 0.02 s frame holds two of them and each brings its own stay calls.
  engine.GetTime().fixedDeltaTime = 0.01f;  // what a slow-motion effect does
  Step();
  EXPECT_EQ(Take(), (Strings{"zone.stay(a)", "a.stay(zone)", "zone.stay(a)", "a.stay(zone)"}))
      << "two physics steps in a 0.02 s frame";
}

TEST_F(PhysicsSystemTest, AnExplosionPushesTheBodiesAroundIt) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Sandbox"));
  std::vector<Entity*> barrels;
  // Distances from the bomb along x, one barrel for each. The first three are within the 5 m blast
  // and the last one, with a radius of 0.4 m, is well outside.
  for (float d : {1.0f, 2.5f, 4.0f, 7.0f}) {
    Entity* e = Object("barrel", {-4 + d, 0.5f, 12});
    e->SetActive(false);
    e->AddComponent<SphereCollider>()->radius = 0.4f;
    e->AddComponent<Rigidbody>()->mass = 5;
    e->SetActive(true);
    barrels.push_back(e);
  }
  Step(30);  // settled on the floor
  Vec3 bomb{-4, 0.5f, 12};
  std::vector<Collider*> caught = physics->OverlapSphere(bomb, 5);
  ASSERT_EQ(caught.size(), 3u) << "the fourth stands 7 m away";
  // An impulse changes the speed at once, so the speeds can be read below without another step.
  for (Collider* c : caught) c->AttachedRigidbody()->AddExplosionForce(50, bomb, 5, 1, ForceMode::Impulse);
  std::vector<float> speed;
  for (Entity* e : barrels) speed.push_back(Length(e->GetComponent<Rigidbody>()->Velocity()));
  // The push must weaken with distance: the nearest barrel ends up fastest.
  EXPECT_GT(speed[0], speed[1]);
  EXPECT_GT(speed[1], speed[2]);
  EXPECT_GT(speed[2], 0);
  EXPECT_LT(speed[3], 0.01f) << "untouched";
  EXPECT_GT(barrels[0]->GetComponent<Rigidbody>()->Velocity().y, 0) << "lifted by the upward modifier";
}

TEST_F(PhysicsSystemTest, TeleportingOutExitsAndStaticCollidersDoNotTrigger) {
  Zone("zone", {0, 1, 0});
  Entity* crate = Object("crate", {0, 1, 0.5f});
  // The crate lies inside the zone from the start, so if colliders without a body counted, its
  // calls would show in the first step.
  crate->AddComponent<BoxCollider>();
  Entity* a = Walker("a", {0.5f, 1, 0});
  Step();
  EXPECT_EQ(Take(), (Strings{"zone.enter(a)", "a.enter(zone)"})) << "the crate has no body: it never triggers";
  a->SetPosition({30, 1, 0});
  // Marks the 29.5 m jump as a teleport. The zone must still let go of the walker, with one exit
  // on each side.
  a->MarkTeleported();
  Step();
  EXPECT_EQ(Take(), (Strings{"zone.exit(a)", "a.exit(zone)"}));
}

TEST_F(PhysicsSystemTest, TheSandboxLoadsWithItsGeometry) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Sandbox")) << engine.Scenes().LastLoadError();
  const LevelGeometry* level = physics->Geometry();
  ASSERT_NE(level, nullptr);
  EXPECT_GT(level->objects.size(), 10u);
  // Loading the scene has to fill both modules: the collision geometry and the navigation mesh.
  ASSERT_NE(nav->Mesh(), nullptr);

  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({-5, 10, -5}, {0, -1, 0}, kUnlimitedDistance, hit));
  ASSERT_NE(hit.geometry, nullptr);
  EXPECT_EQ(hit.geometry->name, "Floor");
  EXPECT_EQ(hit.surface, "Concrete");
  // A hit on level geometry has geometry and a surface name but no object; a hit on an object has
  // its entity and body instead.
  EXPECT_EQ(hit.entity, nullptr);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  ASSERT_TRUE(physics->Raycast({-12, 10, 10}, {0, -1, 0}, kUnlimitedDistance, hit));
  EXPECT_EQ(hit.geometry->name, "Ramp");
  // The ramp runs from z = 6 to 14 and rises 2 m, so at z = 10 its surface is 1 m up.
  EXPECT_NEAR(hit.point.y, 1, 0.02f) << "halfway up the ramp";

  // The crate drops onto the floor and settles; its object follows the body.
  Entity* crate = engine.Scenes().ActiveScene()->FindPath("Crate");
  ASSERT_NE(crate, nullptr);
  // Three seconds for the crate to drop and come to rest.
  Step(150);
  EXPECT_NEAR(crate->Position().y, 0.5f, 0.03f);
  ASSERT_TRUE(physics->Raycast({6, 10, 6}, {0, -1, 0}, kUnlimitedDistance, hit));
  EXPECT_EQ(hit.entity, crate);
  EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
  QueryOptions past;
  // The same ray with the crate ignored must go on to the floor beneath it, not come back empty.
  past.ignore = crate;
  ASSERT_TRUE(physics->Raycast({6, 10, 6}, {0, -1, 0}, kUnlimitedDistance, hit, past));
  EXPECT_EQ(hit.geometry->name, "Floor");

  // The trigger zone is hit only when asked for.
  ASSERT_TRUE(physics->Raycast({-8, 10, -8}, {0, -1, 0}, kUnlimitedDistance, hit));
  // Queries pass through triggers by default, so this ray reaches the floor under the zone.
  EXPECT_EQ(hit.geometry->name, "Floor");
  QueryOptions triggers;
  triggers.hitTriggers = true;
  ASSERT_TRUE(physics->Raycast({-8, 10, -8}, {0, -1, 0}, kUnlimitedDistance, hit, triggers));
  EXPECT_EQ(hit.entity->Name(), "TestZone");
}

TEST_F(PhysicsSystemTest, ARigidBodySwitchesBetweenKinematicAndDynamic) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Sandbox"));
  Entity* gun = Object("gun", {-4, 2, -12});
  gun->SetActive(false);
  gun->AddComponent<BoxCollider>()->size = {0.6f, 0.2f, 0.2f};
  auto* body = gun->AddComponent<Rigidbody>();
  body->isKinematic = true;
  gun->SetActive(true);
  // A free body would drop about 0.8 m in these 0.4 s, so an unchanged height shows that gravity
  // leaves a kinematic one alone.
  Step(20);
  EXPECT_FLOAT_EQ(gun->Position().y, 2) << "held";
  gun->SetPosition({-4, 1.5f, -12});  // carried by code
  Step();
  EXPECT_FLOAT_EQ(gun->Position().y, 1.5f);
  // The object is active by now, so the change goes through the method and not the field that was
  // set before activation.
  body->SetKinematic(false);  // dropped
  Step(100);
  // The box is 0.2 m high, so at rest its centre is 0.1 m above the floor.
  EXPECT_NEAR(gun->Position().y, 0.1f, 0.03f) << "fell to the floor";
  body->SetKinematic(true);
  float y = gun->Position().y;
  Step(10);
  EXPECT_FLOAT_EQ(gun->Position().y, y);

  std::vector<Collider*> near = physics->OverlapSphere({-4, 0.1f, -12}, 0.5f);
  ASSERT_EQ(near.size(), 1u) << "level geometry is not listed";
  EXPECT_EQ(near[0]->GetEntity(), gun);
}

TEST_F(PhysicsSystemTest, TheNavigationMeshIsCachedOnDisk) {
  std::string dir = TempFolder("sandbox-navcache");
  // Must come before the load, because loading the scene is what builds or reads the mesh.
  nav->SetCacheDir(dir);
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Sandbox"));
  EXPECT_FALSE(nav->MeshFromCache());
  double built = nav->MeshMilliseconds();
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Sandbox"));
  EXPECT_TRUE(nav->MeshFromCache()) << "the second load reads the mesh";
  // A measured time, not a fixed limit: reading the file has to beat building the mesh on the same
  // machine.
  EXPECT_LT(nav->MeshMilliseconds(), built);
  std::filesystem::remove_all(dir);
}

TEST_F(PhysicsSystemTest, AnAgentWalksAroundTheMiddleWallAndStopsShort) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Sandbox"));
  Entity* e = Object("walker", {-5, 0, -2});
  auto* agent = e->AddComponent<NavMeshAgent>();
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->SetDestination({5, 0, -2}));
  // Round the wall's nearer end at z = -6, each leg is sqrt(25 + 16) = 6.40 m, 12.81 m together.
  // The distance the mesh keeps from the wall takes the path above 13 m.
  EXPECT_GT(agent->RemainingDistance(), 13.0f) << "around the end of the 12 m wall (10 m straight), known at once";
  // The console and the inspector read the same through the registry; it cannot be written.
  const FieldInfo* field = agent->Class().FindField("remainingDistance");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->get(*agent).get<float>(), agent->RemainingDistance());
  CodecContext ctx;
  field->set(*agent, Json(1.0f), ctx);
  // Writing the field must record one error and leave the value as it was.
  EXPECT_EQ(ctx.errors.size(), 1u);
  EXPECT_GT(agent->RemainingDistance(), 13.0f);
  bool crossed = false;
  // Stops after 1000 frames, 20 s, so an agent that gets stuck fails the test and does not hang
  // it.
  for (int i = 0; i < 1000 && !agent->HasArrived(); ++i) {
    Step();
    Vec3 p = e->Position();
    if (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6) crossed = true;
  }
  ASSERT_TRUE(agent->HasArrived());
  EXPECT_FALSE(crossed);
  EXPECT_LE(Distance(e->Position(), {5, 0, -2}), 0.5f + 0.15f);
  EXPECT_LE(agent->RemainingDistance(), 0.5f);
  // The last leg runs from about (0, -6) to (5, -2), a direction of (0.78, 0.62). Its dot product
  // with the diagonal is about 0.99, so 0.8 leaves room for turning.
  EXPECT_GT(Dot(e->Forward(), Normalized(Vec3{1, 0, 1})), 0.8f) << "faces along its last leg, from the wall's end";

  // A disabled agent stays put; enabled, it walks again.
  agent->SetEnabled(false);
  // Moved by hand while disabled; once enabled, the agent has to start from this new place.
  e->SetPosition({-5, 0, -2});
  agent->SetEnabled(true);
  ASSERT_TRUE(agent->SetDestination({-5, 0, 2}));
  Step(100);
  EXPECT_TRUE(agent->HasArrived());
  EXPECT_LT(Distance(e->Position(), {-5, 0, 2}), 0.5f + 0.15f);
}

TEST_F(PhysicsSystemTest, TheCharacterMoverClimbsTheRampAndCrouchesUnderTheCanopy) {
  ASSERT_TRUE(engine.Scenes().LoadSceneNow("Sandbox"));
  Entity* e = Object("player", {-12, 0, 3});
  e->SetActive(false);
  auto* mover = e->AddComponent<CharacterMover>();
  mover->height = 1.8f;
  mover->radius = 0.4f;
  // Half the height up, so the object's position is at the capsule's feet.
  mover->center = {0, 0.9f, 0};
  e->SetActive(true);
  Step(10);
  EXPECT_TRUE(mover->isGrounded);
  EXPECT_NEAR(e->Position().y, 0, 0.03f);
  // The velocity stays in force over the following frames until it is set again.
  mover->SetWalkVelocity({0, 0, 3});
  Step(200);  // 4 s: up the ramp (z 6..14) onto its platform
  EXPECT_GT(e->Position().z, 14.5f);
  EXPECT_NEAR(e->Position().y, 2, 0.05f);
  EXPECT_TRUE(mover->isGrounded);

  mover->Teleport({12, 0, -19});
  // Unblocked, 2 s at 3 m/s would bring it to z = -13. The canopy begins at z = -16, so a capsule
  // of radius 0.4 m has to stop near -16.4.
  mover->SetWalkVelocity({0, 0, 3});
  Step(100);
  EXPECT_LT(e->Position().z, -16 - 0.39f) << "the canopy (1.5 m up) stops a standing capsule";
  ASSERT_TRUE(mover->SetHeight(1.0f));
  // Crouched, it goes on by itself with the velocity set before: 3 m in 1 s, from about -16.4 to
  // -13.4, which is still under the canopy.
  Step(50);
  EXPECT_GT(e->Position().z, -15.0f);
  EXPECT_LT(e->Position().z, -13.0f);
  EXPECT_FALSE(mover->SetHeight(1.8f)) << "no room to stand under the canopy";
  // Another 3 m bring it to about -10.4, where there is room to stand.
  Step(50);
  EXPECT_GT(e->Position().z, -11.5f) << "out from under it";
  EXPECT_TRUE(mover->SetHeight(1.8f));
}

TEST(PhysicsSceneTest, BadGeometryRefusesTheSceneNamingFileAndObject) {
  // This test does not use the fixture, so it has to register the classes itself.
  RegisterGameClasses();
  std::string dir = TempFolder("badgeometry");
  std::filesystem::create_directories(dir + "/scenes");
  // The temporary streams close at the end of their statements, so both files are complete before
  // the engine reads them.
  std::ofstream(dir + "/scenes/build.json") << R"({"scenes": ["Broken"]})";
  // The fault is the wall's height of 0 in "size"; the error has to name that field as well as the
  // box.
  std::ofstream(dir + "/scenes/Broken.json") << R"({"name": "Broken", "objects": [],
      "geometry": {"boxes": [{"name": "Wall_N", "position": [0, 1, 0], "size": [4, 0, 1], "surface": "Concrete",
                              "color": [1, 1, 1]}]}})";
  EngineConfig config;
  config.contentDir = dir;
  Engine engine(config);
  InstallPhysicsModules(engine);
  // The failure is expected, so its message is kept off the console; the echo is switched back on
  // right after, as the log is shared with other tests.
  DebugLog().SetEchoToStderr(false);
  EXPECT_FALSE(engine.Scenes().LoadSceneNow("Broken"));
  DebugLog().SetEchoToStderr(true);
  const std::string& error = engine.Scenes().LastLoadError();
  // The message names the file by its place under content, not by the temporary folder it was read
  // from.
  EXPECT_NE(error.find("content/scenes/Broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("'Wall_N'"), std::string::npos) << error;
  EXPECT_NE(error.find("size"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outpost::test
