/*
 * Brings a loaded capture up to date: its id is taken from the file name, and its statistics are
 * recomputed when their version is old or the file is not compressed. A capture that had a text id
 * is then written back, so later loads can skip the work. Callers receive the updated object
 * whether or not that write succeeded.
 */
#include "recorder/capture_stats.h"

#include <optional>
#include <vector>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "recorder/capture_store.h"
#include "recorder/frame_time_stats.h"

namespace vq::recorder {
namespace {

using base::Json;

std::string path_text(const std::filesystem::path& path) {
  const std::u8string raw = path.u8string();
  return {raw.begin(), raw.end()};
}

bool has_current_stats(const Json& capture, const std::filesystem::path& path) {
  // A missing version counts as outdated. A plain file does too, even with the right version,
  // which is what gets it rewritten compressed.
  const auto version = base::json_double(base::json_member(base::json_member(capture, "stats"), "version"));
  return version && *version == kCaptureStatsVersion && path_text(path).ends_with(".gz");
}

// A series of optional numbers: a number is present, anything else missing. None unless a list.
std::vector<std::optional<double>> optional_series(const Json& capture, std::string_view key) {
  std::vector<std::optional<double>> series;
  const Json* list = base::json_array(base::json_member(capture, key));
  if (list == nullptr) return series;
  series.reserve(list->size());
  for (const Json& value : *list) {
    series.push_back(value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt);
  }
  return series;
}

void recompute(Json& capture) {
  const Json* ft = base::json_member(capture, "ft");
  // Without frame data there is nothing to compute from, so the stored statistics stay as they
  // are.
  if (ft == nullptr || !base::json_truthy(*ft)) return;
  // A damaged or foreign file whose `ft` is no list holds no frame times.
  std::vector<double> frame_times;
  if (ft->is_array()) {
    frame_times.reserve(ft->size());
    // Entries that are no numbers become 0.0 instead of being dropped, so frame i still matches
    // entry i of `gb` and `il`.
    for (const Json& value : *ft) frame_times.push_back(value.is_number() ? value.get<double>() : 0.0);
  }
  capture["stats"] =
      frame_time_stats(frame_times, optional_series(capture, "gb"), optional_series(capture, "il"));
}

// The largest of a series stored as it was written: an integer maximum stays an integer.
void keep_integer_maximum(Json& capture, std::string_view stats_key, std::string_view series_key) {
  // `frame_time_stats` works on doubles, so an integer maximum would come back as a fraction type.
  // For [16, 17, 16.5] the stored 17 is put back; for [16, 17.5] the computed value stays.
  Json* stats = base::json_member(capture, "stats");
  if (stats == nullptr || !stats->is_object()) return;
  Json* current = base::json_member(*stats, stats_key);
  const Json* series = base::json_array(base::json_member(capture, series_key));
  if (current == nullptr || !current->is_number() || series == nullptr) return;
  const Json* largest = nullptr;
  for (const Json& value : *series) {
    if (value.is_null()) continue;
    const double number = value.is_number() ? value.get<double>() : 0.0;
    // The strict comparison keeps the first of equal values, so in [17.0, 17] the maximum stays a
    // floating-point number.
    if (largest == nullptr || number > (largest->is_number() ? largest->get<double>() : 0.0))
      largest = &value;
  }
  if (largest != nullptr && largest->is_number_integer()) *current = *largest;
}

}  // namespace

std::string capture_id_of_file(const std::filesystem::path& path) {
  const std::u8string raw = path.filename().u8string();
  std::string name(raw.begin(), raw.end());
  for (const std::string_view extension : {kCaptureExtension, kPlainCaptureExtension}) {
    if (name.ends_with(extension)) return name.substr(0, name.size() - extension.size());
  }
  // A name with neither extension is returned whole.
  return name;
}

Json capture_stats(Recorder& recorder, Json capture, const std::filesystem::path& path) {
  if (!capture.is_object()) return capture;
  const bool has_id = base::json_text(base::json_member(capture, "id")).has_value();
  const std::string id = safe_capture_id(capture_id_of_file(path));
  // The file name wins over the stored id, so a renamed or copied file is written back under its
  // own name.
  if (has_id) capture["id"] = id;
  if (has_current_stats(capture, path)) return capture;
  recompute(capture);
  keep_integer_maximum(capture, "ft_max", "ft");
  keep_integer_maximum(capture, "il_max", "il");
  // The result is ignored because the caller already has the new statistics; if the file stays
  // outdated, the next load recomputes them.
  if (has_id) (void)write_capture_gz(recorder, id, capture);
  return capture;
}

}  // namespace vq::recorder
