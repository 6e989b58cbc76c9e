// JSON written out in a test, read by the program's own reader.
#pragma once

#include <string_view>

#include "base/json.h"

namespace vq::controller {

inline base::Json json_of(std::string_view text) { return base::parse_json(text).value(); }

}  // namespace vq::controller
