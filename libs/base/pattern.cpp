#include "base/pattern.h"

#include <boost/regex.hpp>

namespace vq::base {

struct Pattern::Compiled {
  boost::regex regex;
};

// Every text the program matches is one value (a name, a key, a version), so "^" and "$" stand for its
// two ends; in Boost's own default they would also match around every line break inside it.
Pattern::Pattern(std::string_view expression)
    : compiled_(std::make_unique<Compiled>(Compiled{boost::regex(
          expression.begin(), expression.end(), boost::regex::perl | boost::regex::no_mod_m)})) {}

Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

bool Pattern::found_in(std::string_view text) const {
  return boost::regex_search(text.begin(), text.end(), compiled_->regex);
}

std::optional<std::vector<std::optional<std::string>>> Pattern::search(std::string_view text) const {
  boost::match_results<std::string_view::const_iterator> match;
  if (!boost::regex_search(text.begin(), text.end(), match, compiled_->regex)) return std::nullopt;
  std::vector<std::optional<std::string>> groups;
  groups.reserve(match.size());
  for (const auto& group : match) {
    groups.push_back(group.matched ? std::optional<std::string>(group.str()) : std::nullopt);
  }
  return groups;
}

std::string Pattern::replace_all(std::string_view text, std::string_view with) const {
  std::string out;
  boost::regex_replace(std::back_inserter(out), text.begin(), text.end(), compiled_->regex, std::string(with),
                       boost::regex_constants::format_literal);
  return out;
}

}  // namespace vq::base
