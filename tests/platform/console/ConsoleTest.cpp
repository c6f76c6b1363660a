// The console in process: scripts, paths, fields, operations, expects and extensions.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/console/ConsoleFixture.h"

namespace outpost::test {
namespace {

TEST_F(ConsoleTest, ScriptSkipsCommentsAndStopsAtTheFirstError) {
  Load("ConsoleProbe");
  int status = Run(
      "# a comment\n"
      "\n"
      "   \t\n"
      "call ConsoleProbe.Bump\n"
      "clik Canvas\n"
      "call ConsoleProbe.Bump\n");
  EXPECT_EQ(status, Console::kError);
  EXPECT_EQ(Output(), "t.txt:5: error: unknown command \"clik\"\n");
  EXPECT_EQ(Probe().count, 1);  // the line after the error never ran
}

TEST_F(ConsoleTest, PathsMatchOneObjectOrSayWhy) {
  Load("ConsoleProbe");
  struct Case {
    const char* path;
    const char* found;  // full path, or a part of the error
  };
  // A path matches whole names at the end of an object's full path, and a leading slash ties it to
  // the root, so "/Main Panel" finds nothing. A class name stands for the object that carries the
  // component, and a reference field for the object it points to. More than one match is an error
  // that lists the candidates.
  const Case cases[] = {
      {"ModeSelect(2)", "Canvas/Main Panel/ModeSelect(2)"},
      {"Canvas/Main Panel/ModeSelect(2)", "Canvas/Main Panel/ModeSelect(2)"},
      {"Main Panel/ModeSelect(2)", "Canvas/Main Panel/ModeSelect(2)"},
      {"\"Main Panel/BtnPlay\"", "Canvas/Main Panel/BtnPlay"},
      {"Left/Label", "Canvas/Main Panel/Left/Label"},
      {"Right/Label", "Canvas/Main Panel/Right/Label"},  // inactive objects are found too
      {"Hidden/Inner", "Canvas/Hidden/Inner"},
      {"/Canvas", "Canvas"},
      {"ConsoleProbe", "Manager"},
      {"ConsoleProbe.target", "Canvas/Main Panel"},
      {"ConsoleProbe.buttons[1]", "Canvas/Main Panel/BtnPlay"},
      {"Manager:ConsoleProbe.buttons[0]", "Canvas/Main Panel/ModeSelect(2)"},
      {"Label", "matches 2 objects (Canvas/Main Panel/Left/Label, Canvas/Main Panel/Right/Label)"},
      {"Panel/ModeSelect(2)", "no object matches \"Panel/ModeSelect(2)\""},  // whole names only
      {"/Main Panel", "no object matches"},
      {"Canvas//Label", "empty object name"},
      {"ConsoleProbe.buttons[5]", "index 5 is out of range (the list holds 2)"},
      {"ConsoleProbe.numbers[0]", "is not an object reference"},
      {"ConsoleProbe.nothing", "ConsoleProbe has no field \"nothing\""},
      {"Canvas:ConsoleProbe.target", "\"Canvas\" has no ConsoleProbe"},
  };
  // The found path and the error text land in the same string, so one table covers both outcomes.
  // The comparison looks for a part of that string, which lets a row give just the telling piece
  // of a message.
  for (const Case& c : cases) {
    std::string got;
    try {
      got = console.ResolvePath(c.path).Path();
    } catch (const ConsoleError& e) {
      got = e.what();
    }
    EXPECT_NE(got.find(c.found), std::string::npos) << c.path << " -> " << got;
  }
}

TEST_F(ConsoleTest, AClassWithSeveralComponentsNeedsAPath) {
  Load("ConsoleProbe");
  // A second object with the same class makes the bare class name ambiguous.
  engine.Objects().CreateEntity("Second Probe")->AddComponent<ConsoleProbe>();
  EXPECT_EQ(Run("call ConsoleProbe.Bump\n"), Console::kError);
  EXPECT_NE(Output().find("2 components of class ConsoleProbe"), std::string::npos) << Output();
  EXPECT_NE(Output().find("PATH:ConsoleProbe.Bump"), std::string::npos) << Output();
  // The path before the colon picks the component, and names with spaces need no quotes there.
  // Manager's count is still 0, which also proves that the refused call bumped neither probe.
  EXPECT_EQ(Run("call Second Probe:ConsoleProbe.Add 5\n"
                "expect get field Second Probe:ConsoleProbe.count == 5\n"
                "expect get field Manager:ConsoleProbe.count == 0\n"),
            Console::kOk)
      << Output();
}

TEST_F(ConsoleTest, FieldsPrintAsJsonWithReferencesAsPaths) {
  Load("ConsoleProbe");
  EXPECT_EQ(Run("get field ConsoleProbe.speed\n"
                "get field ConsoleProbe.label\n"
                "get field ConsoleProbe.target\n"
                "get field ConsoleProbe.buttons\n"
                "get field ConsoleProbe.items[1]\n"
                "get field ConsoleProbe.items[1].weaponPrice\n"
                "get field Manager:ConsoleProbe.numbers\n"),
            Console::kOk);
  // The left side repeats the path as the script wrote it. References print as full object paths,
  // inside lists too, and a record prints as a JSON object.
  EXPECT_EQ(Output(),
            "field ConsoleProbe.speed = 1.5\n"
            "field ConsoleProbe.label = \"probe\"\n"
            "field ConsoleProbe.target = \"Canvas/Main Panel\"\n"
            "field ConsoleProbe.buttons = [\"Canvas/Main Panel/ModeSelect(2)\", \"Canvas/Main Panel/BtnPlay\"]\n"
            "field ConsoleProbe.items[1] = {\"weaponName\": \"M4\", \"weaponPrice\": 250}\n"
            "field ConsoleProbe.items[1].weaponPrice = 250\n"
            "field Manager:ConsoleProbe.numbers = [1, 2, 3]\n");
}

TEST_F(ConsoleTest, SetFieldWalksNestedValuesAndParsesJsonElseText) {
  Load("ConsoleProbe");
  // A value is read as JSON where it can be and taken as plain text otherwise, and the kind of the
  // field decides the result: 1911 becomes the string "1911" in a text field. A reference accepts
  // any path the console can resolve, alone or as a string in a JSON list.
  EXPECT_EQ(Run("set field ConsoleProbe.items[0].weaponPrice 175\n"
                "set field ConsoleProbe.numbers[2] 30\n"
                "set field ConsoleProbe.speed 0.1\n"
                "set field ConsoleProbe.flag true\n"
                "set field ConsoleProbe.label Two words\n"
                "set field ConsoleProbe.items[1].weaponName 1911\n"  // text field: the number stays text
                "set field ConsoleProbe.target Left/Label\n"        // any console path
                "set field ConsoleProbe.buttons [\"Hidden/Inner\", \"BtnPlay\"]\n"),
            Console::kOk)
      << Output();
  ConsoleProbe& p = Probe();
  EXPECT_EQ(p.items[0].weaponPrice, 175);
  EXPECT_EQ(p.items[0].weaponName, "AK");  // the rest of the record is kept
  EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 30}));
  // 0.1 has no exact binary form, so the comparison allows for rounding.
  EXPECT_FLOAT_EQ(p.speed, 0.1f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.label, "Two words");
  EXPECT_EQ(p.items[1].weaponName, "1911");
  // The lines after this and the size check below use the pointer and the index, so the test has
  // to stop here if they are not valid.
  ASSERT_TRUE(p.target.get());
  EXPECT_EQ(p.target->Path(), "Canvas/Main Panel/Left/Label");
  ASSERT_EQ(p.buttons.size(), 2u);
  EXPECT_EQ(p.buttons[0]->Path(), "Canvas/Hidden/Inner");

  struct Bad {
    const char* line;
    const char* error;
  };
  // Setting an element never grows a list: numbers holds three values, so index 3 is refused even
  // though it is the next free place. An ambiguous path is an error here just as it is in a
  // lookup.
  for (const Bad& b : {Bad{"set field ConsoleProbe.speed fast", "expected a float"},
                       Bad{"set field ConsoleProbe.numbers[3] 1", "index 3 is out of range"},
                       Bad{"set field ConsoleProbe.items[0].price 1", "has no member \"price\""},
                       Bad{"set field ConsoleProbe.target Label", "matches 2 objects"},
                       Bad{"set field ConsoleProbe.speed", "usage: set field"}}) {
    EXPECT_EQ(Run(std::string(b.line) + "\n"), Console::kError) << b.line;
    EXPECT_NE(Output().find(b.error), std::string::npos) << b.line << " -> " << Output();
  }
}

