#pragma once
// A regular expression (ECMAScript) for `expect ... ~ REGEX`. Kept behind this class so that
// one file alone compiles <regex>.
#include <memory>
#include <string>
#include <string_view>

namespace outpost {

class ConsoleRegex {
 public:
  // Throws ConsoleError for a malformed pattern.
  explicit ConsoleRegex(std::string_view pattern);
  ~ConsoleRegex();
  ConsoleRegex(ConsoleRegex&&) noexcept;
  ConsoleRegex& operator=(ConsoleRegex&&) noexcept;

  // Whether the pattern matches somewhere in `text`.
  bool Search(const std::string& text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace outpost
