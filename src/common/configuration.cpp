/*
 * Supplies the built-in settings and lays the entries of an optional settings object over them.
 * Each call builds a fresh object, so a caller may change its result without touching the
 * defaults. File values are taken as they are, with no check of type or range, so a reader of a
 * setting must be ready for another type than the default's.
 */
#include "common/configuration.h"

#include <string>

namespace vq::common {

base::Json default_configuration() {
  using base::Json;
  Json games = Json::array();
  Json black_ops = Json::object();
  black_ops["name"] = "Black Ops 7";
  black_ops["exe"] = "cod25-cod.exe";
  black_ops["cfg"] = "cod25";
  black_ops["main"] = true;
  games.push_back(std::move(black_ops));
  Json modern_warfare = Json::object();
  modern_warfare["name"] = "Modern Warfare 4";
  modern_warfare["exe"] = "cod.exe";
  modern_warfare["cfg"] = "cod26";
  games.push_back(std::move(modern_warfare));

  Json config = Json::object();
  config["platform"] = "auto";
  config["battlenet_code"] = "Auks";
  config["battlenet_exe"] = "";
  config["steam_appid"] = 1938090U;
  config["custom_command"] = "";
  config["game_dir"] = "";
  config["game_process_names"] = Json::array({"cod25-cod.exe", "cod.exe"});
  config["games"] = std::move(games);
  config["ping_target"] = "1.1.1.1";
  config["lhm_url"] = "http://127.0.0.1:8085/data.json";
  config["auto_start_lhm"] = true;
  config["port"] = 8765U;
  config["game_config_file"] = "";
  config["record_hotkey"] = "Ctrl+0";
  config["record_hotkey_seconds"] = 30U;
  config["record_beep"] = true;
  config["alert_beep"] = false;
  config["alert_beep_cooldown"] = 4U;
  config["server_watch"] = true;
  config["server_geoip"] = true;
  config["bios_check_online"] = true;
  config["cpu_game_per_core"] = true;
  config["captures_max_mb"] = 300U;
  config["low_priority"] = true;
  config["tray"] = true;
  return config;
}

base::Json build_configuration(const std::optional<base::Json>& config_file) {
  base::Json config = default_configuration();
  if (!config_file || !config_file->is_object()) return config;
  for (const auto& [key, value] : config_file->items()) {
    // The emptiness test comes first because front() on an empty string is undefined; an empty key
    // is merged like an ordinary one.
    const bool comment = !key.empty() && key.front() == '_';
    // Whole values are replaced: a file with one entry in `games` leaves one game, not three.
    if (!comment) config[key] = value;
  }
  return config;
}

}  // namespace vq::common
