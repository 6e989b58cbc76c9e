// The service and task items of a snapshot, and the presets over items.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "base/json_lookup.h"
#include "base/powershell_quote.h"
#include "embedded/service_snapshot_script.h"
#include "tweaks/service_control.h"
#include "tweaks/slim_catalog.h"
#include "tweaks/slim_status_build.h"

namespace vq::tweaks {
namespace {

struct ServiceFacts {
  std::string display;
  std::string mode;
  std::string state;
  base::Json path;  // as it came
};

// PowerShell writes a one-element list as the element itself.
std::vector<const base::Json*> listed(const base::Json& snapshot, std::string_view key) {
  std::vector<const base::Json*> rows;
  const base::Json* value = base::json_member(snapshot, key);
  if (value == nullptr) return rows;
  if (value->is_array()) {
    for (const base::Json& row : *value) rows.push_back(&row);
  } else if (value->is_object()) {
    rows.push_back(value);
  }
  return rows;
}

std::map<std::string, ServiceFacts> service_map(const base::Json& snapshot) {
  std::map<std::string, ServiceFacts> services;
  for (const base::Json* row : listed(snapshot, "svc")) {
    const auto name = base::json_text(base::json_member(*row, "n"));
    if (!name) continue;
    const base::Json* path = base::json_member(*row, "p");
    services[std::string(*name)] =
        ServiceFacts{base::json_get_text(*row, "d"), base::json_get_text(*row, "m"),
                     base::json_get_text(*row, "s"), path ? *path : base::Json(nullptr)};
  }
  return services;
}

base::Json text_or_null(std::string_view text) {
  return text.empty() ? base::Json(nullptr) : base::Json(text);
}

// Windows' start types by the names the snapshot gives them.
std::optional<std::int64_t> start_type(std::string_view mode) {
  constexpr std::array<std::string_view, 5> kModes{"Boot", "System", "Auto", "Manual", "Disabled"};
  for (std::size_t type = 0; type < kModes.size(); ++type) {
    if (kModes[type] == mode) return static_cast<std::int64_t>(type);
  }
  return std::nullopt;
}

// A service differs from its backup when it does not start as the backup says; putting it back
// would change its start type. Without a start type kept, it goes back to manual (a Windows
// service) or automatic (another program's).
bool service_changed(const base::Json& backups, const std::string& id, const ServiceFacts& facts,
                     bool windows_service) {
  const base::Json* entry = base::json_member(backups, id);
  if (entry == nullptr) return false;
  const auto kept = base::json_int(base::json_member(*entry, "start"));
  const std::int64_t restored = kept ? *kept : (windows_service ? kStartManual : kStartAuto);
  return start_type(facts.mode) != restored;
}

// A task differs from its backup when it is not enabled as it was; with nothing kept, it goes back
// enabled.
bool task_changed(const base::Json& backups, const std::string& id, bool enabled_now) {
  const base::Json* entry = base::json_member(backups, id);
  if (entry == nullptr) return false;
  return base::json_bool(base::json_member(*entry, "enabled")).value_or(true) != enabled_now;
}

base::Json windows_service_item(const ServiceRow& row, const ServiceFacts& facts, const base::Json& backups) {
  const std::string id = "svc:" + std::string(row.name);
  base::Json item = base::Json::object();
  item["id"] = id;
  item["kind"] = "svc";
  item["group"] = row.group;
  item["sub"] = row.sub;
  item["name"] = facts.display.empty() ? std::string(row.name) : facts.display;
  item["tech"] = row.name;
  item["desc"] = row.desc;
  item["level"] = row.level;
  item["uses"] = text_or_null(row.uses);
  item["state"] = facts.mode == "Disabled" ? "off" : "on";
  item["running"] = facts.state == "Running";
  item["rec"] = "off";
  item["changed"] = service_changed(backups, id, facts, true);
  return item;
}

// What a service of another program is: an updater, another service, or nothing to list.
std::optional<std::string_view> other_service_group(const std::string& name, const ServiceFacts& facts,
                                                    bool automatic) {
  if (name.find('_') != std::string::npos && per_user_service_pattern().found_in(name)) return std::nullopt;
  std::string path = facts.path.is_string() ? facts.path.get<std::string>() : std::string();
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (path.find("\\windows\\") != std::string::npos || path.find("svchost") != std::string::npos) {
    return std::nullopt;
  }
  if (updater_service_pattern().found_in(name)) return "updaters";
  if (automatic && !excluded_service_pattern().found_in(name + " " + facts.display + " " + path)) {
    return "thirdparty";
  }
  return std::nullopt;
}

base::Json other_service_item(const std::string& name, const ServiceFacts& facts, std::string_view group,
                              bool automatic, const base::Json& backups) {
  const bool updater = group == "updaters";
  const std::string id = "svc3:" + name;
  base::Json item = base::Json::object();
  item["id"] = id;
  item["kind"] = "svc3";
  item["group"] = group;
  item["sub"] = nullptr;
  item["name"] = facts.display.empty() ? name : facts.display;
  item["tech"] = name;
  item["level"] = updater ? "safe" : "review";
  item["uses"] = nullptr;
  item["desc"] = updater ? kUpdaterDesc : kThirdPartyDesc;
  item["state"] = automatic ? "on" : "off";
  item["running"] = facts.state == "Running";
  item["rec"] = updater ? "off" : "optional";
  item["changed"] = service_changed(backups, id, facts, false);
  item["path"] = facts.path;
  return item;
}

base::Json task_item(const TaskRow& row, std::string_view task_state, const base::Json& backups) {
  const std::string id = "task:" + std::string(row.path);
  base::Json item = base::Json::object();
  item["id"] = id;
  item["kind"] = "task";
  item["group"] = "telemetry";
  item["sub"] = "tasks";
  item["name"] = row.path.substr(row.path.rfind('\\') + 1);
  item["tech"] = row.path;
  item["desc"] = row.desc;
  item["level"] = "safe";
  item["uses"] = nullptr;
  item["state"] = task_state == "Disabled" ? "off" : "on";
  item["rec"] = "off";
  item["changed"] = task_changed(backups, id, task_state != "Disabled");
  return item;
}

bool answered_yes(const base::Json& item, const base::Json& uses) {
  const auto use = base::json_text(base::json_member(item, "uses"));
  if (!use) return false;
  const base::Json* answer = base::json_member(uses, *use);
  return answer != nullptr && answer->is_boolean() && answer->get<bool>();
}

}  // namespace

std::string service_snapshot_script() {
  std::string tasks;
  for (const TaskRow& row : telemetry_tasks()) {
    if (!tasks.empty()) tasks += ",";
    tasks += base::powershell_quote(row.path);
  }
  std::string script(embedded::service_snapshot_script());
  const std::size_t at = script.find("__TASKS__");
  if (at != std::string::npos) script.replace(at, 9, tasks);
  return script;
}

base::Json snapshot_items(const base::Json& snapshot, const base::Json& backups) {
  const std::map<std::string, ServiceFacts> services = service_map(snapshot);
  base::Json items = base::Json::array();
  for (const ServiceRow& row : windows_services()) {
    const auto found = services.find(std::string(row.name));
    if (found != services.end()) items.push_back(windows_service_item(row, found->second, backups));
  }
  for (const auto& [name, facts] : services) {
    if (is_windows_service(name) || is_pause_service(name)) continue;
    const bool automatic = facts.mode == "Auto";
    if (!automatic && facts.mode != "Manual") continue;
    if (const auto group = other_service_group(name, facts, automatic)) {
      items.push_back(other_service_item(name, facts, *group, automatic, backups));
    }
  }
  std::map<std::string, std::string> tasks;
  for (const base::Json* row : listed(snapshot, "tasks")) {
    if (const auto id = base::json_text(base::json_member(*row, "id"))) {
      tasks[std::string(*id)] = base::json_get_text(*row, "st");
    }
  }
  for (const TaskRow& row : telemetry_tasks()) {
    const auto found = tasks.find(std::string(row.path));
    if (found != tasks.end()) items.push_back(task_item(row, found->second, backups));
  }
  return items;
}

base::Json pausable_list(const base::Json& snapshot) {
  const std::map<std::string, ServiceFacts> services = service_map(snapshot);
  base::Json list = base::Json::array();
  for (const PauseServiceRow& row : pause_services()) {
    const auto found = services.find(std::string(row.name));
    base::Json entry = base::Json::object();
    entry["tech"] = row.name;
    entry["name"] = row.label;
    entry["desc"] = row.desc;
    entry["on"] = true;
    entry["exists"] = found != services.end();
    entry["disabled"] = found != services.end() && found->second.mode == "Disabled";
    // Not stopped: running, or starting, stopping or paused.
    entry["running"] = found != services.end() && found->second.state != "Stopped";
    list.push_back(std::move(entry));
  }
  return list;
}

base::Json slim_uses(const base::Json& doc) {
  base::Json uses = base::Json::object();
  uses["xboxpad"] = true;
  if (const base::Json* stored = base::json_object(base::json_member(doc, "uses"))) {
    for (const auto& [key, value] : stored->items()) uses[key] = value;
  }
  return uses;
}

void mark_used(base::Json& items, const base::Json& uses) {
  for (base::Json& item : items) item["used"] = answered_yes(item, uses);
}

std::vector<ApplyPair> slim_preset_plan(const base::Json& items, std::string_view preset,
                                        const base::Json& uses) {
  std::vector<ApplyPair> pairs;
  if (!items.is_array()) return pairs;
  if (preset == "restaurar") {
    for (const base::Json& item : items) {
      if (base::json_get_bool(item, "changed", false))
        pairs.emplace_back(base::json_get_text(item, "id"), "on");
    }
    return pairs;
  }
  const bool moderate_too = preset != "recomendado";
  for (const base::Json& item : items) {
    const std::string level = base::json_get_text(item, "level");
    const bool level_taken = level == "safe" || (moderate_too && level == "moderate");
    const bool kind_taken =
        base::json_get_text(item, "kind") != "svc3" || base::json_get_text(item, "group") == "updaters";
    if (base::json_get_text(item, "state") == "on" && base::json_get_text(item, "rec") == "off" &&
        level_taken && kind_taken && !answered_yes(item, uses)) {
      pairs.emplace_back(base::json_get_text(item, "id"), "off");
    }
  }
  return pairs;
}

}  // namespace vq::tweaks
