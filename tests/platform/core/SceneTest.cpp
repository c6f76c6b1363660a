/*
 * Checks scene loading end to end: JSON scene and prefab files are written to a temporary folder,
 * loaded by a real Engine, and the resulting objects, references, load states and error texts are
 * compared with what the files say. The fixture writes two scenes and one prefab before each test,
 * and tests add or overwrite files before they load. An immediate load can be checked straight
 * after the call, while queued and asynchronous ones need frames to run first. The journal shared
 * by the recorders shows which components were really created, so tests clear it when only later
 * creations should count.
 */
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "tests/platform/core/CoreFixture.h"

namespace outpost::test {
namespace {

namespace fs = std::filesystem;

// A content folder of its own, so scene files can be written freely.
class SceneTest : public ::testing::Test {
 protected:
  // Registration happens once, before any test loads a scene that names TestRecorder or TestQuiet
  // as a component type.
  static void SetUpTestSuite() { RegisterTestClasses(); }
  // The journal is shared between tests, so it is emptied here. All files are written before the
  // engine is constructed, so it finds a complete content folder whenever it first looks.
  void SetUp() override {
    DebugLog().SetEchoToStderr(false);
    Journal().clear();
    // The process id and the test's name together give each test its own folder, even when several
    // test processes run at once.
    dir = fs::temp_directory_path() / ("outpost-scenes-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    // The position in this list is the build index: First is 0 and Second is 1, which is what
    // LoadScene(1) and LoadSceneAsync(1) rely on.
    Write("scenes/build.json", R"J({"scenes": ["First", "Second"]})J");
    // Three forms of reference appear here: a path from the scene's root ("Canvas/Button (1)"), a
    // path from the object itself ("./Head") and a template by name ("@Grenade"). The panel points
    // at a sibling listed after it, so references can only be resolved once the objects they name
    // exist.
    Write("scenes/First.json", R"J({"name": "First", "objects": [
      {"name": "Holder", "tag": "Keep", "components": [{"type": "TestRecorder", "label": "holder"}]},
      {"name": "Canvas", "children": [
        {"name": "mmPanel", "active": false, "components": [{"type": "TestRecorder", "label": "panel",
          "target": "Canvas/Button (1)", "peer": "Holder", "numbers": [1, 2, 3]}]},
        {"name": "Button (1)"}
      ]}
    ], "templates": [
      {"name": "Soldier", "tag": "Enemy", "components": [{"type": "TestRecorder", "label": "soldier", "target": "./Head", "peer": "@Grenade"}],
       "children": [{"name": "Head", "tag": "Head"}]},
      {"name": "Grenade", "components": [{"type": "TestRecorder", "label": "grenade"}]}
    ]})J");
    // The object's own keys go over the prefab's: the result is named Only and placed at (1, 2,
    // 3), but keeps the prefab's tag Crate and its value 7.
    Write("scenes/Second.json", R"J({"name": "Second", "objects": [{"name": "Only", "prefab": "Crate", "position": [1, 2, 3]}]})J");
    Write("prefabs/Crate.json", R"J({"name": "Crate", "tag": "Crate", "components": [{"type": "TestQuiet", "value": 7}]})J");
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    engine = std::make_unique<Engine>(cfg);
  }
  void TearDown() override {
    // The engine goes first, while its content folder still exists, and the log echo comes back
    // last so that teardown stays quiet.
    engine.reset();
    fs::remove_all(dir);
    DebugLog().SetEchoToStderr(true);
  }
  // Opening truncates an existing file and the temporary closes at the end of the statement, so a
  // load right after sees exactly this text. The folder must already exist, as a stream creates
  // none and a failed write is not reported here.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // A scene of one object whose recorder is labelled with the scene's name.
  void WriteMarkedScene(const std::string& name) {
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. For
    // "Beta" the recorder's label is "Beta" and its creation is journalled as "Beta.create".
    const std::string marker = R"J({"name": "Marker", "components": [{"type": "TestRecorder", "label": ")J" + name + R"J("}]})J";
    Write("scenes/" + name + ".json", R"J({"name": ")J" + name + R"J(", "objects": [)J" + marker + "]}");
  }
  // The labels of the recorders created since the journal was last cleared.
  static std::vector<std::string> Created() {
    std::vector<std::string> out;
    // The suffix ".create" is 7 characters long, so "Beta.create" yields "Beta". Entries for other
    // steps, such as "holder.enable", are passed over.
    for (const std::string& s : Journal())
      if (s.ends_with(".create")) out.push_back(s.substr(0, s.size() - 7));
    return out;
  }
  void Frames(int n) {
    // A fixed step of 1/60 s keeps the runs independent of how fast the machine is.
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60);
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneTest, SceneFileBuildsObjectsFieldsAndReferences) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First")) << engine->Scenes().LastLoadError();
  // The index comes from the build list, so Second has one although it has not been loaded.
  EXPECT_EQ(engine->Scenes().BuildIndexOf("Second"), 1);
  Scene* s = engine->Scenes().ActiveScene();
  Entity* panel = s->FindPath("Canvas/mmPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->ActiveInHierarchy());
  auto* r = panel->GetComponent<Recorder>();
  EXPECT_EQ(r->label, "panel");
  EXPECT_EQ(r->target.get(), s->FindPath("Canvas/Button (1)"));
  // The file names the object Holder, but the field refers to a Recorder, so the reference ends at
  // that object's component.
  EXPECT_EQ(r->peer.get(), s->FindPath("Holder")->GetComponent<Recorder>());
  EXPECT_EQ(r->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"holder.create", "holder.enable"}))
      << "the hidden panel is created only when first shown";
  EXPECT_EQ(engine->Objects().FindWithTag("Enemy"), nullptr) << "templates are never found";
}

