// The engine's typed service locator: provided services, null stand-ins, services bound to a
// component's life, per-engine state, and engines that share nothing.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "tests/platform/core/CoreFixture.h"

namespace outpost::test {
namespace {

// Walks a service type through the engine's locator: Find answers null until something is
// installed, while Get hands back an object to call either way. Three shapes of type stand for the
// cases: an interface with its own Null, a struct with a service name, and a struct with neither.
// The second test ties an implementation to a component, then ends it once by destroying the
// component and once by withdrawing it.
class NullGreeter;
// Null can only name a forward-declared class here, because NullGreeter derives from Greeter and
// so must be defined after it.
class Greeter {
 public:
  using Null = NullGreeter;
  virtual ~Greeter() = default;
  virtual int Greet() = 0;
};
class NullGreeter final : public Greeter {
 public:
  int Greet() override { return 0; }
};
class LoudGreeter final : public Greeter {
 public:
  int Greet() override { return 1; }
};

// A module that must be installed: its stand-in is said once.
struct Radio {
  // The name turns up in the log line the test searches for, "no radio is installed".
  static constexpr const char* kServiceName = "radio";
  int volume = 0;
};

// Plain per-engine state: made on first use, found from then on.
struct Tally {
  int count = 0;
};

TEST_F(CoreTest, ServicesAreProvidedFoundAndStoodInFor) {
  EXPECT_EQ(engine.Find<Greeter>(), nullptr);
  EXPECT_EQ(engine.Get<Greeter>().Greet(), 0) << "the interface's null implementation";

  // Remembers where the log stands, so lines written before the first Get of the Radio are not
  // counted.
  const size_t mark = DebugLog().Lines().size();
  engine.Get<Radio>().volume = 3;
  EXPECT_EQ(engine.Get<Radio>().volume, 3) << "one stand-in per engine";
  EXPECT_EQ(engine.Find<Radio>(), nullptr) << "a stand-in is not an install";
  int said = 0;
  for (size_t i = mark; i < DebugLog().Lines().size(); ++i)
    if (DebugLog().Lines()[i].find("no radio is installed") != std::string::npos) ++said;
  EXPECT_EQ(said, 1) << "a missing install is said once";

  engine.Get<Tally>().count = 2;
  ASSERT_NE(engine.Find<Tally>(), nullptr);
  EXPECT_EQ(engine.Find<Tally>()->count, 2);

  Radio& installed = engine.Provide<Radio>();
  EXPECT_EQ(&engine.Provide<Radio>(), &installed) << "once per engine";
  EXPECT_EQ(engine.Find<Radio>(), &installed);
  EXPECT_EQ(&engine.Get<Radio>(), &installed);

  Engine other;
  EXPECT_EQ(other.Find<Tally>(), nullptr) << "two engines share nothing";
  EXPECT_EQ(other.Find<Radio>(), nullptr);
}

TEST_F(CoreTest, AServiceBoundToAComponentEndsWithIt) {
  Recorder* owner = MakeRecorder("owner");
  LoudGreeter greeter;
  engine.ProvideBy<Greeter>(*owner, greeter);
  EXPECT_EQ(engine.Find<Greeter>(), &greeter);
  EXPECT_EQ(engine.Get<Greeter>().Greet(), 1);

  engine.Objects().Destroy(owner->GetEntity());
  Frame();
  EXPECT_EQ(engine.Find<Greeter>(), nullptr) << "a destroyed provider is never reached";
  EXPECT_EQ(engine.Get<Greeter>().Greet(), 0) << "its stand-in answers again";

  Recorder* second = MakeRecorder("second");
  // The same greeter object can be provided again once its first owner is gone.
  engine.ProvideBy<Greeter>(*second, greeter);
  Recorder* stranger = MakeRecorder("stranger");
  engine.Withdraw<Greeter>(*stranger);
  EXPECT_EQ(engine.Find<Greeter>(), &greeter) << "only its provider withdraws it";
  engine.Withdraw<Greeter>(*second);
  EXPECT_EQ(engine.Find<Greeter>(), nullptr);
}

}  // namespace
}  // namespace outpost::test
