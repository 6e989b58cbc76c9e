// The one JSON value of the program: objects keep the order their keys were written in, and
// numbers keep their kind (unsigned, negative integer, double) through reading and writing.
#pragma once

#include <nlohmann/json.hpp>

namespace vq::base {

using Json = nlohmann::ordered_json;

}  // namespace vq::base
