#include "app/launch_api.h"

#include <fmt/format.h>

#include "base/json_lookup.h"
#include "base/json_tree.h"

namespace vq::app {
namespace {

constexpr std::uint64_t kDefaultSteamAppId = 1938090;
constexpr std::string_view kDefaultBattlenetCode = "Auks";

enum class Launcher { steam, battlenet };

base::Json answer(bool ok, std::string_view msg) { return base::Json{{"ok", ok}, {"msg", msg}}; }

std::string text_or(const base::Json& config, std::string_view key, std::string_view fallback) {
  const base::Json* value = base::json_member(config, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

bool steam_install_found(const base::Json& installs) {
  const base::Json* games = base::json_array(base::json_member(installs, "cod"));
  if (games == nullptr) return false;
  for (const base::Json& game : *games) {
    if (game.is_object() && base::json_bool(base::json_member(game, "steam")) == true) return true;
  }
  return false;
}

bool truthy_member(const base::Json& object, std::string_view key) {
  const base::Json* value = base::json_member(object, key);
  return value != nullptr && base::json_truthy(*value);
}

Launcher automatic_launcher(const base::Json& installs) {
  if (steam_install_found(installs)) return Launcher::steam;
  if (truthy_member(installs, "bnet")) return Launcher::battlenet;
  if (truthy_member(installs, "steam")) return Launcher::steam;
  return Launcher::battlenet;
}

base::Json launch_steam(const LaunchIo& io, const base::Json& config) {
  const std::uint64_t app_id =
      base::json_uint(base::json_member(config, "steam_appid")).value_or(kDefaultSteamAppId);
  if (io.open_url(fmt::format("steam://rungameid/{}", app_id))) return answer(true, "Abriendo VQ en Steam…");
  return answer(false, "No se pudo lanzar: Steam no respondió.");
}

std::optional<std::string> battlenet_path(const base::Json& config, const base::Json& installs) {
  for (const base::Json* candidate :
       {base::json_member(config, "battlenet_exe"), base::json_member(installs, "bnet")}) {
    const std::optional<std::string_view> path = base::json_text(candidate);
    if (path && !path->empty()) return std::string(*path);
  }
  return std::nullopt;
}

base::Json launch_battlenet(const LaunchIo& io, const base::Json& config, const base::Json& installs) {
  const std::string code = text_or(config, "battlenet_code", kDefaultBattlenetCode);
  const std::optional<std::string> path = battlenet_path(config, installs);
  bool ok = false;
  if (path && io.file_exists(*path)) {
    ok = io.spawn_hidden(*path, fmt::format("--exec=launch {}", code));
  } else {
    ok = io.open_url(fmt::format("battlenet://{}", code));
  }
  if (ok) return answer(true, "Abriendo VQ en Battle.net…");
  return answer(false, "No se pudo lanzar: Battle.net no respondió.");
}

}  // namespace

base::Json api_launch(const LaunchIo& io) {
  const base::Json config = io.config();
  const std::string platform = text_or(config, "platform", "auto");
  const base::Json info = io.analysis_info();
  const base::Json* found = base::json_member(info, "installs");
  const base::Json installs = found != nullptr ? *found : base::Json(nullptr);

  if (platform == "custom") {
    const std::string command = text_or(config, "custom_command", "");
    if (!command.empty()) {
      if (io.run_command_line(command)) return answer(true, "Lanzando con comando personalizado…");
      return answer(false, "No se pudo lanzar: el comando personalizado no arrancó.");
    }
  }
  Launcher launcher = Launcher::battlenet;
  if (platform == "steam") launcher = Launcher::steam;
  if (platform == "auto") launcher = automatic_launcher(installs);
  return launcher == Launcher::steam ? launch_steam(io, config) : launch_battlenet(io, config, installs);
}

}  // namespace vq::app
