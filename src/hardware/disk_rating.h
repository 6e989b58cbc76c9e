// A disk's score out of ten and its one-line note: from its measured sequential read speed when it
// has been tested, else from its bus and media type.
#pragma once

#include <string>

#include "base/json.h"

namespace vq::hardware {

struct DiskRating {
  base::Json score;  // a number with one decimal, or null
  std::string note;  // empty when nothing is known
};

// `disk` is a disk of the machine profile (its `bus` and `media`); `result` its stored test result
// (its `seq_read`, MiB/s). Either may lack the keys or be of another kind.
DiskRating disk_rating(const base::Json& disk, const base::Json& result);

}  // namespace vq::hardware