TEST_F(SceneTest, SpawnMakesADeepCopyWithReferencesIntoTheCopy) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  Entity* tmpl = engine->Scenes().ActiveScene()->FindTemplate("Soldier");
  ASSERT_NE(tmpl, nullptr);
  Entity* a = engine->Objects().Spawn(*tmpl, {5, 0, 0}, Quat::Identity());
  Entity* b = engine->Objects().Spawn(*tmpl, {9, 0, 0}, Quat::Euler(0, 90, 0));
  ASSERT_NE(a, b);
  EXPECT_EQ(a->Position(), (Vec3{5, 0, 0}));
  EXPECT_EQ(a->GetComponent<Recorder>()->label, "soldier");
  EXPECT_EQ(a->GetComponent<Recorder>()->target.get(), a->FindChild("Head"));
  EXPECT_EQ(b->GetComponent<Recorder>()->target.get(), b->FindChild("Head"));
  // The two references of a copied Soldier are treated differently: the one to its own child is
  // turned to the copy's child, while the one to something outside the copied tree still points
  // where the template's did.
  Recorder* grenade = engine->Scenes().ActiveScene()->FindTemplate("Grenade")->GetComponent<Recorder>();
  EXPECT_EQ(a->GetComponent<Recorder>()->peer.get(), grenade) << "a reference to another template survives the copy";
  // Two copies give two hits. A count of three would mean the template itself was found.
  EXPECT_EQ(engine->Objects().FindAllWithTag("Enemy").size(), 2u);
  EXPECT_EQ(engine->Objects().FindAllWithTag("Head").size(), 2u);
  // Head has no position of its own, so it sits where its parent does. The tolerance allows for
  // rounding from the parent's 90 degree turn.
  EXPECT_NEAR(b->FindChild("Head")->Position().x, 9, 1e-5);
}

