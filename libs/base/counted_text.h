// A count with the words it agrees with, so that a count of one reads in the singular.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vq::base {

// `one` for a count of one (written out whole, "1 carpeta"); else `many` with "{}" replaced by the
// count ("{} carpetas").
std::string counted_text(std::uint64_t count, std::string_view one, std::string_view many);

}  // namespace vq::base
