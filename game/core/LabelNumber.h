#pragma once
// The decimal number a counting label shows.
#include <charconv>
#include <string>

#include "platform/ui/Text.h"

namespace outpost {

// True (and the number in `out`) when the label's whole text is a decimal number.
inline bool ParseLabel(const Text& label, int& out) {
  const std::string& t = label.GetText();
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, out);
  return ec == std::errc() && p == end && !t.empty();
}

}  // namespace outpost
