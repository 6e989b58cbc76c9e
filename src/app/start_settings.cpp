/*
 * Builds the start's preferences and live view from the configuration and the saved file, and
 * turns a saved affinity list into typed records. Missing values fall back to defaults, while an
 * incomplete affinity record is dropped.
 */
#include "app/start_settings.h"

#include <memory>
#include <utility>

#include "base/json_lookup.h"

namespace vq::app {
namespace {

constexpr std::int64_t kDefaultRecordSeconds = 30;

bool config_alert_beep(const base::Json& config) {
  return base::json_bool(base::json_member(config, "alert_beep")).value_or(false);
}

}  // namespace

base::Json start_preferences(const base::Json& config, const std::optional<base::Json>& file) {
  base::Json preferences = base::Json::object();
  preferences["alert_beep"] = config_alert_beep(config);
  if (file && file->is_object()) {
    for (const auto& [key, value] : file->items()) {
      if (key != "promo") preferences[key] = value;
    }
  }
  // The loop has copied the file's alert_beep, so it is put back here unless alert_beep_user is
  // true. With false in the configuration, a file holding only alert_beep true gives false; with
  // alert_beep_user true as well it gives true.
  if (!base::json_bool(base::json_member(preferences, "alert_beep_user")).value_or(false))
    preferences["alert_beep"] = config_alert_beep(config);
  // Only absence counts: a saved value of another type is kept as it is.
  if (!preferences.contains("rec_duration")) {
    preferences["rec_duration"] =
        base::json_int(base::json_member(config, "record_hotkey_seconds")).value_or(kDefaultRecordSeconds);
  }
  if (!preferences.contains("rec_delay")) preferences["rec_delay"] = 0;
  return preferences;
}

std::vector<AffinityRecord> load_affinity_records(const base::Json& list) {
  std::vector<AffinityRecord> records;
  if (!list.is_array()) return records;
  for (const auto& entry : list) {
    const auto pid = base::json_uint(base::json_member(entry, "pid"));
    const auto name = base::json_text(base::json_member(entry, "name"));
    const auto create = base::json_int(base::json_member(entry, "create"));
    const auto orig = base::json_uint(base::json_member(entry, "orig"));
    const auto prio = base::json_uint(base::json_member(entry, "prio"));
    if (!(pid && name && create && orig)) continue;
    records.push_back({*pid, std::string(*name), *create, *orig, std::nullopt});
    // A priority above 32 bits is left out rather than cut short; the record stays, as its
    // affinity mask is still usable.
    if (prio && *prio <= UINT32_MAX) records.back().prio = static_cast<std::uint32_t>(*prio);
  }
  return records;
}

common::SharedLiveView make_live_view(std::filesystem::path preference_file, const base::Json& config,
                                      const std::optional<base::Json>& file) {
  return std::make_shared<common::LiveView>(std::move(preference_file), start_preferences(config, file));
}

}  // namespace vq::app