// Looks the world over as its scene goes: what it finds then, by tag and by class.
class TeardownWitness : public Component {
 public:
  void OnDestroy() override {
    World& world = GetEngine().Objects();
    // Passing true takes in inactive objects as well, so a hidden leftover of the scene would also
    // be counted.
    tagged = world.FindAllWithTag("Keep", true).size() + world.FindAllWithTag("Enemy", true).size();
    recorders = world.FindComponents<Recorder>(true).size();
    anyRecorder = world.FindComponent<Recorder>(true) != nullptr;
    seen = true;
  }
  // The starting values are the opposite of what the test expects, so a hook that never ran, or
  // stopped halfway, cannot pass.
  bool seen = false, anyRecorder = true;
  size_t tagged = 99, recorders = 99;
};

TEST_F(SceneTest, AGoingSceneIsNeitherFoundWhileItGoesNorAfter) {
  Registry::Get().Add<TeardownWitness>("TestTeardownWitness");
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  World& world = engine->Objects();
  // The object is findable before the switch, which gives the later zero its meaning.
  ASSERT_EQ(world.FindAllWithTag("Keep").size(), 1u);
  // Added last, so it goes after everything else of the scene.
  auto* witness = world.CreateEntity("Witness")->AddComponent<TeardownWitness>();
  // The shared pointer keeps the witness readable after its scene has destroyed it. Reading
  // through the raw pointer then would touch freed memory.
  auto keep = std::static_pointer_cast<TeardownWitness>(witness->shared_from_this());
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Second"));
  ASSERT_TRUE(keep->seen);
  EXPECT_EQ(keep->tagged, 0u) << "objects already destroyed are passed over";
  EXPECT_EQ(keep->recorders, 0u);
  EXPECT_FALSE(keep->anyRecorder);
  EXPECT_TRUE(world.FindAllWithTag("Keep", true).empty());
  EXPECT_TRUE(world.FindComponents<Recorder>(true).empty());
  ASSERT_NE(world.FindWithTag("Crate"), nullptr);
  EXPECT_EQ(world.FindComponents<Quiet>().size(), 1u);
  // Back to the first: its objects are found again, once each.
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  EXPECT_EQ(world.FindAllWithTag("Keep").size(), 1u);
  // The two are the holder's recorder and the hidden panel's. The recorders of the templates
  // Soldier and Grenade are not counted.
  EXPECT_EQ(world.FindComponents<Recorder>(true).size(), 2u);
  EXPECT_EQ(world.FindWithTag("Crate"), nullptr);
}

