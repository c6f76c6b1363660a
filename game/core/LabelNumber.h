#pragma once
// The decimal number a counting label shows.
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/ui/Text.h"

namespace outpost {

// The whole text as a decimal number ("1500"); nothing for anything else.
inline std::optional<int> ParseLabelInt(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// True (and the number in `out`) when the label's whole text is a decimal number.
inline bool ParseLabel(const Text& label, int& out) {
  std::optional<int> v = ParseLabelInt(label.GetText());
  if (v) out = *v;
  return v.has_value();
}

}  // namespace outpost
