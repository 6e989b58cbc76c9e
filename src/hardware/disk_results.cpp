/*
 * Sets one drive's result in a by-value copy of the results, without touching the file.
 */
#include "hardware/disk_results.h"

#include <string>

namespace vq::hardware {

base::Json with_disk_result(base::Json results, std::string_view letter, const base::Json& result) {
  if (!results.is_object()) results = base::Json::object();
  results[std::string(letter)] = result;
  return results;
}

}  // namespace vq::hardware
