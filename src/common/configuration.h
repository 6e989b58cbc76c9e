// The installation settings: built-in defaults with config.json of the program folder merged over
// them. One JSON object, built once at start, never changed or written back.
#pragma once

#include <optional>

#include "base/json.h"

namespace vq::common {

// The built-in defaults, keys in their fixed order.
base::Json default_configuration();

// The defaults with the file's value merged over them, shallowly: an entry of the file replaces a
// default where it stands or is added at the end, in the file's order; a key that is not empty and
// starts with "_" is a comment and is skipped. A file that is missing (nothing) or holds anything
// but an object gives the defaults alone. The caller reads config.json with core::read_json_file.
base::Json build_configuration(const std::optional<base::Json>& config_file);

}  // namespace vq::common
