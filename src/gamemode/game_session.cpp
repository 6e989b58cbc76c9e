#include "gamemode/game_session.h"

#include <chrono>
#include <system_error>

#include "base/json_lookup.h"
#include "core/data_folder.h"
#include "core/desktop.h"
#include "core/own_process.h"
#include "core/process_priority.h"
#include "core/program_log.h"
#include "core/state_files.h"
#include "core/thread.h"
#include "gamemode/never_touched.h"
#include "gamemode/session_settings.h"
#include "sys/cpu_sets.h"

namespace vq::gamemode {
namespace {

// New background processes are caught within twice this.
constexpr auto kRescanPeriod = std::chrono::seconds(5);

constexpr char kStateFileName[] = "apps_frenadas.json";

// The file mirrors the table; an empty table leaves no file.
std::error_code write_table(const std::filesystem::path& file,
                            const std::map<std::uint32_t, BrakedApp>& table) {
  if (table.empty()) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return {};
  }
  std::vector<BrakedApp> apps;
  for (const auto& [pid, app] : table) apps.push_back(app);
  return core::write_json_atomic(file, braked_apps_json(apps));
}

std::map<std::uint32_t, std::int64_t> creation_times() {
  std::map<std::uint32_t, std::int64_t> out;
  for (const auto& process : core::list_processes_detailed()) out[process.pid] = process.create_time;
  return out;
}

void brake_process(const BrakedApp& app, bool trim) {
  core::set_process_priority_class(app.pid, core::kPriorityBelowNormal);
  core::set_process_power_throttling(app.pid, true);
  if (app.ecores) sys::set_process_cpu_sets(app.pid, sys::efficiency_cpu_sets());
  if (trim) core::trim_process_working_set(app.pid);
}

ProtectionFacts protection_facts(GameSessionState& state, std::span<const core::ProcInfo> list,
                                 const base::Json& settings) {
  ProtectionFacts facts;
  facts.game_pids = state.control.lock()->game_pids;
  facts.foreground_pid = core::foreground_pid().value_or(0);
  facts.own_pid = core::current_process_id();
  if (state.hooks.suite) facts.suite = state.hooks.suite(list);
  facts.keep = keep_set(settings);
  return facts;
}

bool stop_requested(GameSessionState& state) { return state.control.lock()->stop; }

void rules_loop(GameSessionState& state) {
  while (!stop_requested(state)) {
    brake_pass(state, core::list_processes_detailed());
    std::unique_lock lock(state.wake_mutex);
    state.wake.wait_for(lock, kRescanPeriod, [&] { return stop_requested(state); });
  }
  release_all_braked(state);
  state.active = false;
}

}  // namespace

GameSessionState::~GameSessionState() {
  control.lock()->stop = true;
  { const std::lock_guard wake_guard(wake_mutex); }
  wake.notify_all();
  const std::lock_guard guard(rules_mutex);
  if (rules.joinable()) rules.join();
}

SharedGameSession gsession_state_new(common::SharedLiveView view, SessionHooks hooks) {
  return gsession_state_new(std::move(view), std::move(hooks), core::data_dir() / kStateFileName);
}

SharedGameSession gsession_state_new(common::SharedLiveView view, SessionHooks hooks,
                                     std::filesystem::path state_file) {
  if (const auto left = core::read_json_file(state_file)) {
    const auto apps = braked_apps_from(*left);
    release_braked_apps(apps);
    if (!apps.empty())
      core::log_line("Modo Juego: prioridad restaurada en " + std::to_string(apps.size()) +
                     " app(s) que quedaron frenadas");
  }
  std::error_code ignored;
  std::filesystem::remove(state_file, ignored);
  return std::make_shared<GameSessionState>(std::move(view), std::move(hooks), std::move(state_file));
}

base::Json gsession_settings(const common::LiveView& view) {
  const auto preferences = view.preferences.lock();
  return normalize_session_settings(base::json_member(*preferences, "gsession"));
}

base::Json gsession_status(GameSessionState& state) {
  base::Json apps = base::Json::array();
  bool ecores = false;
  std::size_t count = 0;
  {
    const auto table = state.braked.lock();
    count = table->size();
    for (const auto& [pid, app] : *table) {
      apps.push_back(app.name);
      ecores |= app.ecores;
    }
  }
  return base::Json{
      {"active", state.active.load()}, {"n", count}, {"apps", std::move(apps)}, {"ecores", ecores}};
}

