/*
 * Builds the JSON answers about the game session and applies the changes posted to it. Both views
 * take a process list and have session_categories_json sort it into categories; gsession_view also
 * measures processor use, while gsession_procs_view flattens the result into one list.
 * api_gsession merges the request into the shared preferences, saves them, and then starts or
 * stops the session to match.
 */
#include "gamemode/session_views.h"

#include <chrono>
#include <thread>

#include "base/json_lookup.h"
#include "core/process_priority.h"
#include "gamemode/session_settings.h"
#include "sys/process_cpu.h"

namespace vq::gamemode {
namespace {

constexpr auto kCpuWindow = std::chrono::milliseconds(500);
constexpr double kBytesPerMb = 1024.0 * 1024.0;

constexpr char kSaved[] = "Modo Juego guardado.";
constexpr char kNothing[] = "No hay nada que guardar.";

double one_decimal(double value) {
  // Rounds to the nearest tenth by adding a half before the cast cuts the fraction: 12.37 gives
  // 123.7, then 124.2, cut to 124, so 12.4. It expects values of zero or more, because the cast
  // cuts towards zero.
  return static_cast<double>(static_cast<long long>(value * 10 + 0.5)) / 10;
}

}  // namespace

base::Json session_categories_json(GameSessionState& state, std::span<const core::ProcInfo> list,
                                   const std::unordered_map<std::uint32_t, double>& cpu) {
  // Copied so that the lock lasts for this statement only and is not held during the process
  // queries below.
  std::map<std::uint32_t, BrakedApp> braked = *state.braked.lock();
  base::Json cats = base::Json::array();
  for (const auto& category : session_categories()) {
    base::Json procs = base::Json::array();
    for (const auto& process : list) {
      // Without the hook no process can be assigned, but each category is still returned, with an
      // empty list.
      if (!state.hooks.app_kind) break;
      const auto kind = state.hooks.app_kind(process.name);
      if (!kind || *kind != category.kind) continue;
      const auto share = cpu.find(process.pid);
      const auto known = braked.find(process.pid);
      procs.push_back(base::Json{
          {"name", process.name},
          {"pid", process.pid},
          {"cpu", one_decimal(share == cpu.end() ? 0.0 : share->second)},
          {"ram_mb", one_decimal(static_cast<double>(process.working_set) / kBytesPerMb)},
          {"braked", known != braked.end() && known->second.create == process.create_time},
      });
      // What Windows says now, beside what the session believes.
      if (const auto prio = core::process_priority_class(process.pid)) procs.back()["prio"] = *prio;
    }
    cats.push_back(base::Json{{"kind", category.kind},
                              {"name", category.name},
                              {"why", category.why},
                              {"priority", category.priority},
                              {"affinity", category.affinity},
                              {"procs", std::move(procs)}});
  }
  return cats;
}

base::Json gsession_view(GameSessionState& state) {
  // Processor use needs two samples: the first only sets the starting point, and the second, after
  // the pause, gives the shares. The calling thread is blocked for that half second.
  sys::ProcessCpuSampler sampler;
  (void)sys::sample_process_cpu(sampler, core::list_processes_detailed());
  std::this_thread::sleep_for(kCpuWindow);
  const auto list = core::list_processes_detailed();
  const auto shares = sys::sample_process_cpu(sampler, list);
  return base::Json{{"cfg", gsession_settings(*state.view)},
                    {"status", gsession_status(state)},
                    {"cats", session_categories_json(state, list, shares)}};
}

base::Json gsession_procs_view(GameSessionState& state) {
  const auto list = core::list_processes_detailed();
  base::Json procs = base::Json::array();
  // No processor shares are passed, so `cpu` is 0 in each entry and the call skips the measuring
  // pause.
  for (auto& category : session_categories_json(state, list, {}))
    for (auto& process : category["procs"]) {
      process["cat"] = category["name"];
      procs.push_back(std::move(process));
    }
  return base::Json{{"procs", std::move(procs)}};
}

base::Json api_gsession(GameSessionState& state, const base::Json& body, bool game_running) {
  base::Json settings;
  bool changed = false;
  {
    // Reading, merging and writing back happen under one lock, so that two requests at once cannot
    // lose each other's change.
    auto preferences = state.view->preferences.lock();
    if (!preferences->is_object()) *preferences = base::Json::object();
    settings = normalize_session_settings(base::json_member(*preferences, "gsession"));
    changed = merge_session_settings(settings, body);
    if (changed) (*preferences)["gsession"] = settings;
  }
  if (!changed) return base::Json{{"ok", false}, {"msg", kNothing}, {"cfg", settings}};
  // save_settings returns a true value on failure, hence the negation. A failed save does not stop
  // the steps below: the session follows the settings now in memory.
  const bool saved = !common::save_settings(*state.view);
  // Reached after any accepted key, so a body holding only `keep` also calls gsession_start when
  // the session is on and a game is there.
  if (!base::json_get_bool(settings, "on", true))
    gsession_stop(state);
  else if (game_running || gsession_has_game(state))
    gsession_start(state);
  return base::Json{
      {"ok", saved}, {"msg", saved ? kSaved : "No se pudo guardar el ajuste."}, {"cfg", settings}};
}

}  // namespace vq::gamemode
