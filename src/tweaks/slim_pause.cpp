#include "tweaks/slim_pause.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "base/guarded.h"
#include "base/json_lookup.h"
#include "core/program_log.h"
#include "core/thread.h"
#include "tweaks/restore_point.h"
#include "tweaks/service_control.h"
#include "tweaks/slim_catalog.h"
#include "tweaks/slim_status.h"

namespace vq::tweaks {
namespace {

constexpr std::uint64_t kQueryLimitSecs = 15;
constexpr std::uint64_t kResumeStartLimitSecs = 30;
constexpr std::uint64_t kScLimitSecs = 20;

constexpr std::array kUpdateServices{"bits", "dosvc", "usosvc", "wuauserv"};

base::Guarded<PlayHooks>& play_hooks() {
  static base::Guarded<PlayHooks> hooks;
  return hooks;
}

void call_hook(std::function<void()> PlayHooks::*member) {
  const std::function<void()> hook = (*play_hooks().lock()).*member;
  if (hook) hook();
}

bool is_update_service(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kUpdateServices.begin(), kUpdateServices.end(), lower) != kUpdateServices.end();
}

bool is_running(std::string_view query) {
  return query.find("RUNNING") != std::string_view::npos ||
         query.find("START_PENDING") != std::string_view::npos;
}

// The start type a pause puts back: as it was, disabled included; unknown types read as manual.
std::int64_t start_to_keep(const ServiceStart& start) {
  if (start.readable &&
      (start.type == kStartAuto || start.type == kStartManual || start.type == kStartDisabled)) {
    return start.type;
  }
  return kStartManual;
}

void record_paused(SlimState& state, const std::string& name) {
  {
    auto doc = state.doc.lock();
    if (!is_update_service(name)) {
      const ServiceStart start = read_service_start(name);
      if (!doc->contains("paused_starts") || !(*doc)["paused_starts"].is_object()) {
        (*doc)["paused_starts"] = base::Json::object();
      }
      base::Json& starts = (*doc)["paused_starts"];
      if (!starts.contains(name))
        starts[name] = base::Json{{"start", start_to_keep(start)}, {"delayed", start.delayed}};
    }
    base::Json names = base::Json::array();
    for (const base::Json& entry : base::json_get_array(*doc, "paused_now")) {
      if (entry.is_string()) names.push_back(entry);
    }
    if (std::find(names.begin(), names.end(), base::Json(name)) == names.end()) names.push_back(name);
    (*doc)["paused_now"] = std::move(names);
  }
  slim_state_save(state);
}

// One service of a pause run, under the pause lock; whether it was paused.
bool pause_one(SlimState& state, const std::string& name, std::uint64_t generation) {
  if (!is_running(query_service(name, kQueryLimitSecs))) return false;
  record_paused(state, name);
  if (!is_update_service(name)) set_service_start(name, kStartDisabled, false);
  stop_service_and_wait(name, &state.pause_generation, generation);
  return true;
}

void resume_one(const std::string& name, const base::Json* saved, bool was_running) {
  const auto start = base::json_uint(base::json_member(saved, "start"));
  if (start && *start == kStartDisabled) {
    // A disabled service cannot be started: it is started as manual and then disabled again.
    if (was_running) {
      set_service_start(name, kStartManual, false);
      start_service(name, kResumeStartLimitSecs);
    }
    set_service_start(name, kStartDisabled, false);
    return;
  }
  if (start) {
    const base::Json* delayed = base::json_member(saved, "delayed");
    const bool delayed_on = delayed && ((delayed->is_boolean() && delayed->get<bool>()) ||
                                        base::json_int(delayed).value_or(0) != 0);
    if (*start == kStartAuto) {
      set_service_start(name, kStartAuto, delayed_on);
    } else {
      set_service_start(name, kStartManual, false);
    }
  }
  if (was_running) start_service(name, kResumeStartLimitSecs);
}

void resume_leftovers(SlimState& state) {
  const PausedRecord record = paused_record(state);
  if (record.empty()) return;
  resume_services(record);
  clear_paused_record(state, record);
  core::log_line("Servicios reanudados: " + fmt::format("{}", fmt::join(record.names, ", ")));
}

void repair_update_orchestrator() {
  const ServiceStart orchestrator = read_service_start("UsoSvc");
  const ServiceStart update = read_service_start("wuauserv");
  if (!orchestrator.readable || orchestrator.type != kStartDisabled) return;
  if (update.readable && update.type == kStartDisabled) return;
  set_service_start("UsoSvc", kStartAuto, true);
  start_service("UsoSvc", kScLimitSecs);
  core::log_line(
      "Windows Update reparado: UsoSvc había quedado deshabilitado y se restauró a inicio automático "
      "retrasado.");
}

// Stores one setting; whether the disk took it.
bool store_setting(SlimState& state, std::string_view key, const base::Json& value) {
  (*state.doc.lock())[std::string(key)] = value;
  return !slim_state_save(state);
}

// The reply of a setting, or the same keys with `ok` false and the message that it was not saved: it
// holds in this run only.
base::Json setting_reply(bool saved, base::Json reply) {
  reply["ok"] = saved;
  if (!saved) reply["msg"] = kSettingsNotSaved;
  return reply;
}

}  // namespace

