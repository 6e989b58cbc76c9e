/*
 * Picks the served game out of a process list and decides how it differs from the one being
 * watched. A chosen process becomes a `CaptureTarget`, which `game_change` compares with the
 * current target to name the transition that `detect_game` carries out. The remaining functions
 * derive records, log lines and the Battlefield 6 idle state from a target or the process list.
 * Nothing is remembered between calls: processes, configuration and liveness checks come in as
 * arguments.
 */
#include "engine/game_choice.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "common/games.h"

namespace vq::engine {
namespace {

constexpr std::string_view kEaAntiCheatService = "EAAntiCheat.GameService.exe";
// Serves both as the ending of a full path and, in `bf6_idle`, as the complete executable name.
constexpr std::string_view kBf6ImageSuffix = "bf6.exe";

// `process` points into the caller's span, so these entries are good only while that span lives.
// `main` is stored to spare the sort repeated catalogue lookups.
struct GameProcess {
  const core::ProcInfo* process;
  bool main;
};

// The shift turns bytes into whole MiB, rounding down: 1,572,864 bytes give 1. A pid that is not
// listed gives 0.
std::uint64_t working_set_mb(std::span<const core::ProcInfo> processes, std::uint32_t pid) {
  const auto row = std::find_if(processes.begin(), processes.end(),
                                [pid](const core::ProcInfo& process) { return process.pid == pid; });
  return row == processes.end() ? 0 : row->working_set >> 20;
}

}  // namespace

std::optional<core::ProcInfo> pick_game_process(std::span<const core::ProcInfo> processes,
                                                const base::Json& config) {
  std::vector<GameProcess> games;
  for (const core::ProcInfo& process : processes) {
    if (!common::is_served_game_exe(process.name, config)) continue;
    const base::Json info = common::game_info_for_exe(process.name, config);
    // A catalogue entry without a true `main` counts as not main.
    games.push_back({&process, base::json_bool(base::json_member(info, "main")) == true});
  }
  if (games.empty()) return std::nullopt;
  // The main flag outranks size: a main game using 2 GB comes before another served game using 6
  // GB. Size decides only between entries with the same flag.
  std::stable_sort(games.begin(), games.end(), [](const GameProcess& a, const GameProcess& b) {
    if (a.main != b.main) return a.main;
    return a.process->working_set > b.process->working_set;
  });
  // A copy, so the result outlives a refresh of the process list.
  return *games.front().process;
}

// The designated initialisers must follow the order in which `CaptureTarget` declares its members,
// or this does not compile.
CaptureTarget game_target_of(const core::ProcInfo& process, std::optional<std::string> path,
                             const base::Json& config, double now) {
  return CaptureTarget{.exe = process.name,
                       .path = std::move(path),
                       .info = common::game_info_for_exe(process.name, config),
                       .create_time = process.create_time,
                       .detected_at = now,
                       .pid = process.pid};
}

// The tests run from cheapest to dearest, and the same pid means no change whatever the names say.
// If the watched pid 100 gives way to 200 under the same name, the answer is `process_change` when
// 100 has ended and `exit_then_start` when it still runs.
GameChange game_change(const std::optional<CaptureTarget>& game,
                       const std::optional<CaptureTarget>& candidate,
                       const std::function<bool()>& old_pid_alive) {
  if (!candidate) return game ? GameChange::exit : GameChange::none;
  if (!game) return GameChange::start;
  if (game->pid == candidate->pid) return GameChange::none;
  if (!base::ascii_iequals(game->exe, candidate->exe)) return GameChange::exit_then_start;
  return old_pid_alive() ? GameChange::exit_then_start : GameChange::process_change;
}

// Works on a copy, so the target's own `info` stays as it was. A catalogue value that is not an
// object is replaced by an empty one, since keys are set on it next.
base::Json current_game_info(const CaptureTarget& game) {
  base::Json info = game.info.is_object() ? game.info : base::Json::object();
  info["name"] = game.exe;
  info["pid"] = game.pid;
  return info;
}

bool is_cod_game(const CaptureTarget& game) {
  // An empty optional differs from false, so a missing `cod` yields true.
  return base::json_bool(base::json_member(game.info, "cod")) != false;
}

std::string driver_profile_exe_of(const CaptureTarget& game) {
  const std::optional<std::string_view> exe = base::json_text(base::json_member(game.info, "exe"));
  return exe ? std::string(*exe) : game.exe;
}

bool is_bf6_image_path(std::string_view path) { return base::ascii_lower(path).ends_with(kBf6ImageSuffix); }

std::string game_start_line(const CaptureTarget& game, std::span<const core::ProcInfo> processes) {
  return fmt::format("juego detectado: {} (pid {}, {} MB)", game.exe, game.pid,
                     working_set_mb(processes, game.pid));
}

std::string process_change_line(const CaptureTarget& old_game, const CaptureTarget& new_game) {
  return fmt::format("el juego cambió de proceso: {} (pid {} → {})", new_game.exe, old_game.pid,
                     new_game.pid);
}

bool ea_anticheat_running(std::span<const core::ProcInfo> processes) {
  return std::any_of(processes.begin(), processes.end(), [](const core::ProcInfo& process) {
    return base::ascii_iequals(process.name, kEaAntiCheatService);
  });
}

bool bf6_installed(const std::filesystem::path& data_dir, const std::function<bool()>& profile_found) {
  std::error_code error;
  // With the error code overload a failed check does not throw but reads as absent, and the
  // profile search, which runs only then, decides.
  if (std::filesystem::exists(data_dir / "bf6_ruta.json", error)) return true;
  return profile_found();
}

std::optional<Bf6Idle> bf6_idle(bool installed, const std::optional<CaptureTarget>& game,
                                std::span<const core::ProcInfo> processes) {
  if (!installed) return std::nullopt;
  // Compares the whole name without regard to ASCII case. Following some other game does not end
  // the idle state.
  if (game && base::ascii_iequals(game->exe, kBf6ImageSuffix)) return std::nullopt;
  Bf6Idle idle;
  idle.anticheat_running = ea_anticheat_running(processes);
  // Also beside another game: the watcher keeps that game's own trace, and the idle one is ready the
  // moment it stops following it.
  idle.trace_ahead = !idle.anticheat_running;
  return idle;
}

}  // namespace vq::engine
