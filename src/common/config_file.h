// The configuration of this run read from the program folder (Windows only: it needs libs/core).
#pragma once

#include "base/json.h"

namespace vq::common {

// build_configuration over config.json of the program folder, read with core::read_json_file (a
// missing, unreadable or invalid file, or one with a byte-order mark, gives the defaults alone).
base::Json load_configuration();

}  // namespace vq::common
