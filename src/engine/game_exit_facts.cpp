/*
 * Supplies the parts of a game's exit that work on plain data: the log line, the row filter and
 * the executable whose driver profile applies next. They see only what they are given, so
 * on_game_exit keeps the order of the steps and hands them its lists and configuration.
 */
#include <fmt/format.h>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "common/games.h"
#include "engine/game_exit.h"

namespace vq::engine {
namespace {

constexpr std::string_view kFallbackMainExe = "cod25-cod.exe";

}  // namespace

std::string game_exit_line(const CaptureTarget& game, bool alive, std::span<const core::ProcInfo> processes) {
  std::string same_name;
  for (const core::ProcInfo& process : processes) {
    if (!base::ascii_iequals(process.name, game.exe)) continue;
    if (!same_name.empty()) same_name += ", ";
    // Whole megabytes, rounded down: 1,572,864 bytes print as 1 MB.
    same_name += fmt::format("{} ({} MB)", process.pid, process.working_set / 1'048'576);
  }
  if (same_name.empty()) same_name = "ninguno";
  return fmt::format("juego cerrado: {} (pid {}, sigue vivo: {}; procesos con ese nombre: {})", game.exe,
                     game.pid, alive ? "true" : "false", same_name);
}

void remove_rows_of_pid(base::Json& rows, std::uint32_t pid) {
  if (!rows.is_array()) return;
  base::Json kept = base::Json::array();
  for (base::Json& row : rows) {
    // A row whose pid cannot be read as an integer matches nothing and stays.
    if (base::json_int(base::json_member(row, "pid")) != std::int64_t{pid}) kept.push_back(std::move(row));
  }
  rows = std::move(kept);
}

std::string main_game_exe(const base::Json& config) {
  const base::Json games = common::games_table(config);
  if (games.empty()) return std::string(kFallbackMainExe);
  const base::Json* chosen = &games.front();
  for (const base::Json& entry : games) {
    if (base::json_bool(base::json_member(entry, "main")) == true) {
      chosen = &entry;
      break;
    }
  }
  // An entry without a text exe gives the fallback name; the other entries are not tried.
  const std::optional<std::string_view> exe = base::json_text(base::json_member(*chosen, "exe"));
  return std::string(exe.value_or(kFallbackMainExe));
}

}  // namespace vq::engine