TEST_F(SceneTest, PrefabsAndSceneSwitchAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  Entity* holder = engine->Objects().FindWithTag("Keep");
  engine->Objects().DontDestroyOnLoad(holder);
  // A Ref turns false once its object is destroyed, so it can still be asked after the switch,
  // when a raw pointer would dangle.
  Ref<Entity> panelRef(engine->Scenes().ActiveScene()->FindPath("Canvas/mmPanel"));
  engine->Scenes().LoadScene(1);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "First") << "the switch waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Second");
  EXPECT_FALSE(panelRef);
  // Comparing addresses shows that the very same object survived, not a new one built in its
  // place.
  EXPECT_EQ(engine->Objects().FindWithTag("Keep"), holder) << "objects marked to survive stay";
  Entity* crate = engine->Objects().FindWithTag("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Name(), "Only");
  EXPECT_EQ(crate->Position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(crate->GetComponent<Quiet>()->value, 7);
}

// Scene and prefab files are parsed once per engine; a file edited between loads is read anew,
// and a prefab placed twice gives each object its own overrides: its own keys over the
// prefab's, its components and children after the prefab's.
TEST_F(SceneTest, ALoadAgainSeesEditedSceneAndPrefabFiles) {
  // This replaces the fixture's prefab with one that has a child, so that the order of prefab
  // children and added children can be seen on B.
  Write("prefabs/Crate.json", R"J({"name": "Crate", "tag": "Crate", "components": [{"type": "TestQuiet", "value": 7}],
    "children": [{"name": "Inner"}]})J");
  Write("scenes/Second.json", R"J({"name": "Second", "objects": [{"name": "A", "prefab": "Crate", "position": [1, 0, 0]},
    {"name": "B", "prefab": "Crate", "tag": "Box", "components": [{"type": "TestRecorder", "label": "b"}],
     "children": [{"name": "Lid"}]}]})J");
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Second"));
  Scene* scene = engine->Scenes().ActiveScene();
  ASSERT_NE(scene->FindPath("A"), nullptr);
  ASSERT_NE(scene->FindPath("B"), nullptr);
  EXPECT_EQ(scene->FindPath("A")->Position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(scene->FindPath("A")->Tag(), "Crate");
  EXPECT_EQ(scene->FindPath("A")->GetComponent<Recorder>(), nullptr) << "B's extra component stays B's";
  EXPECT_EQ(scene->FindPath("A")->Children().size(), 1u);
  EXPECT_EQ(scene->FindPath("B")->Tag(), "Box");
  EXPECT_NE(scene->FindPath("B")->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(scene->FindPath("B")->GetComponent<Quiet>()->value, 7);
  ASSERT_EQ(scene->FindPath("B")->Children().size(), 2u);
  EXPECT_EQ(scene->FindPath("B")->Children()[0]->Name(), "Inner");
  EXPECT_EQ(scene->FindPath("B")->Children()[1]->Name(), "Lid");

  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Second")) << "the same files again";
  EXPECT_EQ(engine->Scenes().ActiveScene()->FindPath("B")->GetComponent<Quiet>()->value, 7);

  // The value moves from 7 to 9 and the child is gone, so a result served from the earlier parse
  // would be noticed.
  Write("prefabs/Crate.json", R"J({"name": "Crate", "tag": "Crate", "components": [{"type": "TestQuiet", "value": 9}]})J");
  Write("scenes/Second.json", R"J({"name": "Second", "objects": [{"name": "C", "prefab": "Crate"}]})J");
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Second"));
  // The load replaced the scene, so the pointer taken before it must not be used any more.
  scene = engine->Scenes().ActiveScene();
  EXPECT_EQ(scene->FindPath("A"), nullptr);
  ASSERT_NE(scene->FindPath("C"), nullptr);
  EXPECT_EQ(scene->FindPath("C")->GetComponent<Quiet>()->value, 9);

  Write("prefabs/Crate.json", "{not json");
  EXPECT_FALSE(engine->Scenes().LoadSceneNow("Second")) << "a prefab broken since is refused, not served from before";

  // The parses handed over (a run about to end keeps them to its exit): a load after that
  // still reads the files as they are.
  Write("prefabs/Crate.json", R"J({"name": "Crate", "tag": "Crate", "components": [{"type": "TestQuiet", "value": 4}]})J");
  // The parses stay alive in parked until the test ends, yet the load below must give the 4 now in
  // the file, not the 9 loaded earlier.
  auto parked = engine->Scenes().TakeParsedFiles();
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("Second"));
  EXPECT_EQ(engine->Scenes().ActiveScene()->FindPath("C")->GetComponent<Quiet>()->value, 4);
}

