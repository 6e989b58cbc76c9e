// Local times as the network texts show them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vq::network {

// Formats a Unix time in local time; set by the program at start (UTC calendar time until then).
void set_local_time_format(std::function<std::string(double unix_secs, std::string_view pattern)> format);

// "%Y-%m-%d %H:%M" and "%H:%M" of a Unix time.
std::string local_minute_text(double unix_secs);
std::string local_clock_text(double unix_secs);

}  // namespace vq::network
