// Windows services through sc.exe: their start type, with the registry as the fallback when sc.exe
// refuses, and a stop that waits until the service has stopped.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace vq::tweaks {

enum StartType : std::int64_t { kStartAuto = 2, kStartManual = 3, kStartDisabled = 4 };

// sc.exe "config" with the mode of the type; when sc.exe refuses, Start (and for automatic
// DelayedAutostart) are written under the service's key. False when both were refused.
bool set_service_start(std::string_view name, std::int64_t type, bool delayed);

struct ServiceStart {
  bool readable = false;
  std::int64_t type = 0;
  std::int64_t delayed = 0;  // DelayedAutostart, 0 when missing
};
ServiceStart read_service_start(std::string_view name);

// Stops the service and asks up to five times, half a second apart, whether it has stopped. With a
// generation, the wait ends as soon as `current` has moved past it. Whether it was seen stopped (or
// sc.exe no longer answers for it).
bool stop_service_and_wait(std::string_view name, const std::atomic<std::uint64_t>* current = nullptr,
                           std::uint64_t generation = 0);

// sc.exe "start" and "query".
void start_service(std::string_view name, std::uint64_t limit_secs);
std::string query_service(std::string_view name, std::uint64_t limit_secs);

}  // namespace vq::tweaks
