// The sensor, process-table and own-footprint steps of the full tick: what they take from the
// engine state and where they put their results. The readings themselves are made elsewhere.
#include "base/json_lookup.h"
#include "core/app_window.h"
#include "core/own_process.h"
#include "engine/engine_state.h"
#include "engine/lhm_query.h"
#include "engine/overlay_step.h"
#include "engine/own_suite.h"
#include "engine/process_rows.h"
#include "engine/sensor_probes.h"
#include "frames/capture_handle.h"
#include "network/live_network.h"
#include "sys/folder_size.h"

namespace vq::engine {
namespace {

// In light mode ticks 0, 5, 10 sample afresh and the ones between reuse the cached object.
constexpr std::uint64_t kLightSampleEvery = 5;
constexpr std::uint64_t kListRefreshEvery = 10;
constexpr std::uint64_t kLiveTableEvery = 3;
constexpr std::uint64_t kTableEvery = 5;
constexpr std::uint64_t kFootprintEvery = 5;
// With a period of 5 and a phase of 2 the footprint falls on ticks 2, 7, 12 and so on. None is a
// multiple of 5, so it never lands on a tick where kListRefreshEvery forces a new process list.
constexpr std::uint64_t kFootprintPhase = 2;
constexpr std::size_t kTopProcessRows = 8;

// Connects own_footprint to the real machine. It holds no state, so own_footprint_step makes a new
// one for each run.
class MachineFootprintProbes final : public FootprintProbes {
 public:
  std::vector<std::uint32_t> app_window_pids() override {
    const std::optional<core::BrowserExe> browser = core::find_browser();
    // The profile directory depends on the executable name, so a name is needed even when no
    // browser is found; msedge.exe then stands in.
    const std::string exe = browser ? browser->exe : std::string("msedge.exe");
    return core::find_profile_browser_pids(core::browser_profile_dir(core::kMainProfile, exe), false);
  }
  void throttle(std::uint32_t pid) override { core::set_process_eco(pid, true); }
  std::optional<std::string> command_line(std::uint32_t pid) override {
    return core::process_command_line(pid);
  }
  std::optional<std::string> image_path(std::uint32_t pid) override { return core::process_image_path(pid); }
  std::uint64_t folder_size(const std::filesystem::path& folder) override { return sys::folder_size(folder); }
};

// The game wins over the foreground application when both are set. With neither, the process
// listing gets no pid to collect thread ids for.
std::optional<std::uint32_t> thread_ids_wanted(const TargetState& targets) {
  if (targets.game) return targets.game->pid;
  if (targets.foreground) return targets.foreground->pid;
  return std::nullopt;
}

std::optional<std::string> game_adapter_luid(const DisplayState& display) {
  if (!display.game_display) return std::nullopt;
  const std::optional<std::string_view> luid =
      base::json_text(base::json_member(*display.game_display, "luid"));
  // Copied into a string of its own, because the view points at text held elsewhere. A display
  // without a `luid` text gives nothing.
  return luid ? std::optional(std::string(*luid)) : std::nullopt;
}

base::Json current_ping_monitors() { return network::live_ping_block(); }

// Without a cached object there is nothing to reuse, so the first pass samples even during a
// spike-test pause. With one, light mode reuses it on tick 7 and samples on tick 10, while a pause
// reuses it whatever the tick number.
bool reuses_cached_reading(const EngineState& state, const Tick& tick) {
  if (!state.sensors.cached) return false;
  return tick.spike.pause_sensors || (tick.light_active && tick.n % kLightSampleEvery != 0);
}

}  // namespace

// Gives a pointer into the engine state, or null when there is no sampler; the caller does not own
// it.
sys::GpuProcessSampler* gpu_process_sampler(EngineState& state) {
  std::optional<sys::GpuProcessSampler>& sampler = state.start.sensors.gpu_processes;
  return sampler ? &*sampler : nullptr;
}

// Calls `use` before returning, and only with a loaded library. False means that `use` was not
// called.
bool with_nvidia_state(EngineState& state, const std::function<void(sys::Nvml&)>& use) {
  std::optional<sys::Nvml>& nvml = state.start.sensors.nvml;
  if (!nvml || !nvml->loaded) return false;
  use(*nvml);
  return true;
}

// Feeds the four-argument overload from the engine state: the latest CPU readings, the process
// list and the running averages that the stutter step keeps.
std::vector<std::pair<double, base::Json>> process_cpu_jump_rows(const EngineState& state,
                                                                 const std::set<std::uint32_t>& excluded) {
  std::vector<std::pair<double, base::Json>> rows;
  for (CpuJumpRow& row : process_cpu_jump_rows(state.processes.cpu, excluded, state.processes.list,
                                               process_cpu_averages(state))) {
    rows.emplace_back(row.jump, std::move(row.row));
  }
  return rows;
}

// The pids come from the table that the tail step renews at most every 5 s, so a process that has
// just started may be absent and one that has ended may still be listed.
std::vector<std::uint32_t> suite_process_pids(const EngineState& state) {
  std::vector<std::uint32_t> pids;
  for (const auto& entry : state.tail.suite_processes) pids.push_back(entry.first);
  return pids;
}

// A reference to the stored map, whose contents change when sensor_step takes its next CPU sample.
// Copy it to keep a reading.
const std::unordered_map<std::uint32_t, double>& process_cpu_readings(const EngineState& state) {
  return state.processes.cpu;
}

void refresh_process_table(EngineState& state, std::optional<std::uint32_t> thread_pid) {
  ProcessState& processes = state.processes;
  processes.list = core::list_processes_detailed(thread_pid);
  // Cleared first so that the pids of ended processes do not keep their names.
  processes.names.clear();
  for (const core::ProcInfo& process : processes.list)
    processes.names.insert_or_assign(process.pid, process.name);
}

// Sets tick.sensors_sampled on both paths. process_table_step reads that flag, so it has to run
// after this step in the same tick.
base::Json sensor_step(EngineState& state, Tick& tick) {
  if (reuses_cached_reading(state, tick)) {
    base::Json snapshot = *state.sensors.cached;
    // The sensor values may be several ticks old, but the ping block is taken anew. It goes into
    // the copy, so the cached object stays as it was sampled.
    snapshot["net"] = current_ping_monitors();
    tick.sensors_sampled = false;
    return snapshot;
  }
  ProcessState& processes = state.processes;
  // Even when the plan asks for no process data, the list is renewed every tenth tick, or at once
  // while it is empty. In between, the list and its CPU readings stay as they were, which keeps
  // the two matched.
  if (tick.plan.procs || tick.n % kListRefreshEvery == 0 || processes.list.empty()) {
    refresh_process_table(state, thread_ids_wanted(state.targets));
    processes.cpu = sys::sample_process_cpu(processes.cpu_sampler, processes.list);
  }

  SensorRequest request;
  request.per_core = tick.live_tab || tick.recording;
  request.cpu = tick.plan.cpu;
  request.temp = tick.plan.temp;
  request.gpu = tick.plan.gpu;
  request.lhm_port = lhm_port_of(base::json_member(state.start.config, "lhm_url"));
  request.cpu_name = state.start.cpu_name;
  if (state.start.cpu_mhz) request.nominal_mhz = static_cast<double>(*state.start.cpu_mhz);
  const std::optional<sys::Nvml>& nvml = state.start.sensors.nvml;
  // nvml, game and process_cpu are pointers into the engine state, so the request is good only
  // while that state stays in place.
  request.nvml = nvml ? &*nvml : nullptr;
  // The order of the tests matters: nvml must hold a value before its `loaded` is read, and the
  // overlay is asked last, when all else already allows the engine readings.
  request.gpu_engines_shown = request.gpu && nvml && nvml->loaded && overlay_shows_gpu_engines();
  request.game_adapter_luid = game_adapter_luid(state.display);
  request.game = &state.targets.game;
  request.processes = processes.list;
  request.process_cpu = &processes.cpu;
  request.now = tick.now;
  request.net = current_ping_monitors();

  MachineSensorProbes probes(state.start.sensors, state.sensors.gpu_counters, state.start.program_dir);
  base::Json reading = sample_sensors(state.sensors.sampler, probes, request);
  // The cache gets its own copy, so what the caller later does to the returned object does not
  // reach it.
  state.sensors.cached = reading;
  tick.sensors_sampled = true;
  return reading;
}

void process_table_step(EngineState& state, const Tick& tick) {
  // On a sampled tick with `procs` planned, sensor_step has just renewed the process list, so the
  // table is not built from an old one.
  if (!tick.sensors_sampled || !tick.plan.procs) return;
  // With the live tab open the table is rebuilt on ticks 0, 3, 6, otherwise on ticks 0, 5, 10.
  if (tick.n % (tick.live_tab ? kLiveTableEvery : kTableEvery) != 0) return;
  ProcessState& processes = state.processes;
  // The table has its own sampler, apart from the cpu_sampler of sensor_step, because the two are
  // read at different intervals.
  const sys::ProcessCpuShares shares = sys::sample_process_cpu(processes.table_sampler, processes.list);
  std::vector<ProcessCpuRow> rows = process_cpu_rows(processes.list, shares);
  processes.rows = base::Json::array();
  // The rows are copied here before the next statement moves the vector away; the two cannot
  // change places.
  for (const ProcessCpuRow& row : rows) processes.rows.push_back(row.row);
  processes.top = top_process_rows(std::move(rows), kTopProcessRows);
  processes.last_table_refresh = tick.now;
  gpu_process_rows(state, tick);
}

void own_footprint_step(EngineState& state, const Tick& tick) {
  if (!tick.live_tab || tick.n % kFootprintEvery != kFootprintPhase) return;
  ProcessState& processes = state.processes;
  FootprintInputs inputs;
  inputs.now = tick.now;
  inputs.own_pid = core::current_process_id();
  inputs.processes = processes.list;
  inputs.cpu = &processes.cpu;
  inputs.gpu_rows = &state.display.gpu_rows;
  // Both the capture and its status must exist before the pid can be asked for; otherwise the
  // field keeps its default.
  if (state.capture.running && state.capture.running->status) {
    inputs.presentmon_pid = frames::capture_presentmon_pid(*state.capture.running->status);
  }
  inputs.program_dir = state.start.program_dir;
  inputs.suite = own_suite_processes(processes.list);
  MachineFootprintProbes probes;
  // Kept in the state because the tail step publishes it on every full snapshot, also on the ticks
  // between two footprints.
  state.blocks.suite = own_footprint(processes.footprint, inputs, probes);
}

}  // namespace vq::engine