void set_play_hooks(PlayHooks hooks) { *play_hooks().lock() = std::move(hooks); }

void reopen_closed_apps() { call_hook(&PlayHooks::closeapps_reopen); }

base::Json api_slim_pause(SlimState& state, const base::Json& body) {
  if (const auto close_on = base::json_bool(base::json_member(body, "close_on"))) {
    return setting_reply(store_setting(state, "close_on", *close_on),
                         base::Json{{"ok", true},
                                    {"close_on", *close_on},
                                    {"msg", *close_on ? "Cerrar apps mientras juegas: activado."
                                                      : "Cerrar apps mientras juegas: desactivado."}});
  }
  if (const auto mode = base::json_text(base::json_member(body, "mode"))) {
    const bool aggressive = *mode == "aggressive";
    const bool saved = store_setting(state, "pause_mode", aggressive ? "aggressive" : "standard");
    return setting_reply(
        saved,
        base::Json{
            {"ok", true},
            {"pause_mode", aggressive ? "aggressive" : "standard"},
            {"mode_changed", true},
            {"msg",
             aggressive
                 ? "Modo agresivo: al abrir el juego se cierra todo lo que no sea crítico de Windows, el "
                   "juego, la Suite VQ ni esté en tus Exclusiones."
                 : "Modo estándar: al abrir el juego se pausan los servicios y apps en segundo plano que no "
                   "necesitas."}});
  }
  if (const auto on = base::json_bool(base::json_member(body, "on"))) {
    return setting_reply(store_setting(state, "pause_on", *on),
                         base::Json{{"ok", true},
                                    {"pause_on", *on},
                                    {"msg", *on ? "Pausar servicios mientras juegas: activado."
                                                : "Pausar servicios mientras juegas: desactivado."}});
  }
  base::Json chosen = base::Json::array();
  for (const base::Json& name : base::json_get_array(body, "pause")) {
    if (name.is_string() && is_pause_service(name.get<std::string>())) chosen.push_back(name);
  }
  {
    auto doc = state.doc.lock();
    (*doc)["pause"] = chosen;
    (*doc)["pause_v2"] = true;
    (*doc)["pause_v3"] = true;
    (*doc)["pause_v4"] = true;
  }
  const bool saved = !slim_state_save(state);
  {
    auto cache = state.status_cache.lock();
    if (cache->has_value()) {
      if (base::Json* pausable = base::json_member(**cache, "pausable"); pausable && pausable->is_array()) {
        for (base::Json& entry : *pausable) {
          entry["on"] = std::find(chosen.begin(), chosen.end(),
                                  base::Json(base::json_get_text(entry, "tech"))) != chosen.end();
        }
      }
    }
  }
  return setting_reply(saved, base::Json{{"ok", true}});
}

std::vector<std::string> pause_services_now(SlimState& state, std::uint64_t generation) {
  std::vector<std::string> paused;
  for (const std::string_view name : pause_service_names()) {
    std::lock_guard hold(state.pause_lock);
    if (state.pause_generation.load() != generation) break;
    if (pause_one(state, std::string(name), generation)) paused.emplace_back(name);
  }
  return paused;
}

