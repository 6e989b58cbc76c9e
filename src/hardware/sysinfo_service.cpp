#include "hardware/sysinfo_service.h"

#include <array>
#include <utility>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "hardware/disk_bench.h"
#include "hardware/hardware_summary.h"

namespace vq::hardware {
namespace {

using base::Json;

struct PanelType {
  std::string_view key;
  std::string_view label;
};

constexpr std::array kPanelTypes{
    PanelType{"oled", "OLED"}, PanelType{"ips", "IPS"},         PanelType{"va", "VA"},
    PanelType{"tn", "TN"},     PanelType{"tv_oled", "TV OLED"}, PanelType{"tv_lcd", "TV LCD"},
};

struct Refreshed {
  Json profile;
  bool adopted = false;
};

// Puts on the profile every disk-test result that `now` holds and `before` did not (a test that
// ended in between); false when there is none.
bool attach_results_since(Json& profile, const Json& before, const Json& now) {
  if (!now.is_object()) return false;
  bool attached = false;
  for (const auto& [letter, result] : now.items()) {
    const Json* earlier = base::json_member(before, letter);
    if (earlier != nullptr && *earlier == result) continue;
    attach_bench_result(profile, letter, result);
    attached = true;
  }
  return attached;
}

// A disk test that ends while the PC is read attaches its result to the profile the new one replaces,
// so the results are read again once the collection is done, and once more after the adoption for a
// test that ended in that moment (its result went to the cache just replaced). Returns the results
// last read.
Json adopt_with_disk_results(SysinfoState& state, const SysinfoServices& services, Json& profile,
                             const Json& read_before) {
  const Json after_collection = services.load_disk_results();
  attach_results_since(profile, read_before, after_collection);
  adopt_system_profile(state, services, profile);
  Json after_adoption = services.load_disk_results();
  if (attach_results_since(profile, after_collection, after_adoption)) {
    auto cached = state.profile.lock();
    if (cached->has_value()) attach_results_since(**cached, after_collection, after_adoption);
  }
  return after_adoption;
}

Refreshed refresh_profile(SysinfoState& state, const SysinfoServices& services) {
  const Json config = services.configuration();
  const Json nvml = services.nvml_snapshot();
  const Json disks = services.load_disk_results();
  CollectedProfile collected = services.collect(config, nvml, disks);
  if (!collected.script_answered) {
    *state.read_error.lock() = collected.failure;
    // A collection that got no facts would replace a good profile with an empty one and report
    // every part as gone. Nor is it saved: the next run would take it for the PC as it was.
    std::optional<Json> cached = cached_sysinfo(state);
    if (cached && base::member_or_null(*cached, "error").is_null()) return {std::move(*cached), false};
    adopt_system_profile(state, services, collected.profile);
    return {std::move(collected.profile), false};
  }
  state.read_error.lock()->reset();
  (void)adopt_with_disk_results(state, services, collected.profile, disks);
  {
    const std::lock_guard guard(state.save);
    services.save_profile(collected.profile);
  }
  return {std::move(collected.profile), true};
}

// Adopts the previous run's profile and starts the background collection, once per run.
void adopt_saved_profile(SysinfoState& state, const SysinfoServices& services) {
  const std::lock_guard guard(state.first_load);
  if (state.loaded.load()) return;
  std::optional<Json> saved = services.read_saved_profile();
  if (!saved || !saved->is_object()) return;
  const Json* cpu = base::json_member(*saved, "cpu");
  if (cpu == nullptr || !base::json_truthy(*cpu)) return;
  // An earlier run may have saved a reading in which Windows found no part; compared with the next
  // one, every part would show as new.
  if (!profile_found_parts(*saved)) return;
  state.background_busy = true;
  adopt_system_profile(state, services, *saved);
  state.loaded = true;
  // Without its thread the saved profile stays as it is, and nothing says a collection runs.
  if (!services.start_thread(
          [&state, services, previous = std::move(*saved)] { sysinfo_thread(state, services, previous); }))
    state.background_busy = false;
}

void add_panel_estimates(Json& monitors, const SysinfoServices& services) {
  const Json choices = services.panel_types ? services.panel_types() : Json(nullptr);
  for (Json& monitor : monitors) {
    if (!monitor.is_object() || !services.estimate_panel) continue;
    const Json* hz = base::json_member(monitor, "hz");
    const Json* max_hz = base::json_member(monitor, "max_hz");
    const Json rate = hz && base::json_truthy(*hz) ? *hz : max_hz ? *max_hz : Json(nullptr);
    const Json* name = base::json_member(monitor, "name");
    const std::string name_text(base::json_text(name).value_or(""));
    std::optional<std::string> choice;
    if (const auto chosen = base::json_text(base::json_member(choices, name_text)))
      choice = std::string(*chosen);
    monitor["panel"] = services.estimate_panel(name ? *name : Json(nullptr), rate, choice);
  }
}

Json panel_type_names() {
  Json names = Json::object();
  for (const PanelType& type : kPanelTypes) names[std::string(type.key)] = std::string(type.label);
  return names;
}

void add_bios_check(Json& reply, const SysinfoServices& services) {
  Json* board = base::json_member(reply, "board");
  if (board == nullptr || !board->is_object()) return;
  const Json check = services.bios_check ? services.bios_check() : Json(nullptr);
  if (!check.is_object()) return;
  const auto copy = [&](std::string_view key) {
    const Json* value = base::json_member(check, key);
    return value ? *value : Json(nullptr);
  };
  (*board)["check"] = {{"status", copy("status")}, {"latest", copy("latest")}, {"url", copy("url")}};
}

Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// What the reply tells beside the profile, read before the profile is copied: a disk test attaches
// its result before it clears its drive, and a collection adopts its profile before it clears its
// flag, so a reply that tells one of them ended also carries what it left.
struct ReplyFlags {
  Json bench_running;
  Json bench_error;
  Json read_error;
  bool background_busy = false;
  bool refreshing = false;
  Json changes;
};

ReplyFlags reply_flags(SysinfoState& state) {
  ReplyFlags flags;
  flags.bench_running = optional_text(state.bench_drive.snapshot());
  flags.bench_error = optional_text(state.bench_error.snapshot());
  flags.background_busy = state.background_busy.load();
  flags.refreshing = state.refresh_running.load();
  flags.read_error = optional_text(state.read_error.snapshot());
  flags.changes = state.run_changes.snapshot().value_or(nullptr);
  return flags;
}

Json reply_of(const SysinfoServices& services, Json reply, ReplyFlags flags) {
  if (!reply.is_object()) reply = Json::object();
  if (!reply.contains("monitors")) reply["monitors"] = nullptr;
  if (reply["monitors"].is_array()) {
    add_panel_estimates(reply["monitors"], services);
    reply["panel_types"] = panel_type_names();
  }
  add_bios_check(reply, services);
  reply["bench_running"] = std::move(flags.bench_running);
  reply["bench_error"] = std::move(flags.bench_error);
  reply["read_error"] = std::move(flags.read_error);
  reply["bg"] = flags.background_busy;
  reply["refreshing"] = flags.refreshing;
  reply["changes"] = std::move(flags.changes);
  return reply;
}

}  // namespace

SysinfoState& sysinfo_state() {
  static SysinfoState state;
  return state;
}

std::optional<Json> cached_sysinfo(SysinfoState& state) { return state.profile.snapshot(); }

void adopt_system_profile(SysinfoState& state, const SysinfoServices& services, const Json& profile) {
  *state.profile.lock() = profile;
  services.publish_profile(profile);
  if (services.profile_adopted) services.profile_adopted();
}

Json refresh_system_profile(SysinfoState& state, const SysinfoServices& services) {
  return refresh_profile(state, services).profile;
}

void sysinfo_thread(SysinfoState& state, const SysinfoServices& services, const Json& previous) {
  const Refreshed refreshed = refresh_profile(state, services);
  Json changes = refreshed.adopted ? hardware_changes(previous, refreshed.profile) : Json::array();
  *state.run_changes.lock() = changes;
  *state.changes.lock() = std::move(changes);
  state.background_busy = false;
}

Json sysinfo_status(SysinfoState& state) {
  const bool busy = state.background_busy.load();
  Json changes = Json::array();
  if (!busy) {
    std::optional<Json> taken = std::exchange(*state.changes.lock(), std::nullopt);
    if (taken) changes = std::move(*taken);
  }
  Json reply = Json::object();
  reply["busy"] = busy;
  reply["changes"] = std::move(changes);
  return reply;
}

Json sysinfo_json(SysinfoState& state, const SysinfoServices& services, bool refresh) {
  ReplyFlags flags = reply_flags(state);
  std::optional<Json> cached;
  if (!refresh) {
    cached = cached_sysinfo(state);
    // Under the first-load lock, so a request arriving while another adopts waits for its profile.
    if (!cached) {
      adopt_saved_profile(state, services);
      flags = reply_flags(state);
      cached = cached_sysinfo(state);
    }
  }
  if (!cached) {
    if (state.refresh_running.exchange(true)) return {{"pending", true}};
    {
      struct RefreshDone {
        std::atomic<bool>& flag;
        ~RefreshDone() { flag = false; }
      } done{state.refresh_running};
      refresh_system_profile(state, services);
    }
    flags = reply_flags(state);
    cached = cached_sysinfo(state);
  }
  return reply_of(services, cached ? std::move(*cached) : Json::object(), std::move(flags));
}

}  // namespace vq::hardware
