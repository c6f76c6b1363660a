// One component class behind several names of scene data, each name with its own fields and
// operations (Registry::AddNamed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace outpost::test {

namespace {

// Reflect leaves rings out, so a scene file has no name for it and only Ring changes it.
class Bell : public Component {
 public:
  std::string tone;
  int rings = 0;
  void Ring() { ++rings; }
  static void Reflect(ClassBuilder<Bell>& c) {
    c.Field("tone", &Bell::tone);
    c.Op("Ring", &Bell::Ring);
  }
};

void RegisterBells() {
  Registry& r = Registry::Get();
  if (!r.Find("TestBell")) r.Add<Bell>("TestBell");
  // The second pass meets a name already registered. The test expects one field and one operation
  // on TestChime, so a repeat that appended would show up as two of each.
  for (int twice = 0; twice < 2; ++twice)
    r.AddNamed<Bell>("TestChime", [](ClassBuilder<Bell>& c) {
      c.Field("note", &Bell::tone);
      c.Op("Strike", &Bell::Ring);
    });
}

}  // namespace

TEST(Registry, OneClassUnderANameOfItsOwnKeepsThatNamesFieldsAndOperations) {
  RegisterBells();
  const ClassInfo* bell = Registry::Get().Find("TestBell");
  const ClassInfo* chime = Registry::Get().Find("TestChime");
  ASSERT_TRUE(bell && chime);
  EXPECT_EQ(&ClassOf<Bell>(), bell) << "the Add<T> class stays the type's own";
  EXPECT_EQ(chime->fields.size(), 1u) << "registered again, kept as it was";
  EXPECT_EQ(chime->ops.size(), 1u);
  // The count is copied before the second Add because bell points at the live registry entry,
  // which would change along with any doubling.
  const size_t bellFields = bell->fields.size();
  Registry::Get().Add<Bell>("TestBell");
  EXPECT_EQ(bell->fields.size(), bellFields) << "a second Add keeps the first whole, fields not doubled";
  // Both names reach the same member, Bell::tone, yet each class only answers to the field name it
  // was registered with.
  EXPECT_FALSE(chime->FindField("tone"));
  EXPECT_FALSE(bell->FindField("note"));

  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("outpost-registry-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  // Each temporary stream closes at the end of its statement, so the files are complete on disk
  // before the engine reads them.
  std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["Bells", "Wrong"]})";
  std::ofstream(dir / "scenes/Bells.json") << R"({"name": "Bells", "objects": [{"name": "Tower", "components": [
      {"type": "TestBell", "tone": "low"}, {"type": "TestChime", "note": "high"}]}]})";
  std::ofstream(dir / "scenes/Wrong.json") << R"({"name": "Wrong", "objects": [{"name": "Tower", "components": [
      {"type": "TestChime", "tone": "low"}]}]})";
  DebugLog().SetEchoToStderr(false);
  {
    // The inner scope destroys the engine before its content folder is removed.
    EngineConfig cfg;
    cfg.contentDir = dir.string();
    Engine engine(cfg);
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("Bells")) << engine.Scenes().LastLoadError();
    Entity* tower = engine.Scenes().ActiveScene()->FindPath("Tower");
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->Components().size(), 2u);
    // Components keep the order of the file: TestBell is at 0 and TestChime at 1.
    auto* chimeBell = dynamic_cast<Bell*>(tower->Components()[1].get());
    ASSERT_NE(chimeBell, nullptr);
    EXPECT_EQ(&chimeBell->Class(), chime);
    EXPECT_EQ(chimeBell->tone, "high");
    EXPECT_EQ(tower->GetComponent<Bell>()->tone, "low") << "GetComponent finds both, the first first";
    std::string error;
    // Strike is bound to Bell::Ring, so one call takes rings from 0 to 1.
    EXPECT_TRUE(chime->FindOp("Strike")->call(*chimeBell, {}, error)) << error;
    EXPECT_EQ(chimeBell->rings, 1);
    EXPECT_FALSE(engine.Scenes().LoadSceneNow("Wrong")) << "the other name's field is not this one's";
  }
  DebugLog().SetEchoToStderr(true);
  fs::remove_all(dir);
}

}  // namespace outpost::test
