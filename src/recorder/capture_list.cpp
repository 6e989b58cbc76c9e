/*
 * Serves saved captures as a list of summaries or as CSV. For the list, `reconcile` compares the
 * index with the folder and collects the differences without holding `index_lock`; `apply_changes`
 * then takes the lock, reads the index afresh and saves it. When nothing differs, the index is not
 * written. The CSV is built from one loaded capture, with a row for each entry of `ft`.
 */
#include "recorder/capture_list.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/gzip.h"
#include "base/json_lookup.h"
#include "base/number_text.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "recorder/capture_lookup.h"
#include "recorder/capture_stats.h"
#include "recorder/capture_store.h"
#include "recorder/capture_summary.h"

namespace vq::recorder {
namespace {

using base::Json;

constexpr std::string_view kCsvHeader =
    "frame,tiempo_s,frametime_ms,fps,gpu_busy_ms,cpu_busy_ms,input_lag_ms";

// Goes through UTF-8 so that the result does not depend on the system's narrow character encoding.
std::string path_text(const std::filesystem::path& path) {
  const std::u8string raw = path.u8string();
  return {raw.begin(), raw.end()};
}

// What a list changes in the index: the entries to drop and the entries to set.
struct IndexChanges {
  std::vector<std::string> removed;
  std::vector<std::pair<std::string, Json>> refreshed;
  bool empty() const { return removed.empty() && refreshed.empty(); }
};

IndexChanges reconcile(Recorder& recorder, const Json& index) {
  const auto scan = scan_capture_files(recorder.capture_folder);
  IndexChanges changes;
  for (const auto& [id, summary] : index.items()) {
    if (!scan.contains(id)) changes.removed.push_back(id);
  }
  for (const auto& [id, path] : scan) {
    // An indexed ".gz" file is skipped unopened, which keeps repeated lists cheap. A plain file is
    // read even if indexed, because `capture_stats` writes a capture with a text id back
    // compressed.
    if (index.contains(id) && path_text(path).ends_with(".gz")) continue;
    auto capture = base::gunzip(path);
    // An unreadable file adds nothing, and an entry it already has stays.
    if (!capture) continue;
    changes.refreshed.emplace_back(id, capture_summary(capture_stats(recorder, std::move(*capture), path)));
  }
  return changes;
}

// Applies the changes to the index as it stands now, so that an entry a save wrote meanwhile stays.
Json apply_changes(Recorder& recorder, IndexChanges& changes) {
  const std::lock_guard lock(recorder.index_lock);
  Json index = read_json_map(recorder.index_path);
  for (const std::string& id : changes.removed) remove_index_entry(index, id);
  for (auto& [id, summary] : changes.refreshed) index[id] = std::move(summary);
  save_capture_index(recorder, index);
  return index;
}

// A summary without a text id gives an empty string and so sorts to the end of the list.
std::string id_of(const Json& summary) {
  const auto id = base::json_text(base::json_member(summary, "id"));
  return id ? std::string(*id) : std::string();
}

// A missing or null value gives an empty field; the caller still writes its comma, so the columns
// stay aligned.
std::string optional_field(const Json& capture, std::string_view key, std::size_t index) {
  const Json* value = base::json_element(base::json_get_array(capture, key), index);
  if (value == nullptr || value->is_null()) return {};
  return base::py_str_exact(*value);
}

}  // namespace

Json list_captures(Recorder& recorder) {
  Json index = read_json_map(recorder.index_path);
  IndexChanges changes = reconcile(recorder, index);
  if (!changes.empty()) index = apply_changes(recorder, changes);

  std::vector<Json> summaries;
  // Moves the summaries out of the index, which must not be used after this loop.
  for (auto& [id, summary] : index.items()) summaries.push_back(std::move(summary));
  std::stable_sort(summaries.begin(), summaries.end(),
                   [](const Json& a, const Json& b) { return id_of(a) > id_of(b); });
  Json list = Json::array();
  for (Json& summary : summaries) list.push_back(std::move(summary));
  return list;
}

std::optional<std::string> export_capture_csv(Recorder& recorder, std::string_view id) {
  const auto capture = load_capture(recorder, id);
  if (!capture) return std::nullopt;
  std::string csv(kCsvHeader);
  const Json* ft = base::json_array(base::json_member(*capture, "ft"));
  // A capture without an `ft` list gives the header alone.
  if (ft == nullptr) return csv;
  double elapsed = 0;
  for (std::size_t i = 0; i < ft->size(); ++i) {
    const Json& entry = (*ft)[i];
    const double frame_time = entry.is_number() ? entry.get<double>() : 0.0;
    // The time includes the row's own frame and is summed unrounded. Two frames of 16.667 ms give
    // 0.0167 and 0.0333 s, each at 60.00 fps. An entry that is no number adds no time.
    elapsed += frame_time / 1000.0;
    csv += '\n';
    csv += std::to_string(i);
    csv += ',' + base::format_fixed(elapsed, 4);
    csv += ',' + base::py_str_exact(entry);
    csv += ',' + base::format_fixed(1000.0 / frame_time, 2);
    csv += ',' + optional_field(*capture, "gb", i);
    csv += ',' + optional_field(*capture, "cb", i);
    csv += ',' + optional_field(*capture, "il", i);
  }
  return csv;
}

// Other characters are dropped, not replaced as in `file_safe_name`: "a/b:c" gives "abc.csv".
std::string csv_download_name(std::string_view id) {
  std::string out;
  for (const char32_t c : base::decode_utf8(id)) {
    if (base::is_alphanumeric(c) || c == U' ' || c == U'-' || c == U'.' || c == U'_')
      base::append_utf8(out, c);
  }
  return out + ".csv";
}

}  // namespace vq::recorder
