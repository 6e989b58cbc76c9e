// Local calendar time in the time zone currently set in Windows.
#pragma once

#include <string>
#include <string_view>

#include "base/civil_time.h"

namespace vq::core {

// The local time of a Unix time (negative and NaN as 0); the UTC calendar time when Windows cannot
// convert it.
base::LocalDateTime unix_to_local_time(double unix_secs);

// The pattern with %Y %m %d %H %M %S replaced by the local time's fields (see base::format_date_time).
std::string format_local_time(double unix_secs, std::string_view pattern);

}  // namespace vq::core
