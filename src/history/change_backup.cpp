/*
 * Keeps the values from before the fixes in one JSON document and tells what is still to be
 * reverted. load_change_backup reads the file once; from then on the document in memory is what
 * counts, and a change reaches the disk when the lock's holder calls save_change_backup. Both
 * pending checks run the same scan and differ in whether they wait for the lock.
 */
#include "history/change_backup.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/json_tree.h"
#include "core/data_folder.h"
#include "core/state_files.h"

namespace vq::history {
namespace {

using base::Json;

// The keys a full revert puts back, in the order they are looked at.
constexpr std::array<std::string_view, 6> kRevertedKeys = {"reg",          "nvdrs",        "gamecfg",
                                                           "power_values", "power_scheme", "cpu_max"};

constexpr std::string_view kGameFilesKey = "gamecfg";

// Being present is not enough: the nulls of a fresh document must not count as something to
// revert.
bool holds(const Json& document, std::string_view key) {
  auto found = document.find(key);
  return found != document.end() && base::json_truthy(*found);
}

PendingChanges pending_in(const Json& document) {
  PendingChanges pending;
  // With "gamecfg" and "cpu_max" both filled, both flags are set; with "cpu_max" alone, only
  // `others`.
  for (std::string_view key : kRevertedKeys) {
    if (!holds(document, key)) continue;
    (key == kGameFilesKey ? pending.game_files : pending.others) = true;
  }
  return pending;
}

}  // namespace

Json empty_change_backup() {
  Json document = Json::object();
  document["reg"] = Json::object();
  document["power_scheme"] = nullptr;
  document["cpu_max"] = nullptr;
  return document;
}

ChangeBackupFile read_change_backup(const std::filesystem::path& path) {
  std::optional<Json> stored = core::read_json_file(path);
  if (stored && stored->is_object()) return ChangeBackupFile{path, std::move(*stored)};
  return ChangeBackupFile{path, empty_change_backup()};
}

ChangeBackup& load_change_backup() {
  static ChangeBackup backup(read_change_backup(core::data_dir() / "respaldo_cambios.json"));
  return backup;
}

std::error_code save_change_backup(const ChangeBackupFile& backup) {
  return core::write_file_atomic(backup.path, base::json_indented(backup.document, 2));
}

// The temporary guard lives to the end of the expression, so the whole scan runs under the lock.
bool has_pending_changes(ChangeBackup& backup) { return pending_in(backup.lock()->document).any(); }

std::optional<PendingChanges> pending_changes_now(ChangeBackup& backup) {
  auto locked = backup.try_lock();
  if (!locked) return std::nullopt;
  return pending_in((*locked)->document);
}

}  // namespace vq::history