void close_apps_on_game_start(SlimState& state) {
  if (!slim_close_on(state)) return;
  const bool aggressive = slim_pause_mode(state) == "aggressive";
  const auto hook = play_hooks().lock()->close_apps;
  if (hook) hook(aggressive);
}

void slim_pause_start(SlimState& state, common::SharedLiveView view) {
  const bool pause_on = doc_pause_on(*state.doc.lock());
  close_apps_on_game_start(state);
  if (!pause_on) return;
  const std::uint64_t generation = ++state.pause_generation;
  state.pausing_flag = true;
  const bool started =
      core::start_detached_thread("pausa de servicios", [&state, view = std::move(view), generation] {
        const std::vector<std::string> paused = pause_services_now(state, generation);
        // The status read before the game says these services run; the report and the page read it.
        if (!paused.empty()) forget_slim_status(state);
        if (state.pause_generation.load() != generation) return;
        state.pausing_flag = false;
        if (paused.empty() || !view) return;
        view->events.lock()->push_back(common::LiveEvent{
            "info", "info", fmt::format("Servicios en pausa mientras juegas: {}", fmt::join(paused, ", "))});
      });
  // Nothing was paused, so nothing is pausing.
  if (!started && state.pause_generation.load() == generation) state.pausing_flag = false;
}

void slim_game_closed(SlimState& state) {
  const std::uint64_t generation = ++state.pause_generation;
  state.pausing_flag = false;
  call_hook(&PlayHooks::onedrive_reopen);
  call_hook(&PlayHooks::closeapps_reopen);
  const auto resume = [&state, generation] {
    std::lock_guard hold(state.pause_lock);
    if (state.pause_generation.load() != generation) return;
    const PausedRecord record = paused_record(state);
    if (record.empty()) return;
    resume_services(record);
    forget_slim_status(state);
    clear_paused_record(state, record);
  };
  // Paused services come back after the game, on this thread when no other can be started.
  if (!core::start_detached_thread("reanudar servicios", resume)) resume();
}

void repair_leftover_changes(SlimState& state) {
  ++state.pause_generation;
  state.pausing_flag = false;
  call_hook(&PlayHooks::onedrive_reopen);
  call_hook(&PlayHooks::closeapps_reopen);
  std::lock_guard hold(state.pause_lock);
  resume_leftovers(state);
  repair_update_orchestrator();
}

void repair_leftover_changes() {
  repair_leftover_changes(slim_state());
  repair_restore_frequency();
}

PausedRecord paused_record(SlimState& state) {
  const auto doc = state.doc.lock();
  PausedRecord record;
  for (const base::Json& name : base::json_get_array(*doc, "paused_now")) {
    if (name.is_string()) record.names.push_back(name.get<std::string>());
  }
  record.starts = base::json_get_object(*doc, "paused_starts");
  return record;
}

void resume_services(const PausedRecord& record) {
  std::vector<std::string> order = record.names;
  for (const auto& [name, saved] : record.starts.items()) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  }
  for (const std::string& name : order) {
    const bool was_running = std::find(record.names.begin(), record.names.end(), name) != record.names.end();
    resume_one(name, base::json_member(record.starts, name), was_running);
  }
}

void clear_paused_record(SlimState& state, const PausedRecord& resumed) {
  {
    auto doc = state.doc.lock();
    base::Json names = base::Json::array();
    for (const base::Json& name : base::json_get_array(*doc, "paused_now")) {
      const bool handled = name.is_string() && std::find(resumed.names.begin(), resumed.names.end(),
                                                         name.get<std::string>()) != resumed.names.end();
      if (name.is_string() && !handled) names.push_back(name);
    }
    base::Json starts = base::Json::object();
    for (const auto& [name, saved] : base::json_get_object(*doc, "paused_starts").items()) {
      if (!resumed.starts.contains(name)) starts[name] = saved;
    }
    (*doc)["paused_now"] = std::move(names);
    (*doc)["paused_starts"] = std::move(starts);
  }
  slim_state_save(state);
}

}  // namespace vq::tweaks
