/*
 * Builds the JSON object that describes the measured process, its card and its monitor, and holds
 * the lookups that supply its parts. The refresh rate is later read back from that JSON, so the
 * key names written here and read in `display_max_hz` must agree.
 */
#include "engine/game_display_object.h"

#include <algorithm>

#include "base/json_lookup.h"

namespace vq::engine {
namespace {

base::Json text_or_null(const std::optional<std::string>& text) {
  return text ? base::Json(*text) : base::Json();
}

}  // namespace

// `target` must be set, as it is dereferenced without a test. Unknown parts are written as null,
// so the object has the same keys each time.
base::Json game_display_json(const GameDisplay& display) {
  base::Json object = base::Json::object();
  object["pid"] = display.target->pid;
  object["kind"] = display.is_game ? "game" : "app";
  object["name"] = display.target->exe;
  object["game_gpu"] = text_or_null(display.game_gpu);
  object["stats_gpu"] = text_or_null(display.stats_gpu);
  object["luid"] = text_or_null(display.luid);
  object["monitor"] = display.monitor ? sys::display_json(*display.monitor) : base::Json();
  object["monitors"] = display.monitors;
  return object;
}

// An unknown LUID and one that the map lacks give the same empty result.
std::optional<std::string> adapter_description(const std::map<std::string, std::string>& adapters,
                                               const std::optional<std::string>& luid) {
  if (!luid) return std::nullopt;
  const auto adapter = adapters.find(*luid);
  if (adapter == adapters.end()) return std::nullopt;
  return adapter->second;
}

// The device name must match exactly, including case. The result is a copy, independent of the
// list's next refresh.
std::optional<sys::DisplayInfo> display_named(std::span<const sys::DisplayInfo> displays,
                                              const std::optional<std::string>& device) {
  if (!device) return std::nullopt;
  const auto display = std::find_if(displays.begin(), displays.end(),
                                    [&device](const sys::DisplayInfo& info) { return info.name == *device; });
  if (display == displays.end()) return std::nullopt;
  return *display;
}

// The fallback also applies when the object exists but its monitor is null: with a start value of
// 60 that gives 60, while a monitor reporting 144 gives 144.
std::optional<double> display_max_hz(const std::optional<base::Json>& game_display,
                                     std::optional<double> start_max_hz) {
  if (game_display) {
    const std::optional<double> hz =
        base::json_double(base::json_member(base::json_member(*game_display, "monitor"), "max_hz"));
    if (hz) return hz;
  }
  return start_max_hz;
}

}  // namespace vq::engine