bool gsession_has_game(GameSessionState& state) { return !state.control.lock()->game_pids.empty(); }

void gsession_start(GameSessionState& state) {
  if (!base::json_get_bool(gsession_settings(*state.view), "on", true)) return;
  const std::lock_guard guard(state.rules_mutex);
  // A session still putting things back after a stop is waited for, so a game that follows at once
  // gets a session of its own.
  if (state.active && !stop_requested(state)) return;
  if (state.rules.joinable()) state.rules.join();
  state.control.lock()->stop = false;
  state.active = true;
  try {
    state.rules = core::start_thread("modo juego", [&state] { rules_loop(state); });
  } catch (const std::system_error& error) {
    state.active = false;
    core::log_line(std::string("modo juego: no se pudo empezar: ") + error.what());
  }
}

void gsession_stop(GameSessionState& state) {
  state.control.lock()->stop = true;
  { const std::lock_guard wake_guard(state.wake_mutex); }
  state.wake.notify_all();
  if (state.active || state.braked.lock()->empty()) return;
  const auto release = [&state] { release_all_braked(state); };
  if (!state.hooks.start_thread || !state.hooks.start_thread("modo juego: restaurar", release)) release();
}

void gsession_exit(GameSessionState& state) {
  state.active = false;
  state.control.lock()->stop = true;
  { const std::lock_guard wake_guard(state.wake_mutex); }
  state.wake.notify_all();
  release_all_braked(state);
  const std::lock_guard guard(state.rules_mutex);
  if (state.rules.joinable()) state.rules.join();
  std::error_code ignored;
  std::filesystem::remove(state.state_file, ignored);
}

namespace {
base::Guarded<SharedGameSession> g_session;
}  // namespace

void set_game_session(SharedGameSession state) { *g_session.lock() = std::move(state); }
SharedGameSession game_session() { return g_session.snapshot(); }

common::SharedLiveView game_session_view() {
  const SharedGameSession session = game_session();
  return session ? session->view : nullptr;
}

void release_all_braked(GameSessionState& state) {
  auto table = state.braked.lock();
  std::vector<BrakedApp> apps;
  for (const auto& [pid, app] : *table) apps.push_back(app);
  release_braked_apps(apps);
  table->clear();
  write_table(state.state_file, *table);
}

void release_braked_apps(const std::vector<BrakedApp>& apps) {
  if (apps.empty()) return;
  const auto running = creation_times();
  for (const auto& app : apps) {
    const auto found = running.find(app.pid);
    if (found == running.end() || found->second != app.create) continue;
    core::set_process_priority_class(app.pid, app.prio);
    core::set_process_power_throttling(app.pid, false);
    if (app.ecores) sys::set_process_cpu_sets(app.pid, {});
  }
}

void brake_pass(GameSessionState& state, std::span<const core::ProcInfo> list) {
  const base::Json settings = gsession_settings(*state.view);
  const bool trim = base::json_get_bool(settings, "trim", true);
  const bool ecores = !sys::efficiency_cpu_sets().empty();
  const auto protect = never_touched(list, protection_facts(state, list, settings));
  for (const auto& process : list) {
    if (protect.contains(process.pid) || !state.hooks.app_kind) continue;
    const auto kind = state.hooks.app_kind(process.name);
    const SessionCategory* category = kind ? session_category(*kind) : nullptr;
    if (category == nullptr || !category->priority) continue;
    if (stop_requested(state)) return;
    auto table = state.braked.lock();
    if (const auto known = table->find(process.pid);
        known != table->end() && known->second.create == process.create_time)
      continue;
    const auto prio = core::process_priority_class(process.pid);
    if (!prio || *prio == core::kPriorityBelowNormal) continue;
    const BrakedApp app{process.pid, *prio, process.name, process.create_time, category->affinity && ecores};
    (*table)[process.pid] = app;
    if (write_table(state.state_file, *table)) {
      // Without its record the change could not be undone after a crash: leave it alone.
      table->erase(process.pid);
      continue;
    }
    brake_process(app, trim);
  }
}

}  // namespace vq::gamemode
