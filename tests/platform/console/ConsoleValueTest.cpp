// The console's words, number printing and `expect` comparisons.
#include <gtest/gtest.h>

#include "platform/console/ConsoleError.h"
#include "platform/console/ConsoleText.h"
#include "platform/console/ConsoleValue.h"

namespace outpost {
namespace {

using namespace console;

// TakeWord eats from the front of rest, so repeated calls walk along the line. A quoted word loses
// its outer quotes, keeps its spaces, and turns an escaped quote into a plain one.
TEST(ConsoleTextTest, WordsQuotesAndLastWord) {
  std::string_view rest = R"(  "Main Panel/Btn" some text  )";
  std::string word;
  ASSERT_TRUE(TakeWord(rest, word));
  EXPECT_EQ(word, "Main Panel/Btn");
  ASSERT_TRUE(TakeWord(rest, word));
  EXPECT_EQ(word, "some");
  rest = R"("a \"quoted\" word")";
  ASSERT_TRUE(TakeWord(rest, word));
  EXPECT_EQ(word, "a \"quoted\" word");
  EXPECT_FALSE(TakeWord(rest, word));
  // An unclosed quote throws, which keeps it apart from the plain false above that means no word
  // is left.
  rest = R"("never closed)";
  EXPECT_THROW(TakeWord(rest, word), ConsoleError);

  // Spaces inside the quotes belong to the value, so removing the quotes must not trim them.
  EXPECT_EQ(Unquote(R"("  padded ")"), "  padded ");
  EXPECT_EQ(Unquote(R"("a" and "b")"), R"("a" and "b")");  // not one quoted string
  EXPECT_EQ(Unquote("ModeSelect(2)"), "ModeSelect(2)");

  std::string_view head, last;
  // The split falls at the last space, so a path with a space in it stays whole and the expected
  // value comes off the end. A single word has nothing to split and gives false.
  ASSERT_TRUE(SplitLastWord("Canvas/Main Panel true", head, last));
  EXPECT_EQ(head, "Canvas/Main Panel");
  EXPECT_EQ(last, "true");
  EXPECT_FALSE(SplitLastWord("alone", head, last));
}

TEST(ConsoleTextTest, NumbersReadAndPrint) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // The value of a refused case is a filler and is not compared. A leading plus, hex, inf,
  // trailing letters and empty text are refused, while a bare leading or trailing point is
  // accepted.
  for (const Case& c : {Case{"500", true, 500}, Case{"-2.5", true, -2.5}, Case{".5", true, 0.5}, Case{"1e3", true, 1000},
                        Case{"5.", true, 5}, Case{"+1", false, 0}, Case{"0x10", false, 0}, Case{"inf", false, 0},
                        Case{"12abc", false, 0}, Case{"", false, 0}}) {
    auto v = ParseNumber(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    // Both conditions are needed: v guards the dereference of an empty result, and c.ok skips the
    // filler value when a text was wrongly accepted.
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
  // A decimal point rules out an integer even when the value is whole.
  EXPECT_FALSE(ParseInteger("2.0"));
  EXPECT_EQ(ParseInteger("-7"), -7);

  EXPECT_EQ(FormatNumber(static_cast<float>(0.1)), "0.1");  // a float field, not 0.10000000149
  EXPECT_EQ(FormatNumber(0.25), "0.25");
  EXPECT_EQ(FormatNumber(500.0), "500");
  // Negative zero prints without its sign, so a reading does not switch between two texts for
  // equal numbers.
  EXPECT_EQ(FormatNumber(-0.0), "0");
  // Sixteen digits are the shortest text that reads back as the same double.
  EXPECT_EQ(FormatNumber(1.0 / 3.0), "0.3333333333333333");
  // The keys go in as b, a, c and come out as a, b, c, so the printed text does not depend on the
  // order they were written in.
  EXPECT_EQ(FormatJson(Json::parse(R"({"b": [1, 2.5], "a": "x\"y", "c": null})")),
            R"({"a": "x\"y", "b": [1, 2.5], "c": null})");
  // An object holding $id and path shrinks to its path string, also inside an array, and null
  // stays null.
  EXPECT_EQ(FormatJson(RefsToPaths(Json::parse(R"([{"$id": 4, "path": "Canvas/mmPanel"}, null])"))),
            R"(["Canvas/mmPanel", null])");
}