TEST_F(ConsoleTest, CallConvertsTheArgumentToTheOperationsKind) {
  Load("ConsoleProbe");
  // Operations have to work on an inactive object as well, so the probe's object is switched off
  // before the calls.
  engine.Objects().FindComponent<ConsoleProbe>(true)->GetEntity()->SetActive(false);  // active or not
  EXPECT_EQ(Run("call ConsoleProbe.Bump\n"
                "call ConsoleProbe.Add 41\n"
                "call ConsoleProbe.Scale .5\n"
                "call ConsoleProbe.Name Ace Ranger\n"
                "call ConsoleProbe.Flag true\n"
                "call ConsoleProbe.Pick Left/Label\n"),
            Console::kOk)
      << Output();
  ConsoleProbe& p = Probe();
  // 42 is one Bump plus Add 41, so both calls reached the same probe.
  EXPECT_EQ(p.count, 42);
  EXPECT_FLOAT_EQ(p.scale, 0.5f);
  EXPECT_EQ(p.name, "Ace Ranger");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.picked, "Canvas/Main Panel/Left/Label");

  struct Bad {
    const char* line;
    const char* error;
  };
  // Arguments are refused rather than bent to fit: 2.5 is not rounded for an int, and "yes" is no
  // bool. The last row throws inside the operation, and the error names both the operation and the
  // object it ran on.
  for (const Bad& b : {Bad{"call ConsoleProbe.Add", "takes an int argument"},
                       Bad{"call ConsoleProbe.Add 2.5", "expected a whole number"},
                       Bad{"call ConsoleProbe.Bump 1", "takes no argument"},
                       Bad{"call ConsoleProbe.Flag yes", "expected true or false"},
                       Bad{"call ConsoleProbe.Jump", "has no operation \"Jump\""},
                       Bad{"call Nobody.Jump", "no class named \"Nobody\""},
                       Bad{"call ConsoleProbe.Fail", "ConsoleProbe.Fail on \"Manager\" failed"}}) {
    EXPECT_EQ(Run(std::string(b.line) + "\n"), Console::kError) << b.line;
    EXPECT_NE(Output().find(b.error), std::string::npos) << b.line << " -> " << Output();
  }
}

