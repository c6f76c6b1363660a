/*
 * Splits console lines into words, parses numbers and booleans strictly, and prints JSON values as
 * stable text. TakeWord consumes the front of the caller's view, so repeated calls walk along a
 * line, while SplitLastWord cuts from the back. On the printing side FormatJson recurses through
 * lists and records, handing floats to FormatNumber and strings to Quote. No state is kept between
 * calls, and returned views point into the caller's text, so they must not outlive it.
 */
#include "platform/console/ConsoleText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/console/ConsoleError.h"

namespace outpost::console {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Index of the quote that closes the string opening at text[0], or npos.
size_t ClosingQuote(std::string_view text) {
  // A backslash skips the character after it: in "a\"b" the quote at index 3 is passed over and 5
  // is returned.
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i;
  }
  return std::string_view::npos;
}

// The JSON parser decodes the escapes. Its exception for a bad one becomes nullopt, which TakeWord
// reports as an error and Unquote answers by keeping the raw text.
std::optional<std::string> DecodeQuoted(std::string_view quoted) {
  try {
    Json j = Json::parse(quoted);
    if (j.is_string()) return j.get<std::string>();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}
}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool TakeWord(std::string_view& rest, std::string& word) {
  rest = Trim(rest);
  if (rest.empty()) return false;
  if (rest.front() == '"') {
    size_t close = ClosingQuote(rest);
    if (close == std::string_view::npos) throw ConsoleError("unterminated quoted text: " + std::string(rest));
    auto decoded = DecodeQuoted(rest.substr(0, close + 1));
    if (!decoded) throw ConsoleError("bad quoted text: " + std::string(rest.substr(0, close + 1)));
    word = *decoded;
    rest.remove_prefix(close + 1);
    // Rejects "a"b instead of reading it as two words. By now `word` and `rest` have already
    // changed, so a caller that catches this must not continue from them.
    if (!rest.empty() && !IsSpace(rest.front()))
      throw ConsoleError("quoted text must be followed by a space: " + std::string(rest));
    return true;
  }
  // A quote counts only at the start of a word: ab"c d" yields ab"c and leaves the rest for the
  // next call, which trims the leading space.
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  word = std::string(rest.substr(0, end));
  rest.remove_prefix(end);
  return true;
}

std::string Unquote(std::string_view text) {
  // The first closing quote must also be the last character, so "a" "b" comes back unchanged.
  if (text.size() >= 2 && text.front() == '"' && ClosingQuote(text) == text.size() - 1)
    if (auto decoded = DecodeQuoted(text)) return *decoded;
  return std::string(text);
}

bool SplitLastWord(std::string_view text, std::string_view& head, std::string_view& last) {
  text = Trim(text);
  size_t i = text.size();
  while (i > 0 && !IsSpace(text[i - 1])) --i;
  // No white space inside the trimmed text means a single word or none; `head` and `last` are then
  // left untouched.
  if (i == 0) return false;
  head = Trim(text.substr(0, i));
  last = text.substr(i);
  return !head.empty() && !last.empty();
}

std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  char first = text.front();
  if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '.')) return std::nullopt;
  // strtod alone would also take hex, leading spaces and "inf". The first-character test refuses
  // "+5", and this loop refuses "0x10" and "-inf".
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return std::nullopt;
  // strtod needs a terminating null, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  // Text such as "1-2" stops the parse early, and "1e400" overflows to infinity; both are refused.
  if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long long> ParseInteger(std::string_view text) {
  long long v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12.5" stops at the dot and a value beyond long long sets `ec`, so both give nullopt and a
  // caller can still try ParseNumber.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::string FormatNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return "0";  // also for -0
  char buf[48];
  // Whole numbers of moderate size print all their digits: 1500000 stays "1500000", where %g would
  // give "1.5e+06".
  if (std::floor(v) == v && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  float f = static_cast<float>(v);
  // A value that survives the trip through float is printed with the fewest digits that restore
  // that float. 0.10000000149011612 passes this test, and one digit, "0.1", already reads back as
  // the same float. Nine digits suffice for any float.
  if (static_cast<double>(f) == v) {
    for (int p = 1; p <= 9; ++p) {
      std::snprintf(buf, sizeof buf, "%.*g", p, v);
      if (std::strtof(buf, nullptr) == f) return buf;
    }
  }
  // Seventeen significant digits restore any finite double, so the loop returns by its last pass.
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, v);
    if (std::strtod(buf, nullptr) == v) return buf;
  }
  return buf;
}

std::string Quote(std::string_view text) {
  // Invalid UTF-8 is replaced rather than making dump throw, and valid non-ASCII text is kept
  // unescaped.
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string FormatJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer: return std::to_string(j.get<int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(j.get<uint64_t>());
    case Json::value_t::number_float: return FormatNumber(j.get<double>());
    case Json::value_t::string: return Quote(j.get_ref<const std::string&>());
    case Json::value_t::array: {
      std::string out = "[";
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out += ", ";
        out += FormatJson(j[i]);
      }
      return out + "]";
    }
    case Json::value_t::object: {
      std::string out = "{";
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ", ";
        out += Quote(it.key());
        out += ": ";
        out += FormatJson(it.value());
        first = false;
      }
      return out + "}";
    }
    default: return j.dump();
  }
}

void AppendItem(std::string& list, std::string_view item, std::string_view separator) {
  // The test is on the list text, not on a count: after an empty first item the list is still
  // empty, so the next item gets no separator.
  if (!list.empty()) list.append(separator);
  list.append(item);
}

bool IsObjectRef(const Json& value) {
  // The size checks keep a record that merely has an "$id" among other fields from being taken for
  // a reference.
  return value.is_object() && value.contains("$id") && (value.size() == 1 || (value.size() == 2 && value.contains("path")));
}

Json RefsToPaths(const Json& value) {
  // A reference without a path becomes null, so its id is dropped.
  if (IsObjectRef(value)) return value.contains("path") ? value["path"] : Json(nullptr);
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& e : value) out.push_back(RefsToPaths(e));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = RefsToPaths(it.value());
    return out;
  }
  return value;
}

}  // namespace outpost::console
