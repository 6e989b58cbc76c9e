// Other programs that poll the sensors, light up the RGB or measure frames, which the live page names
// because they can cost the game frames.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "core/processes.h"

namespace vq::engine {

struct PollerApp {
  std::string_view exe;  // lower-case executable file name
  std::string_view name;
  std::string_view kind;
};

// The known app of a lower-case executable name.
std::optional<PollerApp> known_poller_app(std::string_view exe_lower);

// {name, kind} of each known app in the process list, once per app, in list order; `excluded` holds
// the program's own processes.
base::Json running_poller_apps(const std::vector<core::ProcInfo>& processes,
                               const std::set<std::uint32_t>& excluded);

}  // namespace vq::engine