TEST_F(ConsoleTest, ExpectFailuresNameTheLineTheExpectedAndTheActualValue) {
  Load("ConsoleProbe");
  // The first two expects fail and the third passes, so the run goes to its end and the summary
  // says 2 of 3.
  int status = Run(
      "set pref currentCash int 0\n"
      "expect get pref currentCash == 500\n"
      "expect get pref playerName ~ ^Ace\n"
      "call ConsoleProbe.Bump\n"
      "expect get field ConsoleProbe.count == 1\n");
  EXPECT_EQ(status, Console::kExpectFailed);
  // The actual value is printed with its type for a pref that exists, and as "missing" for one
  // that doesn't. The summary belongs to the whole script, so it carries no line number.
  EXPECT_EQ(Output(),
            "t.txt:2: expect failed: get pref currentCash: expected 500, got int 0\n"
            "t.txt:3: expect failed: get pref playerName: expected ~ ^Ace, got missing\n"
            "t.txt: 2 of 3 expects failed\n");
  EXPECT_EQ(Probe().count, 1);  // a failed expect does not stop the script
  // Failures are counted per run: the two from the script before don't affect this status, and
  // passing expects print nothing.
  EXPECT_EQ(Run("expect get pref currentCash == 0\nexpect get pref nothing == missing\n"), Console::kOk);
  EXPECT_EQ(Output(), "");

  // A malformed expect is an error, not a failed expectation, so a typo can't pass for a wrong
  // game value. The last one has a pattern that doesn't compile.
  for (const char* bad : {"expect get pref currentCash", "expect get pref currentCash ==", "expect get nothing == 1",
                          "expect get pref currentCash ~ ("}) {
    EXPECT_EQ(Run(std::string(bad) + "\n"), Console::kError) << bad;
  }
}

