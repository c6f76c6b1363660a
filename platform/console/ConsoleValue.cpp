/*
 * Prints the values read by a console `get` and decides whether they satisfy an expected value or
 * a regex. A reading without items stands for a missing value throughout. ConsoleExpected::Parse
 * classifies the expected text once, and Matches applies that kind to the items, using JsonNear
 * for JSON. MatchesRegex works on printed text instead; in both, one matching item is enough.
 */
#include "platform/console/ConsoleValue.h"

#include <cmath>

#include "platform/console/ConsoleText.h"

namespace outpost {

using console::FormatJson;
using console::ParseInteger;
using console::ParseNumber;

ConsoleReading ConsoleReading::Missing(std::string label) { return {std::move(label), {}}; }

ConsoleReading ConsoleReading::Of(std::string label, Json value) {
  // The empty type marks the item as untyped: it prints without a prefix, and Matches compares it
  // leniently.
  return {std::move(label), {Item{"", std::move(value)}}};
}

std::string ConsoleReading::ValueText() const {
  if (items.empty()) return "missing";
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    if (!items[i].type.empty()) out += items[i].type + " ";
    out += FormatJson(items[i].value);
  }
  return out;
}

std::string ConsoleReading::Line() const { return label + " = " + ValueText(); }

ConsoleExpected ConsoleExpected::Parse(std::string_view raw) {
  ConsoleExpected e;
  std::string_view text = console::Trim(raw);
  e.text_ = std::string(text);
  if (text == "missing") {
    e.kind_ = kMissing;
    return e;
  }
  // Our own number reading first: JSON refuses ".5" and "5.".
  if (auto i = ParseInteger(text)) {
    // Integers are tried before doubles so that 500 stays an int and gets no float tolerance
    // against another int.
    e.kind_ = kJson;
    e.json_ = *i;
    return e;
  }
  // Also catches whole numbers too large for long long, which are then held as doubles.
  if (auto d = ParseNumber(text)) {
    e.kind_ = kJson;
    e.json_ = *d;
    return e;
  }
  try {
    e.json_ = Json::parse(text);
    e.kind_ = kJson;
  } catch (const std::exception&) {
    // Text that is not JSON is no error; it is compared as a bare word.
    e.kind_ = kBare;
  }
  return e;
}

namespace {
bool IsInteger(const Json& j) { return j.is_number_integer() || j.is_number_unsigned(); }

bool NumbersNear(const Json& expected, const Json& actual) {
  double x = expected.get<double>(), y = actual.get<double>();
  if (IsInteger(expected) && IsInteger(actual)) return x == y;
  double d = std::fabs(x - y);
  // The absolute limit serves small values and the relative one large values: 100000 and 100000.05
  // differ by 0.05, within the relative limit of about 0.1. An int against a float also gets this
  // tolerance.
  return d <= 1e-4 || d <= 1e-6 * std::max(std::fabs(x), std::fabs(y));
}
}  // namespace

bool JsonNear(const Json& e, const Json& a, bool lenient) {
  if (e.is_number()) {
    if (a.is_number()) return NumbersNear(e, a);
    // Leniency works one way: an expected 500 accepts the string "500", but an expected string
    // never accepts a number.
    if (lenient && a.is_string()) {
      const std::string& s = a.get_ref<const std::string&>();
      if (auto i = ParseInteger(s)) return NumbersNear(e, Json(*i));
      if (auto d = ParseNumber(s)) return NumbersNear(e, Json(*d));
    }
    return false;
  }
  if (e.is_string()) return a.is_string() && a.get_ref<const std::string&>() == e.get_ref<const std::string&>();
  if (e.is_boolean()) return a.is_boolean() && a.get<bool>() == e.get<bool>();
  if (e.is_null()) return a.is_null();
  if (e.is_array()) {
    if (!a.is_array() || a.size() != e.size()) return false;
    for (size_t i = 0; i < e.size(); ++i)
      if (!JsonNear(e[i], a[i], lenient)) return false;
    return true;
  }
  if (e.is_object()) {
    // With equal sizes, finding each expected key in `a` proves that neither side has extra keys.
    if (!a.is_object() || a.size() != e.size()) return false;
    for (auto it = e.begin(); it != e.end(); ++it) {
      auto found = a.find(it.key());
      if (found == a.end() || !JsonNear(it.value(), *found, lenient)) return false;
    }
    return true;
  }
  return e == a;
}

bool ConsoleExpected::Matches(const ConsoleReading& reading) const {
  // A stored string "missing" does not match here; quoting the expected word makes it a JSON
  // string that does.
  if (kind_ == kMissing) return reading.items.empty();
  for (const auto& item : reading.items) {
    bool typed = !item.type.empty();
    if (kind_ == kJson) {
      if (JsonNear(json_, item.value, !typed)) return true;
    } else if (item.value.is_string()) {
      if (item.value.get_ref<const std::string&>() == text_) return true;
    } else if (!typed && FormatJson(item.value) == text_) {
      // Reached by values JSON text cannot express: an expected nan is a bare word and equals what
      // FormatJson prints for a NaN.
      return true;
    }
  }
  return false;
}

bool MatchesRegex(const ConsoleReading& reading, const ConsoleRegex& regex) {
  if (reading.items.empty()) return regex.Search("missing");
  for (const auto& item : reading.items) {
    std::string plain = item.value.is_string() ? item.value.get<std::string>() : FormatJson(item.value);
    if (regex.Search(plain)) return true;
    // An int item 4 can thus match both ^4$ and ^int 4$.
    if (!item.type.empty() && regex.Search(item.type + " " + plain)) return true;
  }
  return false;
}

}  // namespace outpost
