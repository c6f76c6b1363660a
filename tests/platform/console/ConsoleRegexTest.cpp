// `expect ... ~ REGEX` patterns: the ECMAScript forms scripts use, matched in time linear in
// the value, with a clear error for what is not supported or too large.
//
// g++ 12 reports uninitialised std::function members inside <regex> (the reference engine
// below) under the sanitizer build; the report is about library code and wrong.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "platform/console/ConsoleRegex.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/console/ConsoleError.h"

namespace outpost {
namespace {

bool Search(const std::string& pattern, const std::string& text) { return ConsoleRegex(pattern).Search(text); }

// Each pattern against each text, compared with the standard library's ECMAScript engine
// on inputs small enough for it.
TEST(ConsoleRegexTest, AgreesWithECMAScriptOnTheFormsScriptsUse) {
  const char* patterns[] = {
      "^Level [0-9]+", "^0\\.[0-9]+$", "\"kills\": 5", "^(a|b)*c$", "colou?r", "x{2,3}y", "x{2}", "x{2,}$",
      "[^a-c]", "[a-c-]", "\\d+\\.\\d*", "\\bcat\\b", "\\Bcat", "^\\s*$", "\\S\\w\\W", "a.c", "(?:ab)+$",
      "^$", "a|", "[\\]]", "\\[29, 120\\]", "\\x41\\u0042", "[-a]", "[\\d-]",
      "(a*)*b", "^(?:a|ab)(?:c|bcd)(?:d*)$", "\\.", "[.]", "\\^\\$", "a??b", "a*?$", "[\\s\\S]",
  };
  const char* texts[] = {"", "Level 12 locked", "0.25", "\"kills\": 5", "abac", "aabbc", "color", "colour",
                         "xxy", "xxxxy", "x", "d", "-", "3.", "a cat sat", "concat", "  ", "\t\n", "a_!",
                         "abc", "a\nc", "ababab", "abcd", "]", "[29, 120]", "AB", "a{,2}", "}", "{", "a{2",
                         "aaab", "aaaa", "ab", "^$", "b", "x y"};
  for (const char* p : patterns) {
    const std::regex reference(p, std::regex::ECMAScript);
    for (const char* t : texts)
      EXPECT_EQ(Search(p, t), std::regex_search(std::string(t), reference)) << "~ " << p << " on \"" << t << "\"";
  }
  // Forms the standard library refuses but ECMAScript reads: a brace that starts no count
  // is itself, an empty class matches nothing and its negation anything.
  struct Case {
    const char* pattern;
    const char* text;
    bool found;
  };
  for (Case c : {Case{"a{,2}", "a{,2}", true}, Case{"^}$", "}", true}, Case{"{", "{", true}, Case{"a{2", "a{2", true},
                 Case{"a{2", "aa", false}, Case{"[]", "a", false}, Case{"^[^]$", "\n", true}})
    EXPECT_EQ(Search(c.pattern, c.text), c.found) << "~ " << c.pattern << " on \"" << c.text << "\"";
}

TEST(ConsoleRegexTest, Utf8TextMatchesByCharacter) {
  EXPECT_TRUE(Search("^.🏆$", "a🏆"));
  EXPECT_TRUE(Search("beat .+ streak\\? 🏆$", "Can you beat your best kill streak? 🏆"));
  EXPECT_TRUE(Search("^[ä-ö]{2}$", "öä"));
  EXPECT_TRUE(Search("^..$", std::string("\xff\xfe")));  // bytes that are not UTF-8 stand for themselves
}

// What a backtracking engine takes for ever on or overflows the stack with: the value's
// length times the pattern's size at most.
TEST(ConsoleRegexTest, NestedPatternsOnLongValuesEndAtOnce) {
  const std::string as(100'000, 'a');
  EXPECT_FALSE(Search("^(a*)*b$", as));
  EXPECT_FALSE(Search("(a|aa)+$b", as));
  EXPECT_TRUE(Search("^(a|b)*$", as));
  EXPECT_TRUE(Search("^(?:(?:a+)+)+$", as));
  EXPECT_FALSE(Search("^(a?){30}a{30}$", std::string(29, 'a')));
}

TEST(ConsoleRegexTest, WhatCannotBeMatchedIsAClearError) {
  struct Case {
    std::string pattern;
    std::string message;
  };
  const Case cases[] = {
      {"(a", "missing ) at character 3"},
      {"a)", "unmatched ) at character 2"},
      {"[ab", "missing ] at character 4"},
      {"*a", "nothing to repeat at character 1"},
      {"^*", "nothing to repeat"},
      {"a{3,2}", "{n,m} with m below n"},
      {"a{1001}", "a count above 1000"},
      {"(a)\\1", "back-references are not supported"},
      {"a(?=b)", "look-around groups are not supported"},
      {"\\q", "unknown escape \\q"},
      {"[z-a]", "a range out of order"},
      {"a\\", "a pattern cannot end with \\"},
      {"(?:a{1000}){1000}", "the pattern is too large once its repeats are written out"},
      {std::string(101, '(') + std::string(101, ')'), "groups nested deeper than 100"},
      {std::string(1001, 'a'), "longer than 1000 characters"},
  };
  for (const Case& c : cases) {
    try {
      ConsoleRegex r(c.pattern);
      ADD_FAILURE() << "accepted: " << c.pattern;
    } catch (const ConsoleError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("bad regular expression \"", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in: " << what;
    }
  }
  ConsoleRegex large("(?:ab|cd){900}");
  EXPECT_THROW(large.Search(std::string(200'000, 'a')), ConsoleError) << "too much work for one search";
  EXPECT_THROW(ConsoleRegex("a").Search(std::string((1u << 20) + 1, 'a')), ConsoleError);
}

}  // namespace
}  // namespace outpost