// The window build lets each parse go once its scene is built: what the scene holds (objects,
// references, templates, prefab overrides) is its own, and a template spawned afterwards, or
// the scene loaded again, reads nothing of the freed parse (the sanitizer build sees it if so).
TEST_F(SceneTest, ScenesBuiltWithoutKeepingTheirParsedFilesAreWhole) {
  // This is set before the first load, so no scene or prefab of this test is built with its parse
  // kept.
  engine->Scenes().KeepParsedFiles(false);
  Write("scenes/Second.json", R"J({"name": "Second", "objects": [{"name": "A", "prefab": "Crate"},
    {"name": "B", "prefab": "Crate", "position": [0, 4, 0], "components": [{"type": "TestRecorder", "label": "b"}]}]})J");
  // The second round loads both scenes again after the parses of the first round have been let go.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("First")) << engine->Scenes().LastLoadError();
    Scene* scene = engine->Scenes().ActiveScene();
    ASSERT_EQ(scene->Templates().size(), 2u);
    // Templates keep the order of the file, so index 0 is Soldier, as the label check below
    // confirms.
    Entity* soldier = engine->Objects().Spawn(*scene->Templates()[0], {5, 0, 0}, Quat::Identity());
    ASSERT_NE(soldier, nullptr);
    auto* recorder = soldier->GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->label, "soldier");
    EXPECT_EQ(recorder->target.get(), soldier->FindChild("Head")) << "the copy's reference points into the copy";
    // Without this, the comparison above would also pass if the reference and the child were both
    // null.
    ASSERT_NE(recorder->target.get(), nullptr);
    // Running frames lets the built objects live on for a while after their parse was released.
    Frames(2);

    ASSERT_TRUE(engine->Scenes().LoadSceneNow("Second")) << engine->Scenes().LastLoadError();
    scene = engine->Scenes().ActiveScene();
    EXPECT_EQ(scene->FindPath("A")->GetComponent<Quiet>()->value, 7);
    EXPECT_EQ(scene->FindPath("A")->GetComponent<Recorder>(), nullptr) << "round " << round;
    EXPECT_EQ(scene->FindPath("B")->Position(), (Vec3{0, 4, 0}));
    ASSERT_NE(scene->FindPath("B")->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene->FindPath("B")->GetComponent<Recorder>()->label, "b");
    Frames(2);
  }
}

TEST_F(SceneTest, AsyncLoadReportsProgressUpToNineTenthsThenSwitches) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  auto load = engine->Scenes().LoadSceneAsync("Second");
  std::vector<float> seen;
  // The limit of 20 frames keeps a load that never finishes from hanging the run; the assertion
  // after the loop then fails instead.
  while (!load->done && seen.size() < 20) {
    Frames(1);
    seen.push_back(load->progress);
  }
  ASSERT_TRUE(load->done);
  EXPECT_FALSE(load->failed);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Second");
  // Three samples make the index size - 2 valid and leave at least one reading before the 0.9.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f) << "0.9 is reported before the switch";
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  // Progress may stand still between frames but must not go back.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

TEST_F(SceneTest, OnlyTheLastSceneRequestOfAFrameTakesEffect) {
  WriteMarkedScene("Beta");
  WriteMarkedScene("Gamma");
  // Beta and Gamma are asked for in both orders, so neither name order nor file order can pass for
  // request order. The last case asks for Gamma twice and still expects a single "Gamma" creation.
  const std::vector<std::vector<std::string>> cases = {
      {"Beta", "Gamma"}, {"Gamma", "Beta"}, {"Gamma", "Second", "Beta", "Gamma"}};
  for (const auto& requests : cases) {
    ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
    // Cleared after First is loaded, so the holder's creation does not count as the work of a
    // request.
    Journal().clear();
    for (const std::string& name : requests) engine->Scenes().LoadScene(name);
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "First") << "the switch waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), requests.back());
    EXPECT_EQ(Created(), std::vector<std::string>{requests.back()}) << "no earlier request built anything";
  }
}

TEST_F(SceneTest, OfAsyncLoadsStartedInOneFrameTheLastSwitchesAndTheOthersAreSuperseded) {
  WriteMarkedScene("Beta");
  WriteMarkedScene("Gamma");
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  Journal().clear();
  auto beta = engine->Scenes().LoadSceneAsync("Beta");
  // Index 1 is Second, so loads by index and by name compete here. Second has no recorder and
  // would not show in Created; its own handle tells what became of it.
  auto second = engine->Scenes().LoadSceneAsync(1);
  auto gamma = engine->Scenes().LoadSceneAsync("Gamma");
  // Only the last load is waited for, and the limit of 20 frames ends the loop if it never
  // finishes.
  for (int i = 0; i < 20 && !gamma->done; ++i) Frames(1);
  ASSERT_TRUE(gamma->done);
  EXPECT_FALSE(gamma->failed) << gamma->error;
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Gamma");
  EXPECT_EQ(Created(), std::vector<std::string>{"Gamma"});
  for (const auto& load : {beta, second}) {
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(load->failed);
    EXPECT_NE(load->error.find("superseded"), std::string::npos) << load->error;
  }
  // A superseded load that was still pending would switch the scene during these extra frames.
  Frames(5);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Gamma") << "no superseded load switches later";
}

