#pragma once
// Reading the words of a console line and printing values in the console's stable formats.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Codec.h"

namespace outpost::console {

std::string_view Trim(std::string_view s);

// Takes the next word from `rest`: a double-quoted string (JSON escapes, the quotes removed)
// or the characters up to the next white space. Returns false when `rest` holds only white
// space; throws ConsoleError on an unterminated quote.
bool TakeWord(std::string_view& rest, std::string& word);
// The text itself, or its decoded content when the whole text is one double-quoted string.
std::string Unquote(std::string_view text);
// Splits off the last white-space separated word: "Canvas/Main Panel true" -> "Canvas/Main Panel", "true".
bool SplitLastWord(std::string_view text, std::string_view& head, std::string_view& last);

// Whole-text parses; nothing else (no leading "+", no hex, no "inf").
std::optional<double> ParseNumber(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

// The shortest text that reads back as the same number; a float-sized value prints as a
// float would ("0.1", not "0.10000000149011612").
std::string FormatNumber(double value);
// Compact JSON with ", " and ": " separators and numbers as FormatNumber prints them.
std::string FormatJson(const Json& value);
// A string in double quotes with JSON escapes.
std::string Quote(std::string_view text);

// Adds `item` to a list in text, with `separator` before every item but the first.
void AppendItem(std::string& list, std::string_view item, std::string_view separator = ", ");

// Object references as the engine writes them ({"$id": 7, "path": "Canvas/mmPanel"}).
bool IsObjectRef(const Json& value);
// The same value with every object reference replaced by its object's path.
Json RefsToPaths(const Json& value);

}  // namespace outpost::console
