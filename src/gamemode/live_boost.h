// Live boost: while the game runs, the Windows timer at 0.5 ms and the standby memory list emptied
// when free memory runs short, at the game's start and, when chosen, every 15 or 45 minutes.
// Preferences under `liveboost`: timer, standby, standby_mode ("start", "15m", "45m"), standby_min_mb.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"
#include "common/live_view.h"
#include "sys/standby_memory.h"

namespace vq::gamemode {

struct LiveboostSettings {
  bool timer = false;
  bool standby = false;
  std::string standby_mode = "start";
  std::uint64_t standby_min_mb = 1536;
};

// The settings from the stored `liveboost` object, with the defaults for what is missing or wrong.
LiveboostSettings liveboost_settings_from(const base::Json* stored);
base::Json liveboost_settings_json(const LiveboostSettings& settings);
// Takes timer, standby and standby_mode from a request body; false when it holds none of them.
bool merge_liveboost_settings(LiveboostSettings& settings, const base::Json& body);

// The purge interval of a standby mode; none for "start" (only at the game's start).
std::optional<std::chrono::seconds> standby_interval(std::string_view mode);

using SteadyTime = std::chrono::steady_clock::time_point;

struct LiveboostState {
  LiveboostSettings settings;
  bool game_running = false;
  std::optional<SteadyTime> game_start;
  bool timer_set = false;  // this program holds the 0.5 ms timer
  std::optional<SteadyTime> last_check;
  std::optional<SteadyTime> last_purge;
  std::uint64_t purges = 0;
  std::uint64_t freed_mb = 0;
  std::uint64_t free_mb = 0;
  std::uint64_t standby_mb = 0;
  // The engine's last share of processor time in DPCs and interrupts, in %; a tick without a value
  // keeps the one before.
  std::optional<double> dpc_share;
};

// Whether a purge is worth it: a standby list of 1 GiB or more while free memory is under the minimum.
bool purge_worthwhile(const sys::MemoryLists& lists, std::uint64_t min_free_mb);

// The one state, made on first use from the program's preferences.
base::Guarded<LiveboostState>& liveboost_state();

// {timer, timer_active, standby, standby_mode, standby_min_mb, purges, freed_mb, free_mb, standby_mb,
// running}.
base::Json liveboost_status();

// POST /api/liveboost: saves the settings; while the game runs a timer change takes effect at once.
base::Json api_liveboost(common::LiveView& view, const base::Json& body);
// POST /api/liveboost/purge: empties the standby list now.
base::Json api_liveboost_purge();

// The game's start: the timer when it is wanted, and the start purge on a thread of its own.
void liveboost_game_started();
// Every tick: the timer follows the game, and the periodic purge of the 15- and 45-minute modes.
void liveboost_tick(bool game_running);
// After the game and at exit: gives the timer back when this program holds it.
void liveboost_restore_timer();

}  // namespace vq::gamemode
