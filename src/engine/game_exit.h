// Taking down what was set up for a game when it goes away: the capture, its rows in the live lists,
// the watched game and the driver profile it used.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/json.h"
#include "core/processes.h"
#include "engine/game_targets.h"

namespace vq::engine {

struct EngineState;

// Runs on the engine thread when the watched game is no longer found, and before another game is
// followed. Stops the capture even when no game was watched.
void on_game_exit(EngineState& state);

// "juego cerrado: …": whether the game's process still runs and every process of its executable
// with its working set.
std::string game_exit_line(const CaptureTarget& game, bool alive, std::span<const core::ProcInfo> processes);

// Removes every row whose `pid` is the integer `pid`; the others keep their order.
void remove_rows_of_pid(base::Json& rows, std::uint32_t pid);

// The executable of the games table's main game, else of its first game.
std::string main_game_exe(const base::Json& config);

}  // namespace vq::engine
