#pragma once
// What a `get` form reads, how it prints, and how `expect` compares it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/ConsoleRegex.h"
#include "platform/core/Codec.h"

namespace outpost {

struct ConsoleReading {
  struct Item {
    // Printed before the value ("int 4"). A typed item only matches an expected value of its
    // own kind: a stored int never equals "500" in quotes, a stored string never equals 500.
    std::string type;
    Json value;
  };
  std::string label;        // "pref EW", "text mmPanel/cashText"
  std::vector<Item> items;  // none: the value is missing

  static ConsoleReading Missing(std::string label);
  static ConsoleReading Of(std::string label, Json value);

  // "int 4, float 0.25", "\"500\"", "missing".
  std::string ValueText() const;
  // "pref EW = int 4": the one line every `get` prints.
  std::string Line() const;
};

// The value after `==` in an `expect`: `missing`, a number, a string in double quotes, true,
// false, null, a JSON list or record, or else a bare word compared as text.
class ConsoleExpected {
 public:
  static ConsoleExpected Parse(std::string_view text);
  // True when any item of the reading matches (a key may hold an int, a float and a string).
  bool Matches(const ConsoleReading& reading) const;
  const std::string& Text() const { return text_; }

 private:
  enum Kind { kMissing, kJson, kBare };
  Kind kind_ = kBare;
  Json json_;
  std::string text_;
};

// `expect ... ~ REGEX`: the regex (ECMAScript) is searched in each item's text (strings
// without quotes), and in "type text" for a typed item ("int 4"); a missing value reads as
// "missing".
bool MatchesRegex(const ConsoleReading& reading, const ConsoleRegex& regex);

// Numbers compare as numbers: ints exactly, floats within 1e-4 (or a float's own precision,
// 1 part in 10^6, for large values). With `lenient`, a string that is a number in full
// compares as that number (labels print numbers as text).
bool JsonNear(const Json& expected, const Json& actual, bool lenient);

}  // namespace outpost
