// The change history: every lasting change is recorded as a change point of reversible items, so
// that it can be undone later. One process-wide store in historial_cambios.json.
//
// A writer calls history_begin, adds items and labels while it changes the system, then calls
// history_commit. A begin while a point is open (from any thread) nests into that point.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "core/state_files.h"
#include "history/change_backup.h"

namespace vq::history {

// At most this many points are kept, as long as reverted ones can be dropped to get there.
inline constexpr std::size_t kMaxKeptPoints = 200;

// How a save reaches the file: through a staging file and a rename, so that the file is always whole.
using HistoryFileWriter = std::function<std::error_code(const std::filesystem::path&, std::string_view)>;

// Writes the history file through its staging file, its name with ".json.tmp" in place of its extension.
std::error_code write_history_file(const std::filesystem::path& history_file, std::string_view text);

// Lock order: the change backup's lock, then the entry lock, then the document lock.
class HistoryStore {
 public:
  // Reads the history file; anything but a JSON object gives the empty history.
  HistoryStore(std::filesystem::path path, ChangeBackup& backup,
               HistoryFileWriter write_file = write_history_file);

  void begin(std::string_view title, std::string_view source);
  // The item is dropped when no point is open. The file is saved with the open point in it as it
  // would be committed, so that a change recorded before it is made survives the program's end.
  void add_item(base::Json item);
  // Takes back the last item equal to `item` from the open point, for a change recorded ahead that
  // was then refused.
  void retract_item(const base::Json& item);
  // Puts `now` in the place of the last item equal to `ahead`, in one save: for a change recorded
  // ahead in full whose outcome names less. The file never lacks both.
  void replace_item(const base::Json& ahead, base::Json now);
  void add_label(std::string_view label);
  void commit();
  // How many items the open point holds (0 with no point open): a writer compares it before and after
  // its work to know whether it recorded any change.
  std::size_t open_item_count();

  // Each element {path, backup}: a "gamecfg" item per file, and the first backup per file kept.
  void record_gamecfg_backup(const base::Json& backups);
  // Each driver undo record {sid, value, global_set, app}: an "nv" item, and the first record per
  // setting kept.
  void record_nvdrs_change(const base::Json& records);
  // Takes back records of a driver change that did not happen (the driver refused it, or it was put
  // back at once): their "nv" items, and the backup's entries these records were the first to keep
  // in the open point, so that the backup never holds a change the history does not.
  void retract_nvdrs_change(const base::Json& records);

  // The document and its lock, for the history view and the revert. Whoever changes it calls `save`
  // after releasing the lock.
  base::Guarded<base::Json>& document() { return document_; }
  // Writes the document as it stands now, with the open point as it would be committed once it holds
  // an item, indented by two blanks, through a temporary file. Saves
  // are serialised and each takes its copy when its turn comes, so the file never goes back to an
  // older state. Failures are ignored: the next save writes again. Never call it holding the
  // document lock.
  void save();

  // The committed points as the last save wrote them (as read at the start before any save), for a
  // reader that must not wait while a revert holds the document.
  base::Json last_saved() const { return saved_.snapshot(); }

  const std::filesystem::path& path() const { return path_; }
  ChangeBackup& backup() { return backup_; }

  // A revert walking the history: held for as long as it runs, so that a view read meanwhile says so.
  class RevertRun {
   public:
    explicit RevertRun(HistoryStore& store) : store_(store) { ++store_.reverts_; }
    ~RevertRun() { --store_.reverts_; }
    RevertRun(const RevertRun&) = delete;
    RevertRun& operator=(const RevertRun&) = delete;

   private:
    HistoryStore& store_;
  };
  bool reverting() const { return reverts_.load() > 0; }

  // What the last undo of this run could not put back, kept for the history view: a player who left
  // the panel while it ran still finds the list when coming back. The next undo replaces it.
  void keep_undo_errors(base::Json errors) { *undo_errors_.lock() = std::move(errors); }
  base::Json undo_errors() const { return undo_errors_.snapshot(); }

 private:
  struct Entry {
    std::optional<base::Json> open_point;
    std::uint32_t depth = 0;
    // The driver records of the open point that were the first kept for their setting in the
    // backup, by the backup's key: what taking them back removes from the backup.
    std::vector<std::pair<std::string, base::Json>> first_driver_records;
  };

  std::filesystem::path path_;
  ChangeBackup& backup_;
  HistoryFileWriter write_file_;
  base::Guarded<Entry> entry_;
  base::Guarded<base::Json> document_;
  base::Guarded<base::Json> saved_;  // taken alone, never with another lock
  std::mutex save_mutex_;            // taken before the document lock
  std::atomic<int> reverts_{0};
  base::Guarded<base::Json> undo_errors_{base::Json::array()};  // taken alone
};

// The document of a history that has nothing yet.
base::Json empty_history();

// The process-wide store of historial_cambios.json in the data folder, with the process-wide change
// backup; created by the first caller.
HistoryStore& history_store();

void history_begin(std::string_view title, std::string_view source);
void history_add_item(base::Json item);
void history_retract_item(const base::Json& item);
void history_replace_item(const base::Json& ahead, base::Json now);
void history_add_label(std::string_view label);
void history_commit();
void record_gamecfg_backup(const base::Json& backups);
void record_nvdrs_change(const base::Json& records);
void retract_nvdrs_change(const base::Json& records);
// Whether the process-wide change backup holds anything to revert.
bool has_pending_changes();

}  // namespace vq::history
