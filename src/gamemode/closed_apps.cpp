#include "gamemode/closed_apps.h"

#include <algorithm>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "gamemode/never_touched.h"

namespace vq::gamemode {

base::Json closed_record_json(const ClosedRecord& record) {
  base::Json apps = base::Json::array();
  for (const auto& app : record.apps) {
    apps.push_back(
        base::Json{{"name", app.name}, {"exe", app.exe}, {"pid", app.pid}, {"create", app.create}});
  }
  base::Json services = base::Json::array();
  for (const auto& service : record.services) services.push_back(service);
  return base::Json{{"apps", std::move(apps)}, {"services", std::move(services)}};
}

ClosedRecord closed_record_from(const base::Json& file) {
  ClosedRecord record;
  if (!file.is_object()) return record;
  if (const base::Json* apps = base::json_array(base::json_member(file, "apps"))) {
    for (const auto& entry : *apps) {
      const auto name = base::json_text(base::json_member(entry, "name"));
      const auto exe = base::json_text(base::json_member(entry, "exe"));
      if (!name || !exe || name->empty() || exe->empty()) continue;
      record.apps.push_back({std::string(*name), std::string(*exe),
                             static_cast<std::uint32_t>(base::json_get_uint(entry, "pid", 0)),
                             base::json_get_int(entry, "create", 0)});
    }
  }
  if (const base::Json* services = base::json_array(base::json_member(file, "services"))) {
    for (const auto& entry : *services) {
      if (const auto name = base::json_text(&entry); name && !name->empty())
        record.services.emplace_back(*name);
    }
  }
  return record;
}

std::vector<core::ProcInfo> listed_close_targets(std::span<const core::ProcInfo> list,
                                                 std::span<const PlayApp> apps,
                                                 const std::set<std::uint32_t>& protect) {
  std::vector<core::ProcInfo> out;
  for (const auto& process : list) {
    if (protect.contains(process.pid)) continue;
    const PlayApp* app = play_app_of_exe(apps, process.name);
    if (app != nullptr && app->close) out.push_back(process);
  }
  return out;
}

std::vector<core::ProcInfo> aggressive_close_targets(std::span<const core::ProcInfo> list,
                                                     const std::set<std::uint32_t>& windowed,
                                                     std::span<const PlayApp> apps,
                                                     const std::set<std::uint32_t>& protect) {
  std::vector<core::ProcInfo> out;
  for (const auto& process : list) {
    if (process.pid == 0 || protect.contains(process.pid)) continue;
    const PlayApp* app = play_app_of_exe(apps, process.name);
    // The game's companions (streaming, voice, the network route) stay as much as the untouched ones.
    if (app != nullptr && (app->group == AppGroup::untouched || app->group == AppGroup::companion)) continue;
    if (windowed.contains(process.pid) || app != nullptr) out.push_back(process);
  }
  return out;
}

bool recorded_process_runs(const ClosedApp& app, std::span<const core::ProcInfo> running) {
  return app.pid != 0 && std::any_of(running.begin(), running.end(), [&](const core::ProcInfo& process) {
           return process.pid == app.pid && process.create_time == app.create;
         });
}

ReopenPlan apps_to_reopen(const ClosedRecord& record, std::span<const core::ProcInfo> running) {
  std::set<std::string> others;
  for (const auto& process : running) {
    const bool recorded = std::any_of(record.apps.begin(), record.apps.end(), [&](const ClosedApp& app) {
      return recorded_process_runs(app, std::span(&process, 1));
    });
    if (!recorded) others.insert(base::ascii_lower(process.name));
  }
  // An app with one process still ending waits as a whole: started now, it would be a second copy.
  std::set<std::string> ending_paths;
  for (const auto& app : record.apps) {
    if (recorded_process_runs(app, running)) ending_paths.insert(base::ascii_lower(app.exe));
  }
  ReopenPlan plan;
  std::set<std::string> started_paths;
  for (const auto& app : record.apps) {
    const std::string path = base::ascii_lower(app.exe);
    if (ending_paths.contains(path)) {
      plan.still_open.push_back(app);
      continue;
    }
    if (others.contains(base::ascii_lower(app.name))) continue;
    if (!started_paths.insert(path).second) continue;
    plan.start.push_back(app);
  }
  return plan;
}

}  // namespace vq::gamemode
