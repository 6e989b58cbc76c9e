// Settings texts of key-value lines, such as a game's user.cfg.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vq::base {

struct ConfigLine {
  std::string key;   // the first word
  std::string rest;  // what follows the first white space, trimmed
  bool operator==(const ConfigLine&) const = default;
};

// The next key-value line of `text` from `cursor` (a byte offset the call advances), or nothing at the
// end. Lines end at LF (a CR before it belongs to the separator); white space (Unicode White_Space) is
// trimmed; empty lines and lines starting with "#" or "//" are skipped.
std::optional<ConfigLine> next_config_line(std::string_view text, std::size_t& cursor);

}  // namespace vq::base
