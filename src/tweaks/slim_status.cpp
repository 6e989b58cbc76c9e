#include "tweaks/slim_status.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "base/json_lookup.h"
#include "core/child_process.h"
#include "core/recycle_bin.h"
#include "tweaks/path_sizes.h"
#include "tweaks/slim_status_build.h"

namespace vq::tweaks {
namespace {

constexpr std::uint64_t kNetLimitSecs = 60;
constexpr std::uint64_t kDeliveryCacheLimitSecs = 120;
constexpr double kBytesPerMb = 1048576.0;
constexpr auto kBuildWaitStep = std::chrono::milliseconds(100);

base::Json working_now(const SlimState& state) {
  if (state.applying.load() > 0) return "apply";
  if (state.cleaning.load() > 0) return "clean";
  return nullptr;
}

base::Json completed(base::Json status, const SlimState& state, const base::Json& doc, bool game_running) {
  status["uses"] = slim_uses(doc);
  status["working"] = working_now(state);
  status["game_running"] = game_running;
  const base::Json* paused = base::json_array(base::json_member(doc, "paused_now"));
  status["paused_now"] = paused ? *paused : base::Json::array();
  status["pause_on"] = doc_pause_on(doc);
  status["close_on"] = doc_close_on(doc);
  status["pause_mode"] = doc_pause_mode(doc);
  if (const base::Json* items = base::json_array(base::json_member(status, "items"))) {
    base::Json presets = base::Json::object();
    for (const char* preset : {"recomendado", "maximo", "restaurar"}) {
      presets[preset] = slim_preset_plan(*items, preset, status["uses"]).size();
    }
    status["presets"] = std::move(presets);
  }
  return status;
}

// What a build that could not read the PC answers.
base::Json failed_build() { return base::Json{{"error", "no se pudo leer el estado de Windows"}}; }

enum class Build { done, failed, elsewhere };

// Builds the status into the cache when no other request builds it. A failed build is not kept: the
// request that asked is told, and the next one (the section opened again) reads the PC again.
Build build_into_cache(SlimState& state) {
  {
    auto building = state.building.lock();
    if (*building) return Build::elsewhere;
    *building = true;
  }
  const base::Json doc = state.doc.snapshot();
  std::optional<base::Json> built;
  try {
    built = state.build_status(doc);
  } catch (const std::exception&) {
    built.reset();
  }
  const bool failed = !built.has_value();
  *state.status_cache.lock() = std::move(built);
  *state.building.lock() = false;
  return failed ? Build::failed : Build::done;
}

base::Json cached_reply(SlimState& state, bool game_running) {
  std::optional<base::Json> cached = state.status_cache.snapshot();
  const base::Json doc = state.doc.snapshot();
  return completed(cached ? std::move(*cached) : base::Json::object(), state, doc, game_running);
}

base::Json failed_reply(SlimState& state, bool game_running) {
  return completed(failed_build(), state, state.doc.snapshot(), game_running);
}

std::uint64_t clean_row(const CleanRow& row) {
  if (row.id == "recycle") {
    const std::uint64_t bytes = core::recycle_bin_bytes().value_or(0);
    core::empty_recycle_bin();
    return bytes;
  }
  if (row.id == "wucache") {
    (void)core::run_program("net", {"stop", "wuauserv"}, kNetLimitSecs);
    (void)core::run_program("net", {"stop", "bits"}, kNetLimitSecs);
    const std::uint64_t freed = clean_paths(row.patterns);
    (void)core::run_program("net", {"start", "wuauserv"}, kNetLimitSecs);
    return freed;
  }
  if (row.id == "docache") {
    (void)core::run_program("powershell",
                            {"-NoProfile", "-Command", "Delete-DeliveryOptimizationCache -Force"},
                            kDeliveryCacheLimitSecs);
  }
  return clean_paths(row.patterns);
}

}  // namespace

base::Json slim_status(SlimState& state, bool refresh, bool game_running) {
  const bool cached = !refresh && state.status_cache.lock()->has_value();
  if (!cached) {
    const Build build = build_into_cache(state);
    if (build == Build::elsewhere) return base::Json{{"pending", true}};
    if (build == Build::failed) return failed_reply(state, game_running);
  }
  return cached_reply(state, game_running);
}

base::Json slim_status_waiting(SlimState& state, bool refresh, bool game_running) {
  for (;;) {
    const bool cached = !refresh && state.status_cache.lock()->has_value();
    if (cached) return cached_reply(state, game_running);
    const Build build = build_into_cache(state);
    if (build == Build::done) return cached_reply(state, game_running);
    if (build == Build::failed) return failed_reply(state, game_running);
    while (*state.building.lock()) std::this_thread::sleep_for(kBuildWaitStep);
    // The build that ran is as fresh as one of our own; when it failed, the next turn reads again.
    refresh = false;
  }
}

void forget_slim_status(SlimState& state) { state.status_cache.lock()->reset(); }

base::Json api_slim_uses(SlimState& state, const base::Json& body, bool game_running) {
  base::Json answers = base::Json::object();
  if (const base::Json* sent = base::json_object(base::json_member(body, "uses"))) {
    const auto questions = slim_use_questions();
    for (const auto& [key, value] : sent->items()) {
      const bool known = std::any_of(questions.begin(), questions.end(),
                                     [&key](const LabelRow& row) { return row.id == key; });
      if (known) answers[key] = value.is_boolean() && value.get<bool>();
    }
  }
  (*state.doc.lock())["uses"] = std::move(answers);
  const std::error_code not_saved = slim_state_save(state);
  base::Json reply = slim_status(state, false, game_running);
  // The answers hold in this run either way; the disk not taking them is told, and a status being
  // built elsewhere comes with the page's next read.
  if (not_saved) {
    if (reply.contains("pending")) reply = base::Json::object();
    reply["ok"] = false;
    reply["msg"] = kSettingsNotSaved;
  }
  return reply;
}

base::Json api_slim_clean(SlimState& state, const base::Json& body, bool game_running) {
  std::set<std::string> chosen;
  for (const base::Json& id : base::json_get_array(body, "ids")) {
    if (id.is_string()) chosen.insert(id.get<std::string>());
  }
  std::uint64_t freed = 0;
  std::vector<std::string> done;
  {
    const ActionUnderWay cleaning(state.cleaning);
    for (const CleanRow& row : clean_rows()) {
      if (!chosen.contains(std::string(row.id))) continue;
      freed += clean_row(row);
      done.emplace_back(row.name);
    }
    forget_slim_status(state);
  }
  base::Json reply = slim_status_waiting(state, false, game_running);
  reply["ok"] = true;
  reply["msg"] = fmt::format(
      "Se liberaron {:.0f} MB ({}). Lo que estaba en uso se quedó; se puede borrar tras reiniciar.",
      static_cast<double>(freed) / kBytesPerMb, fmt::join(done, ", "));
  return reply;
}

}  // namespace vq::tweaks
