// Gathering the status: one PowerShell snapshot for services and tasks, the registry for privacy
// settings and start-up entries, the file system for start-up folders and clean-up sizes.
#include "tweaks/slim_status_build.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/clock.h"
#include "base/file_path.h"
#include "base/json_lookup.h"
#include "core/environment.h"
#include "core/folder_listing.h"
#include "core/powershell.h"
#include "core/recycle_bin.h"
#include "core/registry.h"
#include "tweaks/hex_bytes.h"
#include "tweaks/path_sizes.h"
#include "tweaks/slim_catalog.h"

namespace vq::tweaks {
namespace {

constexpr std::uint64_t kSnapshotLimitSecs = 120;

std::string setting_text(const RegSetting& setting) {
  return std::string(setting.hive) + "\\" + std::string(setting.path) + "\\" + std::string(setting.value);
}

std::set<std::string> denied_values(const base::Json& doc) {
  std::set<std::string> denied;
  for (const base::Json& entry : base::json_get_array(doc, "denied")) {
    if (entry.is_string()) denied.insert(entry.get<std::string>());
  }
  return denied;
}

bool setting_holds(const RegSetting& setting) {
  const std::optional<core::RegValue> value = core::reg_read_value(setting.hive, setting.path, setting.value);
  if (!value) return false;
  if (const auto* dword = std::get_if<core::RegDword>(&*value)) return dword->value == setting.target;
  if (const auto* qword = std::get_if<core::RegQword>(&*value)) return qword->value == setting.target;
  return false;
}

// A tweak is in force when every value that Windows did not refuse holds its target.
bool tweak_in_force(const PrivacyTweak& tweak, const std::set<std::string>& denied) {
  return std::all_of(tweak.settings.begin(), tweak.settings.end(), [&denied](const RegSetting& setting) {
    return denied.contains(setting_text(setting)) || setting_holds(setting);
  });
}

// The value a kept entry {h, p, n, old} puts back: none when it did not exist.
std::optional<core::RegValue> kept_value(const base::Json& entry) {
  const base::Json* old = base::json_array(base::json_member(entry, "old"));
  if (old == nullptr || old->empty()) return std::nullopt;
  const auto type =
      static_cast<std::uint32_t>(base::json_uint(base::json_element(*old, 1)).value_or(core::kRegDword));
  return core::json_to_reg_value((*old)[0], type);
}

// A privacy item differs from its backup when putting it back would write or delete a value. A
// backup that is not a list puts back nothing but deletes every value of the item.
bool privacy_changed(const PrivacyTweak& tweak, const base::Json* entry) {
  if (entry == nullptr) return false;
  if (!entry->is_array()) {
    return std::any_of(tweak.settings.begin(), tweak.settings.end(), [](const RegSetting& setting) {
      return core::reg_read_value(setting.hive, setting.path, setting.value).has_value();
    });
  }
  return std::any_of(entry->begin(), entry->end(), [](const base::Json& kept) {
    const std::optional<core::RegValue> now = core::reg_read_value(
        base::json_get_text(kept, "h"), base::json_get_text(kept, "p"), base::json_get_text(kept, "n"));
    return now != kept_value(kept);
  });
}

base::Json privacy_items(const base::Json& doc, const base::Json& backups) {
  const std::set<std::string> denied = denied_values(doc);
  base::Json items = base::Json::array();
  for (const PrivacyTweak& tweak : privacy_tweaks()) {
    const std::string id = "reg:" + std::string(tweak.key);
    base::Json item = base::Json::object();
    item["id"] = id;
    item["kind"] = "reg";
    item["group"] = "privacy";
    item["sub"] = nullptr;
    item["name"] = tweak.name;
    item["desc"] = tweak.desc;
    item["level"] = tweak.level;
    item["uses"] = tweak.uses.empty() ? base::Json(nullptr) : base::Json(tweak.uses);
    item["state"] = tweak_in_force(tweak, denied) ? "off" : "on";
    item["rec"] = "off";
    item["changed"] = privacy_changed(tweak, base::json_member(backups, id));
    items.push_back(std::move(item));
  }
  return items;
}

struct StartupEntry {
  std::string name;
  std::string command;
  std::string_view hive;
  std::string_view subkey;
  std::string_view scope;
};

std::string value_command(const core::RegValue& value) {
  if (const auto* text = std::get_if<core::RegSz>(&value)) return text->text;
  if (const auto* expand = std::get_if<core::RegExpandSz>(&value)) return expand->text;
  return base::json_compact(core::reg_value_to_json(value));
}

std::vector<StartupEntry> startup_entries() {
  std::vector<StartupEntry> entries;
  for (const StartupKey& key : startup_keys()) {
    for (auto& [name, value] : core::reg_enum_values(key.hive, key.path)) {
      entries.push_back({name, value_command(value), key.hive, key.approved_subkey, key.scope});
    }
  }
  for (const StartupFolder& source : startup_folders()) {
    // A Startup folder whose variable is unset or relative is no folder: it would list the program's.
    const std::optional<std::filesystem::path> path = core::expand_env_path(source.folder);
    if (!path) continue;
    const std::string folder = base::path_to_utf8(*path);
    core::FolderCursor cursor(*path);
    while (const std::optional<std::string> name = cursor.next()) {
      std::string lower = *name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower == "desktop.ini") continue;
      entries.push_back({*name, folder + "\\" + *name, source.hive, source.approved_subkey, source.scope});
    }
  }
  return entries;
}

// An odd first byte of the StartupApproved value means disabled; anything else enabled.
bool startup_enabled(const StartupEntry& entry) {
  const std::string key = std::string(kStartupApprovedPath) + "\\" + std::string(entry.subkey);
  const std::optional<core::RegValue> value = core::reg_read_value(entry.hive, key, entry.name);
  if (!value) return true;
  const auto* binary = std::get_if<core::RegBinary>(&*value);
  return binary == nullptr || binary->bytes.empty() || (binary->bytes.front() & 1) == 0;
}

// A start-up entry differs from its backup when it is not enabled as the kept switch says; with no
// switch kept, it was enabled.
bool startup_changed(const base::Json* entry, bool enabled_now) {
  if (entry == nullptr) return false;
  const std::vector<std::uint8_t> kept = hex_bytes(base::json_get_text(*entry, "old"));
  const bool enabled_before = kept.empty() || (kept.front() & 1) == 0;
  return enabled_before != enabled_now;
}

base::Json startup_items(const base::Json& backups) {
  base::Json items = base::Json::array();
  for (const StartupEntry& entry : startup_entries()) {
    const StartupJudgement judgement = judge_startup_entry(entry.name + " " + entry.command);
    const std::string id =
        "run:" + std::string(entry.hive) + ":" + std::string(entry.subkey) + ":" + entry.name;
    base::Json item = base::Json::object();
    item["id"] = id;
    item["kind"] = "run";
    item["group"] = "startup";
    item["sub"] = nullptr;
    item["name"] = entry.name;
    item["tech"] = entry.command;
    item["desc"] = judgement.desc;
    item["level"] = judgement.level;
    item["uses"] = nullptr;
    const bool enabled = startup_enabled(entry);
    item["state"] = enabled ? "on" : "off";
    item["rec"] = judgement.rec;
    item["scope"] = entry.scope;
    item["changed"] = startup_changed(base::json_member(backups, id), enabled);
    items.push_back(std::move(item));
  }
  return items;
}

std::uint64_t clean_row_bytes(const CleanRow& row) {
  if (row.id == "recycle") {
    const std::optional<std::uint64_t> bytes = core::recycle_bin_bytes();
    return bytes.value_or(0);
  }
  return paths_size(row.patterns);
}

base::Json clean_list() {
  base::Json list = base::Json::array();
  for (const CleanRow& row : clean_rows()) {
    base::Json entry = base::Json::object();
    entry["id"] = row.id;
    entry["name"] = row.name;
    entry["desc"] = row.desc;
    entry["level"] = row.level;
    entry["bytes"] = clean_row_bytes(row);
    list.push_back(std::move(entry));
  }
  return list;
}

base::Json label_object(std::span<const LabelRow> rows) {
  base::Json labels = base::Json::object();
  for (const LabelRow& row : rows) labels[std::string(row.id)] = row.label;
  return labels;
}

base::Json group_list() {
  base::Json groups = base::Json::array();
  for (const SlimGroup& group : slim_groups()) {
    groups.push_back(base::Json{{"id", group.id}, {"name", group.name}, {"desc", group.desc}});
  }
  return groups;
}

void append_all(base::Json& items, base::Json more) {
  for (base::Json& item : more) items.push_back(std::move(item));
}

}  // namespace

