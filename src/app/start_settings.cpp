#include "app/start_settings.h"

#include "app/json_fields.h"

namespace vq::app {
namespace {

constexpr std::int64_t kDefaultRecordSeconds = 30;

bool config_alert_beep(const base::Json& config) { return is_true(member(config, "alert_beep")); }

}  // namespace

base::Json start_preferences(const base::Json& config, const std::optional<base::Json>& file) {
  base::Json preferences = base::Json::object();
  preferences["alert_beep"] = config_alert_beep(config);
  if (file && file->is_object()) {
    for (const auto& [key, value] : file->items()) {
      if (key != "promo") preferences[key] = value;
    }
  }
  if (!is_true(member(preferences, "alert_beep_user"))) preferences["alert_beep"] = config_alert_beep(config);
  if (!preferences.contains("rec_duration")) {
    preferences["rec_duration"] =
        signed_integer(member(config, "record_hotkey_seconds")).value_or(kDefaultRecordSeconds);
  }
  if (!preferences.contains("rec_delay")) preferences["rec_delay"] = 0;
  return preferences;
}

std::vector<AffinityRecord> load_affinity_records(const base::Json& list) {
  std::vector<AffinityRecord> records;
  if (!list.is_array()) return records;
  for (const auto& entry : list) {
    const auto pid = non_negative_integer(member(entry, "pid"));
    const auto name = text_value(member(entry, "name"));
    const auto create = signed_integer(member(entry, "create"));
    const auto orig = non_negative_integer(member(entry, "orig"));
    if (pid && name && create && orig) records.push_back({*pid, *name, *create, *orig});
  }
  return records;
}

}  // namespace vq::app
