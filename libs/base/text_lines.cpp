/*
 * Cuts text at each line feed into views, then adds whatever follows the last feed, so the result
 * is never empty.
 */
#include "base/text_lines.h"

namespace vq::base {

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace vq::base
