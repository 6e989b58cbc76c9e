// The last speed-test result of every tested drive, kept in prueba_discos.json of the data folder:
// an object keyed by the upper-case drive letter, each value {seq_write, seq_read, iops, rand4k,
// date}.
#pragma once

#include <string_view>

#include "base/json.h"

namespace vq::hardware {

inline constexpr std::string_view kDiskResultsFile = "prueba_discos.json";

// The stored object; {} when the file is missing, unreadable, not JSON or not an object.
base::Json load_disk_results();

// Reads the file, puts the result under the letter (in place when the letter is there, else at the
// end) and stores it again, as one step that no other store of this process interleaves with. The
// file is replaced through a temporary file, so a crash mid-write keeps the former results. A failed
// write is ignored.
void store_disk_result(std::string_view letter, const base::Json& result);

// The results object with the letter's result set: `results` when it is an object, else {}.
base::Json with_disk_result(base::Json results, std::string_view letter, const base::Json& result);

}  // namespace vq::hardware
