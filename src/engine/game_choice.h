// Which running process is the served game, and what changed since the last look: the choice among
// the processes, the comparison with the watched game and the records and lines that follow from it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.h"
#include "core/processes.h"
#include "engine/game_targets.h"

namespace vq::engine {

// The served game among the processes: the catalogue's main game first, then the largest working
// set; processes that tie keep their order. Nothing when no served game runs.
std::optional<core::ProcInfo> pick_game_process(std::span<const core::ProcInfo> processes,
                                                const base::Json& config);

// The target record of a game process found at `now`.
CaptureTarget game_target_of(const core::ProcInfo& process, std::optional<std::string> path,
                             const base::Json& config, double now);

enum class GameChange {
  none,             // nothing to do
  exit,             // the game is gone
  start,            // a game appeared
  exit_then_start,  // another game, or a second instance while the first still runs
  process_change,   // the same executable came back under another pid
};

// Compares this tick's candidate with the watched game. `old_pid_alive` is asked only when the same
// executable now runs under another pid.
GameChange game_change(const std::optional<CaptureTarget>& game,
                       const std::optional<CaptureTarget>& candidate,
                       const std::function<bool()>& old_pid_alive);

// The game's catalogue object with `name` (the executable) and `pid` set on it.
base::Json current_game_info(const CaptureTarget& game);

// A game whose catalogue object does not say `cod` false is a Call of Duty title.
bool is_cod_game(const CaptureTarget& game);

// The executable whose driver profile the game uses: its catalogue `exe`, else the process's.
std::string driver_profile_exe_of(const CaptureTarget& game);

// An image path of Battlefield 6, whose location is remembered for its settings.
bool is_bf6_image_path(std::string_view path);

// "juego detectado: …" with the working set of the game's process in MB.
std::string game_start_line(const CaptureTarget& game, std::span<const core::ProcInfo> processes);

// "el juego cambió de proceso: …".
std::string process_change_line(const CaptureTarget& old_game, const CaptureTarget& new_game);

// Whether Battlefield 6's anti-cheat service is among the processes.
bool ea_anticheat_running(std::span<const core::ProcInfo> processes);

// Whether Battlefield 6 is installed: the path it last ran from was remembered (`bf6_ruta.json` in
// the data folder), else its settings profile is found.
bool bf6_installed(const std::filesystem::path& data_dir, const std::function<bool()>& profile_found);

// Battlefield 6 installed and not the game followed: whether its anti-cheat service runs, and
// whether the network trace is to run ahead of the game, which it never does beside that service.
struct Bf6Idle {
  bool anticheat_running = false;
  bool trace_ahead = false;
  bool operator==(const Bf6Idle&) const = default;
};
// Nothing while the game is not installed or is the one followed.
std::optional<Bf6Idle> bf6_idle(bool installed, const std::optional<CaptureTarget>& game,
                                std::span<const core::ProcInfo> processes);

}  // namespace vq::engine
