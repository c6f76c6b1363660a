#include "tests/platform/core/CoreFixture.h"
#include "platform/core/Engine.h"

namespace outpost::test {
namespace {

using Strings = std::vector<std::string>;

// Raises its event from its destroy step, as a unit announcing its own death does.
class Announcer : public Component {
 public:
  Event<>* gone = nullptr;
  void OnDestroy() override {
    if (gone) gone->Raise();
  }
};

class EventTest : public CoreTest {
 protected:
  static void SetUpTestSuite() {
    CoreTest::SetUpTestSuite();
    Registry::Get().Add<Announcer>("TestAnnouncer");
  }
  // A handler owned by `owner` that notes `name` in `heard`.
  uint64_t Listen(Event<>& event, Component* owner, std::string name) {
    return event.Subscribe(owner, [this, name] { heard.push_back(name); });
  }
  Strings heard;
};

TEST_F(EventTest, HandlersOfDestroyedOwnersAreNeverCalledEvenWhileTheirMemoryStays) {
  Event<> gone;
  // A class-wide instance: its memory outlives its destruction.
  Recorder* manager = MakeRecorder("manager");
  constexpr ClassInstance<Recorder> instance{};
  instance.Set(manager);
  Recorder* hud = MakeRecorder("hud");
  // The announcer's destroy step comes after its sibling's, in the same sweep.
  Entity* unit = engine.Objects().CreateEntity("unit");
  Recorder* sibling = unit->AddComponent<Recorder>();
  unit->AddComponent<Announcer>()->gone = &gone;
  Listen(gone, manager, "manager");
  Listen(gone, hud, "hud");
  Listen(gone, sibling, "sibling");

  engine.Objects().Destroy(manager->GetEntity());
  engine.Objects().Destroy(unit);
  Frame();
  EXPECT_EQ(heard, (Strings{"hud"})) << "raised during the sweep that destroyed the other owners";
  gone.Raise();
  EXPECT_EQ(heard, (Strings{"hud", "hud"}));
  EXPECT_EQ(gone.ConnectionCount(), 1u);
}

TEST_F(EventTest, HandlersMayChangeTheEventWhileItIsRaised) {
  Event<> shot;
  Recorder* a = MakeRecorder("a");
  Recorder* b = MakeRecorder("b");
  Recorder* c = MakeRecorder("c");
  Recorder* late = MakeRecorder("late");
  constexpr ClassInstance<Recorder> keepC{};  // c's memory stays after b destroys it
  keepC.Set(c);
  Ref<Entity> cObject(c->GetEntity());
  uint64_t first = 0;
  first = shot.Subscribe(a, [&] {
    heard.push_back("a");
    shot.Unsubscribe(first);  // leaves while being called; the others still run
  });
  shot.Subscribe(b, [&] {
    heard.push_back("b");
    if (cObject) {
      engine.Objects().DestroyImmediate(cObject.get());
      Listen(shot, late, "late");  // called from the next raise on
    }
  });
  Listen(shot, c, "c");
  Listen(shot, nullptr, "anyone");
  shot.Raise();
  EXPECT_EQ(heard, (Strings{"a", "b", "anyone"}));
  heard.clear();
  shot.Raise();
  EXPECT_EQ(heard, (Strings{"b", "anyone", "late"}));
}

}  // namespace
}  // namespace outpost::test
