/*
 * Turns Unix times into text with a replaceable formatter, falling back to UTC while none is set.
 */
#include "network/local_clock.h"

#include <cmath>
#include <mutex>

#include "base/civil_time.h"

namespace vq::network {
namespace {

std::mutex format_mutex;
// A static inside the function is built on first use, so the formatter can be set during start-up.
std::function<std::string(double, std::string_view)>& format_slot() {
  static std::function<std::string(double, std::string_view)> format;
  return format;
}

std::string format_time(double unix_secs, std::string_view pattern) {
  std::function<std::string(double, std::string_view)> format;
  {
    // Only the copy is made under the lock; a slow formatter then blocks no other thread, and one
    // that sets a new format does not deadlock.
    std::lock_guard guard(format_mutex);
    format = format_slot();
  }
  if (format) return format(unix_secs, pattern);
  return base::format_date_time(base::utc_from_unix(unix_secs), pattern);
}

}  // namespace

void set_local_time_format(std::function<std::string(double, std::string_view)> format) {
  std::lock_guard guard(format_mutex);
  format_slot() = std::move(format);
}

std::string local_minute_text(double unix_secs) { return format_time(unix_secs, "%Y-%m-%d %H:%M"); }
std::string local_clock_text(double unix_secs) { return format_time(unix_secs, "%H:%M"); }

}  // namespace vq::network