base::Json build_winslim_state(const base::Json& doc) {
  const base::Json uses = slim_uses(doc);
  const base::Json* stored_backups = base::json_object(base::json_member(doc, "backup"));
  const base::Json backups = stored_backups ? *stored_backups : base::Json::object();

  std::optional<base::Json> snapshot =
      core::run_powershell_json(service_snapshot_script(), kSnapshotLimitSecs);
  // Without the snapshot no service or task is listed, which must not read as none being on.
  const bool services_read = snapshot && snapshot->is_object() && snapshot->contains("svc");
  if (!services_read) snapshot = base::Json::object();

  base::Json items = snapshot_items(*snapshot, backups);
  append_all(items, privacy_items(doc, backups));
  append_all(items, startup_items(backups));
  mark_used(items, uses);

  base::Json status = base::Json::object();
  status["items"] = std::move(items);
  status["services_read"] = services_read;
  status["clean"] = clean_list();
  status["pausable"] = pausable_list(*snapshot);
  status["uses"] = uses;
  status["use_names"] = label_object(slim_use_questions());
  status["groups"] = group_list();
  status["subgroups"] = label_object(slim_subgroups());
  status["not_cleaned"] = kNotCleaned;
  const double now = base::now_unix_secs();
  status["time"] = std::isfinite(now) ? base::json_number(now) : base::Json(nullptr);
  return status;
}

}  // namespace vq::tweaks