// A reading without a stored type. The name "x" plays no part in the comparison.
ConsoleReading Plain(Json v) { return ConsoleReading::Of("x", std::move(v)); }
// A reading made of typed items, as many as are stored under the key. An empty list stands for a
// missing key.
ConsoleReading Pref(std::vector<ConsoleReading::Item> items) { return {"pref k", std::move(items)}; }

TEST(ConsoleExpectTest, ComparesLikeTheContractSays) {
  struct Case {
    ConsoleReading reading;
    const char* expected;
    bool matches;
  };
  // Typed and plain readings differ on purpose: a stored string "500" matches just the quoted
  // form, while a plain "500" matches with or without quotes. For floats, 0.2500999 is 0.0000999
  // away from 0.25 and passes, while 0.2502 is 0.0002 away and fails. The float nearest to
  // 123456.7 is 123456.703125, off by about 0.003, so a fixed 1e-4 alone would reject it.
  const Case cases[] = {
      {Pref({{"int", 500}}), "500", true},
      {Pref({{"int", 500}}), "501", false},
      {Pref({{"int", 500}}), "500.00001", true},           // numbers compare as numbers
      {Pref({{"float", 0.25f}}), "0.2500999", true},       // floats within 1e-4
      {Pref({{"float", 0.25f}}), "0.2502", false},
      {Pref({{"float", 123456.7f}}), "123456.7", true},    // a float's own precision
      {Pref({{"int", 10000000}}), "10000001", false},      // ints exactly, however large
      {Pref({{"int", 500}}), "\"500\"", false},            // a stored int is not the string "500"
      {Pref({{"string", "500"}}), "500", false},           // and a stored string is not a number
      {Pref({{"string", "500"}}), "\"500\"", true},
      {Pref({{"string", "Ace Ranger"}}), "\"Ace Ranger\"", true},
      {Pref({{"string", "Ace Ranger"}}), "\"ace ranger\"", false},
      {Pref({{"int", 4}, {"string", "x"}}), "\"x\"", true}, // any type stored under the key
      {Pref({}), "missing", true},
      {Pref({{"int", 0}}), "missing", false},
      {Pref({}), "0", false},
      {Plain("500"), "500", true},                          // a label's number compares as a number
      {Plain("500"), "\"500\"", true},
      {Plain("0.50"), "0.5", true},
      {Plain("$500"), "500", false},
      {Plain("Level 5"), "Level 5", true},                  // a bare word compares as text
      {Plain("MainMenu"), "MainMenu", true},
      {Plain(true), "true", true},
      {Plain(true), "false", false},
      {Plain(nullptr), "null", true},
      {Plain(Json::parse("[1, 2.5]")), "[1, 2.50001]", true},
      {Plain(Json::parse("[1, 2.5]")), "[1, 2.5, 3]", false},
      {Plain(Json::parse(R"({"weaponPrice": 250})")), R"({"weaponPrice": 250})", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleExpected::Parse(c.expected).Matches(c.reading), c.matches)
        << c.reading.ValueText() << " == " << c.expected;
}

TEST(ConsoleExpectTest, RegexSearchesTheValueText) {
  // The pattern may match part of the text: " locked" is left over and the search still succeeds.
  EXPECT_TRUE(MatchesRegex(Plain("Level 12 locked"), ConsoleRegex("^Level [0-9]+")));
  EXPECT_FALSE(MatchesRegex(Plain("Level 12"), ConsoleRegex("^\"Level")));  // strings without quotes
  // A typed item can be matched by its bare value or with its type in front, so both anchored
  // patterns succeed on the same reading.
  EXPECT_TRUE(MatchesRegex(Pref({{"int", 4}}), ConsoleRegex("^4$")));
  EXPECT_TRUE(MatchesRegex(Pref({{"int", 4}}), ConsoleRegex("^int 4$")));
  EXPECT_TRUE(MatchesRegex(Pref({}), ConsoleRegex("missing")));
}

TEST(ConsoleExpectTest, ReadingsPrintOneStableLine) {
  // Typed items are joined with commas in the order given, each with its type first. A plain
  // reading prints no type, but its string is still quoted.
  EXPECT_EQ(Pref({{"int", 4}, {"float", 0.25f}, {"string", "a b"}}).Line(), "pref k = int 4, float 0.25, string \"a b\"");
  EXPECT_EQ(Pref({}).Line(), "pref k = missing");
  EXPECT_EQ(ConsoleReading::Of("text mmPanel/cashText", "500").Line(), "text mmPanel/cashText = \"500\"");
}

}  // namespace
}  // namespace outpost