TEST_F(ConsoleTest, ExpectLogSeesOnlyLinesSinceThePreviousOne) {
  Load("ConsoleProbe");
  // The first expect finds "fir" inside the line and uses that line up, so the next one has
  // nothing to look at. The third matches "second", but it uses up "third" as well because both
  // were logged since the previous expect. That is why the last one fails too.
  EXPECT_EQ(Run("call ConsoleProbe.Say first\n"
                "expect log ~ ConsoleProbe: fir\n"
                "expect log ~ ConsoleProbe: first\n"
                "call ConsoleProbe.Say second\n"
                "call ConsoleProbe.Say third\n"
                "expect log ~ ^ConsoleProbe: second$\n"
                "expect log == ConsoleProbe: third\n"),
            Console::kExpectFailed);
  EXPECT_EQ(Output(),
            "t.txt:3: expect failed: log: expected a line ~ ConsoleProbe: first, got no new lines\n"
            "t.txt:7: expect failed: log: expected a line == ConsoleProbe: third, got no new lines\n"
            "t.txt: 2 of 4 expects failed\n");
}

TEST_F(ConsoleTest, WaitRunsWholeFramesOfUnscaledTime) {
  Load("ConsoleProbe");
  // The default is 60 frames a second, so 1 second and 3 frames make 63. With the time scale at 0
  // the half second still runs 30 frames, giving 93, while game time stays at 63 / 60 = 1.05.
  // Waits that followed scaled time would never end here.
  EXPECT_EQ(Run("wait 1\nexpect get frame == 60\n"
                "frames 3\nexpect get frame == 63\n"
                "set timescale 0\nwait 0.5\nexpect get frame == 93\nexpect get time == 1.05\n"
                "wait 0\nexpect get frame == 93\n"),
            Console::kOk)
      << Output();
  console.SetFrameTime(0.02);
  // 0.5 / 0.02 is exactly 25 frames, and the rounding up that the next line checks must not turn
  // it into 26.
  EXPECT_EQ(console.FramesFor(0.5), 25);
  EXPECT_EQ(console.FramesFor(0.01), 1);  // part of a frame is a frame
  for (const char* bad : {"wait -1", "wait soon", "frames 1.5", "frames -2"})
    EXPECT_EQ(Run(std::string(bad) + "\n"), Console::kError) << bad;
}

TEST_F(ConsoleTest, PrefsKeepTheirTypesApart) {
  Load("ConsoleProbe");
  // The int, the float and the string live side by side under one key, and setting one leaves the
  // others alone. Plain text loses the spaces around it but keeps the two inside, while quotes
  // keep the padding and allow a key with spaces.
  EXPECT_EQ(Run("set pref EW int 4\n"
                "set pref EW float 0.25\n"
                "set pref EW string  two  words \n"
                "set pref \"key with space\" string \"  padded \"\n"
                "get pref EW\n"
                "get pref \"key with space\"\n"
                "get pref nothing\n"),
            Console::kOk);
  EXPECT_EQ(Output(),
            "pref EW = int 4, float 0.25, string \"two  words\"\n"
            "pref \"key with space\" = string \"  padded \"\n"
            "pref nothing = missing\n");
  // Asks the store itself, so the test doesn't depend on the console reading back its own writes
  // correctly.
  EXPECT_EQ(engine.Store().FindInt("EW"), 4);
  // The last of these is a key with an unquoted space, which is refused instead of being read as
  // the key "a".
  for (const char* bad : {"set pref EW int 4.5", "set pref EW double 1", "set pref EW", "get pref a b"})
    EXPECT_EQ(Run(std::string(bad) + "\n"), Console::kError) << bad;
}

TEST_F(ConsoleTest, ActiveFlagsAndTheTree) {
  Load("ConsoleProbe");
  // "get active" counts the parents as well: Left/Label turns false when Main Panel is switched
  // off, though its own flag is untouched. The last line is wrong on purpose and ends the script
  // with an error.
  EXPECT_EQ(Run("set active Canvas/Hidden true\n"
                "expect get active Hidden/Inner == true\n"
                "set active Canvas/Main Panel false\n"
                "expect get active Left/Label == false\n"
                "set active Canvas/Main Panel maybe\n"),
            Console::kError);
  EXPECT_NE(Output().find("t.txt:5: error: set active: expected true or false"), std::string::npos) << Output();
  // This run sees the flags the previous script left behind, so Main Panel is still off.
  EXPECT_EQ(Run("tree Canvas/Main Panel\n"),
            Console::kOk);
  // The tree tells an object's own flag from its parents': Right is off by itself, while its Label
  // is on and held back by what is above it.
  EXPECT_EQ(Output(),
            "Canvas/Main Panel [inactive]\n"
            "  ModeSelect(2) [active, parent inactive]\n"
            "  BtnPlay [active, parent inactive]\n"
            "  Left [active, parent inactive]\n"
            "    Label [active, parent inactive]\n"
            "  Right [inactive]\n"
            "    Label [active, parent inactive]\n");
  EXPECT_EQ(Run("tree\n"), Console::kOk);
  // rfind from position 0 can match just at the start, so this checks how the output begins.
  EXPECT_EQ(Output().rfind("scene ConsoleProbe\n  Manager [active] ConsoleProbe\n", 0), 0u) << Output();
  EXPECT_NE(Output().find("scene DontDestroyOnLoad\n"), std::string::npos);
}

