#include "base/config_lines.h"

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::base {

std::optional<ConfigLine> next_config_line(std::string_view text, std::size_t& cursor) {
  while (cursor < text.size()) {
    const std::size_t end = text.find('\n', cursor);
    std::string_view line =
        text.substr(cursor, end == std::string_view::npos ? std::string_view::npos : end - cursor);
    cursor = end == std::string_view::npos ? text.size() : end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim_white_space(line);
    if (line.empty() || line.starts_with('#') || line.starts_with("//")) continue;
    for (std::size_t at = 0; at < line.size();) {
      const auto step = decode_utf8_at(line, at);
      const std::size_t length = step ? step->length : 1;
      if (step && is_white_space(step->character)) {
        return ConfigLine{std::string(line.substr(0, at)),
                          std::string(trim_white_space(line.substr(at + length)))};
      }
      at += length;
    }
    return ConfigLine{std::string(line), {}};
  }
  return std::nullopt;
}

}  // namespace vq::base
