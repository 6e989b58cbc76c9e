/*
 * Turns the live boost preferences to and from JSON and holds the rules that need no shared state:
 * which modes exist, how often each purges and when a purge pays off. Stored objects and request
 * bodies go through the same type and mode checks, so a bad value leaves the setting it would have
 * replaced.
 */
#include <array>

#include "base/json_lookup.h"
#include "gamemode/live_boost.h"

namespace vq::gamemode {
namespace {

// A mode added here also needs its case in standby_interval, or it behaves like "start".
constexpr std::array kStandbyModes{std::string_view("start"), std::string_view("15m"),
                                   std::string_view("45m")};
constexpr std::uint64_t kGiBPages = 262144;  // 1 GiB of 4 KiB pages

bool known_mode(std::string_view mode) {
  return std::find(kStandbyModes.begin(), kStandbyModes.end(), mode) != kStandbyModes.end();
}

}  // namespace

LiveboostSettings liveboost_settings_from(const base::Json* stored) {
  LiveboostSettings settings;
  const base::Json* object = base::json_object(stored);
  if (object == nullptr) return settings;
  settings.timer = base::json_bool(base::json_member(object, "timer")).value_or(settings.timer);
  settings.standby = base::json_bool(base::json_member(object, "standby")).value_or(settings.standby);
  if (const auto mode = base::json_text(base::json_member(object, "standby_mode")); mode && known_mode(*mode))
    settings.standby_mode = std::string(*mode);
  // Zero is refused because free memory can never be below it, which would silently stop the
  // conditional purges.
  if (const auto min = base::json_uint(base::json_member(object, "standby_min_mb")); min && *min > 0)
    settings.standby_min_mb = *min;
  return settings;
}

base::Json liveboost_settings_json(const LiveboostSettings& settings) {
  return base::Json{{"timer", settings.timer},
                    {"standby", settings.standby},
                    {"standby_mode", settings.standby_mode},
                    {"standby_min_mb", settings.standby_min_mb}};
}

// Valid members are applied even when others are wrong, and a value equal to the current one still
// counts as given. The free-memory minimum is not read from the body.
bool merge_liveboost_settings(LiveboostSettings& settings, const base::Json& body) {
  bool any = false;
  if (const auto timer = base::json_bool(base::json_member(body, "timer"))) {
    settings.timer = *timer;
    any = true;
  }
  if (const auto standby = base::json_bool(base::json_member(body, "standby"))) {
    settings.standby = *standby;
    any = true;
  }
  if (const auto mode = base::json_text(base::json_member(body, "standby_mode")); mode && known_mode(*mode)) {
    settings.standby_mode = std::string(*mode);
    any = true;
  }
  return any;
}

std::optional<std::chrono::seconds> standby_interval(std::string_view mode) {
  if (mode == "15m") return std::chrono::seconds(900);
  if (mode == "45m") return std::chrono::seconds(2700);
  return std::nullopt;
}

bool purge_worthwhile(const sys::MemoryLists& lists, std::uint64_t min_free_mb) {
  // Both limits must hold: 300000 standby pages with 1200 MB free against a minimum of 1536 pass,
  // while exactly 1536 MB free does not.
  return lists.standby_pages >= kGiBPages && lists.free_mb() < min_free_mb;
}

}  // namespace vq::gamemode