// A plain TEST with its own engine, because the clock's start has to be in the config before the
// engine is built, which the fixture's constructor leaves no room for.
TEST(ConsoleClockTest, ClockAppAndScene) {
  EngineConfig config = ConsoleTestConfig();
  config.clockStart = DeviceClock::Parse("2026-01-01T12:00:00");
  Engine engine(config);
  std::ostringstream text;
  Console console(engine, text);
  ASSERT_TRUE(console.LoadStartScene(""));  // build index 0
  // The clock moves in hours, may go back, and takes fractions: 12:00 plus 24 hours is noon on the
  // next day, and minus 1.5 hours is 10:30. The pause is checked twice, in the component's
  // callback and in the engine's own state. The failing load comes last because it ends the
  // script.
  EXPECT_EQ(console.RunScript("get scene\n"
                              "load ConsoleProbe\n"
                              "get scene\n"
                              "clock advance 24\n"
                              "get clock\n"
                              "clock advance -1.5\n"
                              "get clock\n"
                              "app pause\n"
                              "expect get field ConsoleProbe.paused == true\n"
                              "expect get paused == true\n"
                              "app resume\n"
                              "expect get field ConsoleProbe.paused == false\n"
                              "load Nowhere\n",
                              "c.txt"),
            Console::kError);
  EXPECT_EQ(text.str(),
            "scene = \"ConsolePlain\"\n"
            "scene = \"ConsoleProbe\"\n"
            "clock = \"2026-01-02 12:00:00\"\n"
            "clock = \"2026-01-02 10:30:00\"\n"
            "c.txt:13: error: scene \"Nowhere\" not loaded: content/scenes/Nowhere.json: no such scene file\n");
  // A start scene that can't be loaded is reported by the return value, unlike the script's
  // "load", which raises an error.
  EXPECT_FALSE(console.LoadStartScene("Nowhere"));
}

TEST_F(ConsoleTest, ModulesAddCommandsAndGetForms) {
  Load("ConsoleProbe");
  // Commands are registered on the Console class and not on this test's console, so they can
  // outlive the test body. A static counter stays valid for them.
  static int calls = 0;
  // This name is also the beginning of the next one. If it were picked by mistake, the counter
  // would jump by 100 instead of 1.
  Console::Register("probe", [](Console&, std::string_view) { calls += 100; });
  // The handler receives what follows the whole registered name. It checks that before it does
  // anything, so the refused call with "now" neither bumps the probe nor counts. RunLine lets a
  // command be made of other console lines.
  Console::Register("probe twice", [](Console& c, std::string_view args) {
    if (!args.empty()) throw ConsoleError("probe twice takes no argument");
    c.RunLine("call ConsoleProbe.Bump");
    c.RunLine("call ConsoleProbe.Bump");
    ++calls;
  });
  // A form registered for get works in expect as well, so the script below can both print and
  // compare it.
  Console::RegisterGet("probe count", [](Console& c, std::string_view) {
    return ConsoleReading::Of("probe count", c.ReadField(*c.ResolveMember("ConsoleProbe.count").component, "count"));
  });
  EXPECT_EQ(Run("probe twice\n"
                "get probe count\n"
                "expect get probe count == 2\n"
                "probe twice now\n"),
            Console::kError);
  EXPECT_EQ(calls, 1);  // the longest name wins
  EXPECT_EQ(Output(), "probe count = 2\nt.txt:4: error: probe twice takes no argument\n");
}

TEST_F(ConsoleTest, AbortEndsTheScriptAtOnce) {
  Load("ConsoleProbe");
  // The fixture's abort handler returns, so the console itself has to stop reading the script. A
  // count of 1 shows that the second Bump never ran.
  Run("call ConsoleProbe.Bump\nabort\ncall ConsoleProbe.Bump\n");
  EXPECT_EQ(aborts, 1);
  EXPECT_EQ(Probe().count, 1);
}

}  // namespace
}  // namespace outpost::test
