/*
 * Builds change points in memory and writes them to the history file. begin opens a point in
 * `entry_`, the item and label calls fill it, and the outermost commit moves it into `document_`;
 * save writes the document plus a copy of the open point. The record and retract calls for game
 * files and driver settings also keep the change backup in step, holding its lock throughout.
 * Locks are taken in the order backup, save_mutex_, entry, document, so save must never be called
 * with the entry lock held.
 */
#include "history/history_store.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/clock.h"
#include "core/data_folder.h"
#include "core/state_files.h"

namespace vq::history {
namespace {

using base::Json;

// Seconds since 1970 with fraction: 0 before it, null when the clock gives no finite value.
Json point_time() {
  const double now = base::now_unix_secs();
  if (!std::isfinite(now)) return nullptr;
  return base::json_number(now < 0 ? 0.0 : now);
}

// Reads the id without reserving it; store_point moves `next` on. The 1 set by empty_history is a
// signed number, so it takes the fallback, which gives the same 1.
std::uint64_t next_point_id(const Json& document) {
  auto found = document.find("next");
  if (found != document.end() && found->is_number_unsigned()) return found->get<std::uint64_t>();
  return 1;
}

bool non_empty_array(const Json& point, const char* key) {
  auto found = point.find(key);
  return found != point.end() && found->is_array() && !found->empty();
}

// Where the last item of the point equal to `item` stands, or nothing.
std::optional<std::size_t> last_item_equal_to(const Json& point, const Json& item) {
  // The const lookup needs the key to exist; begin gives every new point its "items" array.
  const Json& items = point["items"];
  // Searches from the end, so with items [a, b, a] a search for a gives 2, the latest one. The
  // test comes before the decrement takes effect, so the unsigned index ends at 0 without wrapping
  // into the loop.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (items[i] == item) return i;
  }
  return std::nullopt;
}

bool is_reverted(const Json& point) {
  if (!point.is_object()) return false;
  auto found = point.find("reverted");
  return found != point.end() && !found->is_null();
}

// Drops the oldest reverted points while more than the kept number are stored.
void trim_reverted_points(Json& events) {
  // After an erase the next point slides into place i, so i moves on only past a point that stays.
  // Points not reverted are never dropped: 205 points with 3 reverted end as 202.
  for (std::size_t i = 0; events.size() > kMaxKeptPoints && i < events.size();) {
    if (is_reverted(events[i])) {
      events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void store_point(Json& document, Json point) {
  // The first point ever stored also sets the start time of the history.
  if (!document.contains("initial") || document["initial"].is_null()) {
    document["initial"] = Json{{"time", point["time"]}};
  }
  const Json& id = point["id"];
  // Worked out before `point` is moved away, since `id` refers into it. Id 7 gives 8; the largest
  // id would wrap to 0, so it gives 2 instead.
  const std::uint64_t next =
      id.is_number_unsigned() && id.get<std::uint64_t>() < std::numeric_limits<std::uint64_t>::max()
          ? id.get<std::uint64_t>() + 1
          : 2;
  document["next"] = next;
  Json& events = document["events"];
  if (!events.is_array()) events = Json::array();
  events.push_back(std::move(point));
  trim_reverted_points(events);
}

// JSON object keys must be strings: a string is used bare, anything else as its compact text, so
// null becomes the key "null".
std::string key_text(const Json& value) {
  return value.is_string() ? value.get<std::string>() : base::json_compact(value);
}

Json field_or_null(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? Json(nullptr) : *found;
}

// The map `key` of the backup document, made an object when it is anything else.
Json& backup_map(Json& document, const char* key) {
  // operator[] adds a missing key as null, which the next check then turns into an object.
  Json& map = document[key];
  if (!map.is_object()) map = Json::object();
  return map;
}

// A driver record's key in the backup: its setting id as compact JSON.
std::string driver_backup_key(const Json& record) { return base::json_compact(field_or_null(record, "sid")); }

// "x.json" is staged as "x.json.tmp" in the same folder.
std::filesystem::path history_staging_path(const std::filesystem::path& history_file) {
  std::filesystem::path staged = history_file;
  return staged.replace_extension(".json.tmp");
}

}  // namespace

std::error_code write_history_file(const std::filesystem::path& history_file, std::string_view text) {
  return core::write_file_staged(history_file, history_staging_path(history_file), text);
}

Json empty_history() {
  Json document = Json::object();
  document["initial"] = nullptr;
  document["events"] = Json::array();
  document["next"] = 1;
  return document;
}

HistoryStore::HistoryStore(std::filesystem::path path, ChangeBackup& backup, HistoryFileWriter write_file)
    : path_(std::move(path)), backup_(backup), write_file_(std::move(write_file)) {
  std::optional<Json> stored = core::read_json_file(path_);
  *document_.lock() = stored && stored->is_object() ? std::move(*stored) : empty_history();
  *saved_.lock() = document_.snapshot();
}

void HistoryStore::begin(std::string_view title, std::string_view source) {
  auto entry = entry_.lock();
  if (entry->open_point) {
    // A nested begin only counts: its title and source are dropped, and the point keeps those of
    // the outermost one. The count stops at its maximum rather than wrapping to 0.
    if (entry->depth < std::numeric_limits<std::uint32_t>::max()) ++entry->depth;
    return;
  }
  // The id stays free until the commit, which cannot clash because only one point is open at a
  // time.
  const std::uint64_t id = next_point_id(*document_.lock());
  Json point = Json::object();
  point["id"] = id;
  point["time"] = point_time();
  point["title"] = std::string(title);
  point["source"] = std::string(source);
  point["items"] = Json::array();
  point["labels"] = Json::array();
  entry->open_point = std::move(point);
  entry->depth = 1;
  entry->first_driver_records.clear();
}

void HistoryStore::add_item(Json item) {
  {
    // The block ends the entry lock before save, which takes that lock itself.
    auto entry = entry_.lock();
    if (!entry->open_point) return;
    (*entry->open_point)["items"].push_back(std::move(item));
  }
  // The file holds the point as far as it goes: a program ended before the commit still leaves
  // every change it recorded with its way back.
  save();
}

void HistoryStore::retract_item(const Json& item) {
  {
    auto entry = entry_.lock();
    if (!entry->open_point) return;
    if (const auto at = last_item_equal_to(*entry->open_point, item))
      (*entry->open_point)["items"].erase(*at);
  }
  save();
}

void HistoryStore::replace_item(const Json& ahead, Json now) {
  {
    auto entry = entry_.lock();
    if (!entry->open_point) return;
    // Without a match `now` is dropped and nothing is written, whereas retract_item saves either
    // way.
    const auto at = last_item_equal_to(*entry->open_point, ahead);
    if (!at) return;
    (*entry->open_point)["items"][*at] = std::move(now);
  }
  save();
}

// Does not save: a label reaches the file with the next save, and a point with labels but no items
// only at its commit.
void HistoryStore::add_label(std::string_view label) {
  if (label.empty()) return;
  auto entry = entry_.lock();
  if (!entry->open_point) return;
  Json& labels = (*entry->open_point)["labels"];
  for (const Json& known : labels) {
    if (known.is_string() && known.get_ref<const std::string&>() == label) return;
  }
  labels.push_back(std::string(label));
}

std::size_t HistoryStore::open_item_count() {
  auto entry = entry_.lock();
  if (!entry->open_point) return 0;
  const auto found = entry->open_point->find("items");
  return found != entry->open_point->end() && found->is_array() ? found->size() : 0;
}

void HistoryStore::commit() {
  {
    auto entry = entry_.lock();
    if (!entry->open_point) return;
    // begin, begin, commit, commit takes the depth through 1, 2 and 1, and the last commit stores
    // the point.
    if (entry->depth >= 2) {
      --entry->depth;
      return;
    }
    // The point leaves the entry before it is tested, so an empty one is closed too. That one
    // needs no save, as the file shows an open point only while it holds an item.
    Json point = std::move(*entry->open_point);
    entry->open_point.reset();
    entry->depth = 0;
    entry->first_driver_records.clear();
    // A point with nothing in it is not kept, and the next one takes its id.
    if (!non_empty_array(point, "items") && !non_empty_array(point, "labels")) return;
    // `next` moves on before the entry lock is released, so a point opened meanwhile gets a new id.
    store_point(*document_.lock(), std::move(point));
  }
  save();
}

void HistoryStore::save() {
  std::lock_guard turn(save_mutex_);
  Json committed;
  Json copy;
  {
    // Both under their locks at once, so that a point being committed is written once.
    auto entry = entry_.lock();
    // `committed` stays without the open point and becomes what last_saved returns; `copy` is what
    // the file gets.
    committed = document_.snapshot();
    copy = committed;
    // Works on the copy alone: with `next` at 5 and point 5 open, the file already says 6 while
    // the document stays at 5 until the commit.
    if (entry->open_point && non_empty_array(*entry->open_point, "items"))
      store_point(copy, *entry->open_point);
  }
  // Through the staging file; a failure leaves the file as it was.
  (void)write_file_(path_, base::json_indented(copy, 2));
  *saved_.lock() = std::move(committed);
}

void HistoryStore::record_gamecfg_backup(const Json& backups) {
  auto backup = backup_.lock();
  Json& gamecfg = backup_map(backup->document, "gamecfg");
  if (backups.is_array()) {
    for (const Json& element : backups) {
      const Json path = field_or_null(element, "path");
      const Json copy = field_or_null(element, "backup");
      Json item = Json::object();
      item["k"] = "gamecfg";
      item["path"] = path;
      item["backup"] = copy;
      add_item(std::move(item));
      const std::string key = key_text(path);
      // Two backups of one file give two history items, but the map keeps the first copy, so a
      // full revert reaches the oldest state.
      if (!gamecfg.contains(key)) gamecfg[key] = copy;
    }
  }
  (void)save_change_backup(*backup);
}

void HistoryStore::record_nvdrs_change(const Json& records) {
  auto backup = backup_.lock();
  Json& nvdrs = backup_map(backup->document, "nvdrs");
  if (records.is_array()) {
    for (const Json& record : records) {
      Json item = record;
      // Only the history item gets "k"; the backup keeps the bare record, which
      // retract_nvdrs_change later compares with.
      if (item.is_object()) item["k"] = "nv";
      add_item(std::move(item));
      const std::string key = driver_backup_key(record);
      if (nvdrs.contains(key)) continue;
      nvdrs[key] = record;
      // Locked only after add_item, which takes the same lock. With no point open the backup still
      // keeps the record, but it is not noted as the point's own and so cannot be retracted.
      auto entry = entry_.lock();
      if (entry->open_point) entry->first_driver_records.emplace_back(key, record);
    }
  }
  (void)save_change_backup(*backup);
}

void HistoryStore::retract_nvdrs_change(const Json& records) {
  auto backup = backup_.lock();
  Json& nvdrs = backup_map(backup->document, "nvdrs");
  if (records.is_array()) {
    for (const Json& record : records) {
      Json item = record;
      if (item.is_object()) item["k"] = "nv";
      // Must come before the entry lock below, which is held to the end of the pass.
      retract_item(item);
      const std::string key = driver_backup_key(record);
      auto entry = entry_.lock();
      auto& kept = entry->first_driver_records;
      // If setting 5 was kept as A earlier and this point recorded B, B was never noted here: its
      // item goes and A stays in the backup.
      const auto first = std::find_if(kept.begin(), kept.end(), [&](const auto& held) {
        return held.first == key && held.second == record;
      });
      if (first == kept.end()) continue;
      kept.erase(first);
      // An entry kept by an earlier change stays: it holds the value from before that change.
      auto stored = nvdrs.find(key);
      if (stored != nvdrs.end() && *stored == record) nvdrs.erase(stored);
    }
  }
  (void)save_change_backup(*backup);
}

HistoryStore& history_store() {
  // The backup is a static completed before the store, so it is destroyed after it and the store's
  // reference stays valid.
  static HistoryStore store(core::data_dir() / "historial_cambios.json", load_change_backup());
  return store;
}

void history_begin(std::string_view title, std::string_view source) { history_store().begin(title, source); }
void history_add_item(Json item) { history_store().add_item(std::move(item)); }
void history_retract_item(const Json& item) { history_store().retract_item(item); }
void history_replace_item(const Json& ahead, Json now) {
  history_store().replace_item(ahead, std::move(now));
}
void history_add_label(std::string_view label) { history_store().add_label(label); }
void history_commit() { history_store().commit(); }
void record_gamecfg_backup(const Json& backups) { history_store().record_gamecfg_backup(backups); }
void record_nvdrs_change(const Json& records) { history_store().record_nvdrs_change(records); }
void retract_nvdrs_change(const Json& records) { history_store().retract_nvdrs_change(records); }
// The argument picks the overload that scans the backup; it waits for the backup's lock and does
// not create the history store.
bool has_pending_changes() { return has_pending_changes(load_change_backup()); }

}  // namespace vq::history
