// Widgets driven as a finger would, through their registry names.
#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "tests/platform/console/ConsoleFixture.h"

namespace outpost::test {
namespace {

// Each test gets its own fixture object and loads ConsoleWidgets anew, so starting values such as
// 0.5 for Volume do not depend on which test ran before.
class ConsoleWidgetTest : public ConsoleTest {
 protected:
  void SetUp() override { Load("ConsoleWidgets"); }
};

TEST_F(ConsoleWidgetTest, ClickPressesOnlyWhatAFingerCouldPress) {
  // The short name and the full path reach the same button, so two clicks must leave the count at
  // 2.
  EXPECT_EQ(Run("click BtnPlay\nclick Canvas/BtnPlay\n"), Console::kOk) << Output();
  EXPECT_EQ(Probe().count, 2);

  struct Bad {
    const char* line;
    const char* error;
  };
  // The refusals name the full path even when the command used a short one: BtnLocked is reported
  // as Canvas/BtnLocked.
  for (const Bad& b : {Bad{"click Shop/BtnBuy", "cannot press \"Canvas/Shop/BtnBuy\": it is not active in the hierarchy"},
                       Bad{"click BtnLocked", "cannot press \"Canvas/BtnLocked\": it is not interactable"},
                       Bad{"click Manager", "\"Manager\" has no Button or Toggle to click"},
                       Bad{"slide Volume loud", "slide: expected a number"},
                       Bad{"slide BtnPlay 1", "has no Slider or ScrollView"},
                       Bad{"type Volume hello", "has no InputField"}}) {
    EXPECT_EQ(Run(std::string(b.line) + "\n"), Console::kError) << b.line;
    // The expected error is looked for inside the output, so an entry may hold just a fragment of
    // the message.
    EXPECT_NE(Output().find(b.error), std::string::npos) << b.line << " -> " << Output();
  }

  // A button's bindings may call engine operations on objects: this one opens the shop.
  EXPECT_EQ(Run("click BtnShop\nexpect get active Shop/BtnBuy == true\nclick Shop/BtnBuy\n"), Console::kOk) << Output();

  // Here the object stays active and its Button component is switched off, a separate cause from
  // BtnLocked, which is not interactable.
  Entity& play = console.ResolvePath("BtnPlay");
  play.GetComponent(Console::NeedClass("Button"))->SetEnabled(false);
  EXPECT_EQ(Run("click BtnPlay\n"), Console::kError);
  EXPECT_NE(Output().find("its Button is disabled"), std::string::npos) << Output();
  // Still the 2 from the start: the refused clicks and the shop buttons left the count alone.
  EXPECT_EQ(Probe().count, 2);
}

TEST_F(ConsoleWidgetTest, SlideTypeAndTheirReadings) {
  // The commands share one run, so each expectation sees what the earlier commands left. Moving
  // Volume must also reach ConsoleProbe.scale, and typing must reach ConsoleProbe.name. Unquoted
  // text keeps its double space, while quotes protect spaces at the ends.
  EXPECT_EQ(Run("expect get value Volume == 0.5\n"
                "slide Volume 0.8\n"
                "expect get value Volume == 0.8\n"
                "expect get field ConsoleProbe.scale == 0.8\n"
                "slide Volume 7\n"
                "expect get value Volume == 1\n"  // held within the slider's range
                "type Name Ace  Ranger\n"
                "expect get text Name == \"Ace  Ranger\"\n"
                "expect get field ConsoleProbe.name == \"Ace  Ranger\"\n"
                "type Name \" padded \"\n"
                "expect get field ConsoleProbe.name == \" padded \"\n"
                "expect get text BtnPlay == Play\n"  // the label of a child
                "expect get fill Bar == 0.25\n"
                "expect get interactable BtnLocked == false\n"
                "expect get interactable BtnPlay == true\n"
                "expect get value Sound == true\n"
                "click Sound\n"
                "expect get value Sound == false\n"),
            Console::kOk)
      << Output();
  // A label may come from a child, as with BtnPlay, so the error has to rule out the children as
  // well.
  EXPECT_EQ(Run("get text Bar\n"), Console::kError);
  EXPECT_NE(Output().find("\"Canvas/Bar\" has no text label, nor any of its children"), std::string::npos) << Output();
  EXPECT_EQ(Run("tree BtnPlay\n"), Console::kOk);
  // The whole output is compared, which works because it holds just the latest run. A child is
  // indented by two spaces.
  EXPECT_EQ(Output(), "Canvas/BtnPlay [active] Button\n  Caption [active] Text \"Play\"\n");
}

}  // namespace
}  // namespace outpost::test
