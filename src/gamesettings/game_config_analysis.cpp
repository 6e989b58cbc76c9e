/*
 * Chooses the settings file, decodes it, parses it into entries and hands these, with the result
 * object, to the judging step. The result gets its default members before the file is opened, so
 * the early returns still give callers the same basic shape. Members of the configuration with a
 * missing or unsuitable value are treated as not given.
 */
#include "gamesettings/game_config_analysis.h"

#include <filesystem>
#include <vector>

#include "base/file_path.h"
#include "common/cfg_values.h"
#include "core/file_times.h"
#include "core/local_time.h"
#include "gamesettings/config_judgement.h"
#include "gamesettings/config_paths.h"
#include "gamesettings/config_text.h"
#include "gamesettings/settings_file_search.h"

namespace vq::gamesettings {
namespace {

using base::Json;

constexpr std::size_t kListedFiles = 12;
constexpr std::string_view kShownTime = "%Y-%m-%d %H:%M";

// The pointer leads into `configuration`, so it holds only while that object lives and is not
// changed.
const Json* setting(const Json& configuration, std::string_view key) {
  if (!configuration.is_object()) return nullptr;
  const auto found = configuration.find(key);
  return found == configuration.end() ? nullptr : &*found;
}

std::optional<std::string> text_setting(const Json& configuration, std::string_view key) {
  const Json* value = setting(configuration, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// Items of `_cfg_avoid` that are not strings are skipped, and the rest of the list still counts.
ConfigPreference preference_of(const Json& configuration) {
  ConfigPreference preference;
  preference.prefer = text_setting(configuration, "_cfg_prefer");
  if (const Json* avoid = setting(configuration, "_cfg_avoid"); avoid != nullptr && avoid->is_array()) {
    for (const Json& item : *avoid) {
      if (item.is_string()) preference.avoid.push_back(item.get<std::string>());
    }
  }
  preference.strict = common::cfg_value_truthy(setting(configuration, "_cfg_strict"));
  return preference;
}

// Keeps the order it is given and stops at 12. An item without a usable path or time is still
// listed, with an empty name and path or with time 0, the Unix epoch shown in local time.
Json listed_files(const Json& files) {
  Json listed = Json::array();
  for (const Json& file : files) {
    if (listed.size() == kListedFiles) break;
    const std::string path = file.is_object() && file.contains("path") && file["path"].is_string()
                                 ? file["path"].get<std::string>()
                                 : std::string();
    const double mtime = file.is_object() && file.contains("mtime") && file["mtime"].is_number()
                             ? file["mtime"].get<double>()
                             : 0.0;
    Json item = Json::object();
    item["name"] = std::string(path_file_name(path));
    item["path"] = path;
    item["mtime"] = core::format_local_time(mtime, kShownTime);
    listed.push_back(std::move(item));
  }
  return listed;
}

}  // namespace

std::optional<double> file_mtime_unix(std::string_view path) {
  return core::last_write_unix_seconds(base::path_from_utf8(path));
}

Json analyze_game_config(const Json& configuration, const Json& check_context,
                         const std::optional<std::string>& dlss_mode_advice) {
  const GameConfigChoice choice =
      choose_game_config_file(text_setting(configuration, "game_config_file"), preference_of(configuration));
  const Json* game = setting(configuration, "_cfg_game_name");
  Json analysis = Json::object();
  analysis["path"] = choice.path ? Json(*choice.path) : Json(nullptr);
  // A missing or empty name becomes an empty string, not null.
  analysis["game"] = common::cfg_value_truthy(game) ? *game : Json("");
  analysis["files"] = listed_files(choice.files);
  analysis["entries"] = Json::array();
  analysis["checks"] = Json::array();
  analysis["worker"] = nullptr;
  analysis["snapshot"] = Json::object();
  analysis["render"] = nullptr;
  analysis["facts"] = Json::object();
  // Having no file to analyse is not reported as an error: the defaults go back without an `error`
  // member.
  if (!choice.path) return analysis;

  base::Result<std::string> text = decode_config_text(base::path_from_utf8(*choice.path));
  if (!text) {
    // `path` and `files` are already filled in, so the caller can still show which file could not
    // be read.
    analysis["error"] = text.error();
    return analysis;
  }
  std::vector<Json> entries = parse_game_config_lines(*text);
  // A time that cannot be read leaves `mtime` out and does not stop the analysis.
  if (const std::optional<double> mtime = file_mtime_unix(*choice.path)) {
    analysis["mtime"] = core::format_local_time(*mtime, kShownTime);
  }
  // `entries` is moved away here and must not be used afterwards.
  judge_config_entries(std::move(entries), check_context, dlss_mode_advice, analysis);
  return analysis;
}

}  // namespace vq::gamesettings
