// The blocks of the full snapshot that gather what other parts of the program hold: the events of
// the tick, the frames object with its additions, the process and streaming rows, the game server,
// the sensor summary, and the tail of spike-test, light-mode, poller, overlay and app blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "engine/tick.h"
#include "frames/frame_record.h"
#include "frames/frame_stats.h"

namespace vq::engine {

struct EngineState;

// The last I/O reading of a measured process.
struct IoReading {
  std::uint64_t bytes = 0;  // read plus write transfer
  double time = 0;          // Unix seconds
};

// Hitch details and hitch events still waiting for their partner: the reader queues a detail, then
// its event, and a tick may take the two queues between those moments.
struct PendingHitches {
  std::vector<frames::HitchSample> samples;
  std::vector<frames::FrameEvent> events;
};

struct BlockState {
  base::Json streaming = nullptr;  // the streaming cache
  base::Json suite = nullptr;      // the last footprint of the program's own processes
  base::Json pollers = base::Json::array();
  std::map<std::uint32_t, IoReading> game_io;  // by pid; one entry per measured process ever seen
  PendingHitches pending_hitches;
  base::Json sensor_summary = base::Json::object();  // the tick's readings for the stutter causes
  // Running clock averages, kept by the stutter-cause step and read into the sensor summary.
  std::optional<double> gpu_clock_avg;
  std::optional<double> cpu_clock_avg;
};

// Takes the frame statistics' hitch and event queues and the live view's inbox.
void event_intake_step(EngineState& state, const Tick& tick);

// `fps` with its additions, `top`, `gpu_top`, `streaming`, `server`, and the sensor summary kept for the
// stutter causes.
void frame_blocks_step(EngineState& state, const Tick& tick, base::Json& snapshot, base::Json fps);

// `suite`, `micro`, `spiketest`, `light`, `need`, `pollers`, `interf`, `overlay`, `ov`, `app`.
void tail_blocks_step(EngineState& state, const Tick& tick, base::Json& snapshot);

// Needed here, defined by the owners of the process rows and of the program's own process table:
// the rows {name, cpu, avg} of processes whose CPU use is compared with their average, each with
// cpu − avg, leaving out `excluded`; and the pids of this program's and its sibling apps' processes.
std::vector<std::pair<double, base::Json>> process_cpu_jump_rows(const EngineState& state,
                                                                 const std::set<std::uint32_t>& excluded);
std::vector<std::uint32_t> suite_process_pids(const EngineState& state);

// What one tick's event intake hands on.
struct TakenEvents {
  std::vector<frames::Hitch> hitches;      // for the stutter causes, each with its detail
  std::vector<frames::FrameEvent> others;  // for the recording and the live-event list
};

// Pairs hitch events with hitch details in the order both were queued, keeping what has no partner
// yet for the next tick.
TakenEvents sort_frame_events(PendingHitches& pending, std::vector<frames::HitchSample> samples,
                              std::vector<frames::FrameEvent> events);

// Adds `gen_share` and `real` to `fps` while frames flow and the share of generated frames is
// plausible.
void add_frame_generation(base::Json& fps, std::optional<double> generated_share);

// The process's I/O rate in MiB/s since its last reading, and the reading stored; nothing for a first
// reading or a counter that went back (a new process under the same pid).
std::optional<double> game_io_rate(std::map<std::uint32_t, IoReading>& table, std::uint32_t pid,
                                   std::uint64_t bytes, double now);

// The five biggest jumps above the average, biggest first, as {name, cpu, avg}.
base::Json biggest_cpu_jumps(std::vector<std::pair<double, base::Json>> rows);

struct SummaryExtras {
  std::optional<double> gpu_clock_avg;
  std::optional<double> cpu_clock_avg;
  std::optional<double> game_io_mbs;
  base::Json bg = base::Json::array();
  std::optional<std::uint32_t> logical_processors;
};

// The tick's readings that the stutter-cause attribution works from, taken from the snapshot built so
// far and the extras.
base::Json build_sensor_summary(const base::Json& snapshot, const SummaryExtras& extras);

// Streaming and recording applications among the process rows {name, cpu, ram_mb} and the GPU process
// rows {name, gpu, engine}, grouped by their display name; `display_name` names an application or
// gives nothing.
using AppNamer = std::function<std::optional<std::string>(std::string_view exe)>;
base::Json group_streaming_apps(const base::Json& cpu_rows, const base::Json& gpu_rows,
                                const AppNamer& display_name);

}  // namespace vq::engine