TEST_F(SceneTest, BadSceneFilesAreRefusedWithFileObjectAndField) {
  struct Case {
    const char* text;
    const char* mustContain;
  };
  // Each text is wrong in one respect, and its fragment pins what the message must say, such as
  // the path 'A/B' for a nested object. The numbers sit just past or far past a limit: 2147483648
  // is one above the largest int, the low 32 bits of -9223372036854775808 are all zero and would
  // wrap to 0, and 1e39 exceeds the largest float, about 3.4e38. In the Nowhere case both objects
  // lack their prefab and the fragment names B, so an error that stopped at A would fail.
  const Case cases[] = {
      {R"J({"name": "Bad", "objects": [)J", "not valid JSON"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})J",
       "object 'A': unknown component \"NoSuchThing\""},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "nope": 1}]}]})J",
       "object 'A': TestRecorder: unknown field \"nope\""},
      {R"J({"name": "Bad", "objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestRecorder", "speed": "fast"}]}]}]})J",
       "object 'A/B': TestRecorder.speed: expected a float, got string \"fast\""},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "target": "Missing/Thing"}]}]})J",
       "object 'A': TestRecorder.target: no object at \"Missing/Thing\""},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "numbers": [1, "x"]}]}]})J",
       "TestRecorder.numbers: [1]: expected an int"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "position": [1, 2]}]})J", "object 'A': position: expected [x, y, z]"},
      // Numbers that do not fit the field's type: never a wrapped or undefined conversion.
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "numbers": [1e30]}]}]})J",
       "object 'A': TestRecorder.numbers: [0]: value 1e+30 is outside the int range -2147483648..2147483647"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "numbers": [2147483648]}]}]})J",
       "TestRecorder.numbers: [0]: value 2147483648 is outside the int range"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "numbers": [-9223372036854775808]}]}]})J",
       "TestRecorder.numbers: [0]: value -9223372036854775808 is outside the int range"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "numbers": [2.5]}]}]})J",
       "TestRecorder.numbers: [0]: expected an int, got 2.5"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "speed": 1e300}]}]})J",
       "object 'A': TestRecorder.speed: value 1e+300 is outside the float range"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "position": [0, 1e39, 0]}]})J",
       "object 'A': position: expected [x, y, z], got a list with value 1e+39 is outside the float range"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "TestRecorder", "target": {"$id": "x"}}]}]})J",
       "object 'A': TestRecorder.target: \"$id\" must be an object id"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "colour": 1}]})J", "unknown key \"colour\""},
      {R"J({"name": "Bad", "objects": [{"name": "A", "prefab": "../../etc/passwd"}]})J", "\"prefab\" must name a file"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "prefab": "Crate", "components": 3}]})J", "\"components\" must be a list"},
      {R"J({"name": "Bad", "objects": [{"name": "A", "prefab": "Crate", "colour": 1}]})J", "unknown key \"colour\""},
      {R"J({"name": "Bad", "objects": [{"name": "A", "prefab": "Nowhere"}, {"name": "B", "prefab": "Nowhere"}]})J",
       "object 'B': no prefab content/prefabs/Nowhere.json"},
      {R"J({"name": "Bad", "lights": []})J", "unknown section \"lights\""},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same file, so each load has to read it anew.
    Write("scenes/Bad.json", c.text);
    EXPECT_FALSE(engine->Scenes().LoadSceneNow("Bad")) << c.text;
    // The message gives the path from "content/", although the real folder is a temporary one with
    // another name.
    EXPECT_NE(engine->Scenes().LastLoadError().find("content/scenes/Bad.json"), std::string::npos) << engine->Scenes().LastLoadError();
    EXPECT_NE(engine->Scenes().LastLoadError().find(c.mustContain), std::string::npos)
        << "expected \"" << c.mustContain << "\" in: " << engine->Scenes().LastLoadError();
  }
  // Taken as a path, this would lead back to the existing First.json, so the refusal is due to the
  // name and not to a missing file.
  EXPECT_FALSE(engine->Scenes().LoadSceneNow("../scenes/First")) << "scene names are not paths";
  EXPECT_FALSE(engine->Scenes().LoadSceneNow("Nowhere"));
  // This test never loads a good scene, so a null active scene shows that none of the refused ones
  // was installed.
  EXPECT_EQ(engine->Scenes().ActiveScene(), nullptr) << "a refused scene leaves nothing behind";
  EXPECT_TRUE(Journal().empty()) << "no creation step ran for a refused scene";
}

