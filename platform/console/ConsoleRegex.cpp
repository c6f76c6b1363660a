// g++ 12 reports uninitialised std::function members inside <regex> under the sanitizer
// build; the report is about library code and wrong, and it would be the build's only warning.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "platform/console/ConsoleRegex.h"

#include <regex>

#include "platform/console/ConsoleError.h"

namespace outpost {

struct ConsoleRegex::Impl {
  std::regex regex;
};

ConsoleRegex::ConsoleRegex(std::string_view pattern) : impl_(std::make_unique<Impl>()) {
  try {
    impl_->regex = std::regex(std::string(pattern), std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    throw ConsoleError("bad regular expression \"" + std::string(pattern) + "\": " + e.what());
  }
}

ConsoleRegex::~ConsoleRegex() = default;
ConsoleRegex::ConsoleRegex(ConsoleRegex&&) noexcept = default;
ConsoleRegex& ConsoleRegex::operator=(ConsoleRegex&&) noexcept = default;

bool ConsoleRegex::Search(const std::string& text) const { return std::regex_search(text, impl_->regex); }

}  // namespace outpost
