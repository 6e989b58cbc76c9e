// A compiled regular expression (Perl syntax, inline flags such as (?i)), the one way the program
// matches patterns. "^" and "$" are the ends of the whole text, even one with line breaks inside
// ("(?m)" asks for line ends). The engine behind it stays inside pattern.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq::base {

class Pattern {
 public:
  // An expression that does not compile is a programming error and throws.
  explicit Pattern(std::string_view expression);
  ~Pattern();
  Pattern(Pattern&&) noexcept;
  Pattern& operator=(Pattern&&) noexcept;

  // Whether the pattern is found anywhere in the text.
  bool found_in(std::string_view text) const;

  // The first match: group 0 is the whole match, then each group, nothing where a group took no part.
  std::optional<std::vector<std::optional<std::string>>> search(std::string_view text) const;

  // The text with every match replaced by `with`, taken literally.
  std::string replace_all(std::string_view text, std::string_view with) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace vq::base