// A check sees the scene as its file built it, before any object is created; its answer
// refuses the scene the way a load error does, at once or at the end of an asynchronous load,
// and the check goes with its owner.
TEST_F(SceneTest, ACheckRefusesASceneWithItsReasonUntilItsOwnerIsGone) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  Entity* holder = engine->Objects().FindWithTag("Keep");
  // The check belongs to the holder's recorder. Without this mark the holder would go with First
  // when Beta is loaded, and the check with it, before the last part of the test.
  engine->Objects().DontDestroyOnLoad(holder);
  std::vector<std::string> seen;
  // An empty answer lets the scene through, and any other text becomes the load error. The lambda
  // refers to seen, which must therefore outlive the loads that run the check.
  engine->Scenes().AddCheck(*holder->GetComponent<Recorder>(), [&](const Scene& scene) -> std::string {
    // The entry reads name, number of root objects, recorders created since the journal was
    // cleared: "Second:1:0" for one root and nothing created.
    seen.push_back(scene.Name() + ":" + std::to_string(scene.Roots().size()) + ":" +
                   std::to_string(Created().size()));
    // A scene without an object called Only, such as Beta, gives null here and is let through.
    const Entity* only = scene.FindPath("Only");
    return only && only->GetComponent<Quiet>()->value == 7 ? "a crate of 7 is not allowed here" : "";
  });
  // First's own creations are dropped here, otherwise the last number in the entry would not be 0.
  Journal().clear();

  EXPECT_FALSE(engine->Scenes().LoadSceneNow("Second"));
  EXPECT_EQ(engine->Scenes().LastLoadError(), "a crate of 7 is not allowed here");
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "First");
  // A single entry also shows that the check ran once for this load.
  EXPECT_EQ(seen, std::vector<std::string>{"Second:1:0"}) << "the configured fields, nothing created yet";

  auto load = engine->Scenes().LoadSceneAsync("Second");
  // The frames let the load reach its end, where the check refuses it; the reason then stands on
  // the handle.
  Frames(10);
  EXPECT_TRUE(load->done);
  EXPECT_TRUE(load->failed);
  EXPECT_EQ(load->error, "a crate of 7 is not allowed here");
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "First");
  EXPECT_TRUE(Created().empty());

  WriteMarkedScene("Beta");
  EXPECT_TRUE(engine->Scenes().LoadSceneNow("Beta")) << "a scene the check lets through";
  // A load that succeeds clears the reason left by the refused one.
  EXPECT_TRUE(engine->Scenes().LastLoadError().empty());

  engine->Objects().Destroy(holder);
  // The frame lets the destruction take effect before the next load, which the check would
  // otherwise refuse again.
  Frames(1);
  EXPECT_TRUE(engine->Scenes().LoadSceneNow("Second")) << "the check went with its owner";
}

TEST_F(SceneTest, FailedAsyncLoadIsReportedAndTheCurrentSceneStays) {
  ASSERT_TRUE(engine->Scenes().LoadSceneNow("First"));
  // A missing scene still returns a handle; the failure is read from it after frames have run, and
  // First stays active.
  auto load = engine->Scenes().LoadSceneAsync("Nowhere");
  Frames(10);
  EXPECT_TRUE(load->done);
  EXPECT_TRUE(load->failed);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "First");
}

}  // namespace
}  // namespace outpost::test
