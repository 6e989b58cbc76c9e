// A text cut into its lines.
#pragma once

#include <string_view>
#include <vector>

namespace vq::base {

// The pieces of `text` between its line feeds, the feeds left out. n feeds give n + 1 pieces: a text
// that ends with a feed ends with an empty piece, and an empty text is one empty piece. A CR before a
// feed stays in its piece. The pieces point into `text`.
std::vector<std::string_view> lines_of(std::string_view text);

}  // namespace vq::base
