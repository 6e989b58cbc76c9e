#include "base/counted_text.h"

#include <fmt/format.h>

namespace vq::base {

std::string counted_text(std::uint64_t count, std::string_view one, std::string_view many) {
  if (count == 1) return std::string(one);
  return fmt::format(fmt::runtime(many), count);
}

}  // namespace vq::base
