// The judging half of the game-settings section: from the run's facts, the settings analysis and the
// DLSS measurement's status to `info` keys and rows. Nothing here reads the machine.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"
#include "checks/check_run.h"

namespace vq::checks {

// Where the figures of the DLSS measurement in force were taken: a match measured as it was played
// («Analizar mi partida»), or a saved capture.
enum class MeasuredPlay { match, capture };

// What the context needs besides the run's `info`.
struct GameConfigFacts {
  std::optional<std::size_t> game_display;  // the index into `displays` of the game's display, when picked
  std::optional<std::int64_t> cores;        // physical cores, when the probe gave a whole number
  std::int64_t threads = 0;                 // logical processors
  base::Json capture_limit = nullptr;       // "cpu", "gpu" or "cap" of the last measurement, else null
  std::optional<double> vram_peak_pct;      // the VRAM peak of the last analysed capture
  bool win_flip = false;                    // Windows' flip-model upgrade for windowed games is on
};

// The display the game runs on: the picked one, else the first primary, else the first; null without
// displays.
const base::Json* game_display(const base::Json& info, std::optional<std::size_t> picked);

// gc_ctx: {vendor, vram_gb, max_hz, cores, threads, cpu, topo, capture_limit, vram_peak_pct, win_flip}.
base::Json game_config_context(const base::Json& info, const GameConfigFacts& facts);

// Whether the analysed file has an entry VSync (any case) whose value does not mean off.
bool game_vsync_on(const base::Json& analysis);

// Stores gc_ctx, gamecfg, game_snapshot, fps_caps, fps_cap_hints, render and game_display in `info`,
// then appends the rows of the render-thread category and the analysis's own setting rows. `measured`
// says where the status's figures come from, so that the rows name it.
void judge_game_config(CheckRun& run, const base::Json& context, const base::Json& analysis,
                       const base::Json& dlss_status, MeasuredPlay measured);

}  // namespace vq::checks
