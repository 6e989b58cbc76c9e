// The frames object's additions and the sensor summary: plain values in, JSON out.
#include <algorithm>
#include <cmath>

#include "base/json_lookup.h"
#include "engine/snapshot_blocks.h"

namespace vq::engine {
namespace {

// Outside this band the share is noise of the frame-type column rather than frame generation.
constexpr double kLeastGeneratedShare = 0.05;
constexpr double kMostGeneratedShare = 0.95;
constexpr double kBytesPerMiB = 1'048'576;
constexpr std::size_t kJumpRowsKept = 5;
// Used when the processor count is unknown or zero, which also keeps `build_sensor_summary` from
// dividing by zero.
constexpr std::uint32_t kAssumedProcessors = 16;

base::Json number_or_null(std::optional<double> value) {
  return value ? base::json_number(*value) : base::Json();
}

// A missing member and one that is not a number both give nothing, so callers test a single
// condition.
std::optional<double> number_at(const base::Json& object, std::string_view key) {
  const base::Json* value = base::json_member(object, key);
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

// The value under `outer` › `inner` as it stands; null when either is missing.
base::Json copied(const base::Json& snapshot, std::string_view outer, std::string_view inner) {
  const base::Json* value = base::json_member(base::json_member(snapshot, outer), inner);
  return value ? *value : base::Json();
}

// Null unless both readings are numbers and the total is above zero; the negated test also turns
// away NaN. With 6 used of 8 the result is 75.
base::Json vram_pct(const base::Json& gpu) {
  const std::optional<double> used = number_at(gpu, "vram_used");
  const std::optional<double> total = number_at(gpu, "vram_total");
  if (!used || !total || !(*total > 0)) return nullptr;
  return base::json_number(*used / *total * 100);
}

// The labels of the throttle rows that are a warning or worse.
base::Json gpu_throttle_labels(const base::Json& gpu) {
  base::Json labels = base::Json::array();
  const base::Json* rows = base::json_member(gpu, "throttle");
  if (!rows || !rows->is_array()) return labels;
  for (const base::Json& row : *rows) {
    const std::optional<std::string_view> level = base::json_text(base::json_member(row, "level"));
    // An empty optional differs from both texts, so a row without a readable level is skipped too.
    if (level != "red" && level != "yellow") continue;
    const base::Json* label = base::json_member(row, "label");
    // A row that has no label still adds a null, so the list's length stays the number of warning
    // rows.
    labels.push_back(label ? *label : base::Json());
  }
  return labels;
}

}  // namespace

// Edits `fps` in place and leaves it untouched when frames are not active or the share is unknown.
// A share of 0.5 with `avg10` at 120 gives `gen_share` 50 and `real` 60.
void add_frame_generation(base::Json& fps, std::optional<double> generated_share) {
  if (base::json_bool(base::json_member(fps, "active")) != true || !generated_share) return;
  const double share = *generated_share;
  // Both bounds are exclusive, and the negated form makes a NaN share return here as well.
  if (!(share > kLeastGeneratedShare && share < kMostGeneratedShare)) return;
  const double percent = std::round(share * 100);
  fps["gen_share"] = std::isfinite(percent) ? base::Json(static_cast<std::int64_t>(percent)) : base::Json();
  const std::optional<double> avg10 = number_at(fps, "avg10");
  // Scaling by 10 around the rounding keeps one decimal: a share of 0.333 at 100 frames gives
  // 66.7.
  fps["real"] = avg10 ? base::json_number(std::round((1 - share) * *avg10 * 10) / 10) : base::Json();
}

// MiB per second between this reading and the one the table holds for the pid; the first reading
// of a pid gives nothing. From 10 MiB at second 100 to 30 MiB at second 104 the rate is 5.
std::optional<double> game_io_rate(std::map<std::uint32_t, IoReading>& table, std::uint32_t pid,
                                   std::uint64_t bytes, double now) {
  std::optional<double> rate;
  const auto previous = table.find(pid);
  // The time must have advanced, or the division below would be by zero, and the counter must not
  // have fallen, or the unsigned subtraction would wrap to a huge value.
  if (previous != table.end() && previous->second.time < now && previous->second.bytes <= bytes) {
    rate = static_cast<double>(bytes - previous->second.bytes) / kBytesPerMiB / (now - previous->second.time);
  }
  // Stored even when no rate came out, so that the next call has a baseline to compare with.
  table[pid] = IoReading{bytes, now};
  return rate;
}

// The number in each pair is only the sort key and is dropped from the output. The rows are taken
// by value because the kept ones are moved out; equal jumps keep their incoming order.
base::Json biggest_cpu_jumps(std::vector<std::pair<double, base::Json>> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  base::Json kept = base::Json::array();
  for (std::size_t i = 0; i < rows.size() && i < kJumpRowsKept; ++i)
    kept.push_back(std::move(rows[i].second));
  return kept;
}

// Reads the `gpu`, `cpu`, `ram` and `server` blocks from the snapshot, so those must be in place
// before the call. A missing reading becomes null instead of leaving its key out.
base::Json build_sensor_summary(const base::Json& snapshot, const SummaryExtras& extras) {
  // Static, so the reference below stays valid when the snapshot has no `gpu`; lookups in this
  // null value then find nothing.
  static const base::Json kNone;
  const base::Json* gpu_found = base::json_member(snapshot, "gpu");
  const base::Json& gpu = gpu_found ? *gpu_found : kNone;
  const std::uint32_t processors = extras.logical_processors && *extras.logical_processors > 0
                                       ? *extras.logical_processors
                                       : kAssumedProcessors;

  base::Json summary = base::Json::object();
  summary["vram_pct"] = vram_pct(gpu);
  summary["gpu_throttle"] = gpu_throttle_labels(gpu);
  summary["gpu_clock"] = copied(snapshot, "gpu", "clock");
  summary["gpu_clock_avg"] = number_or_null(extras.gpu_clock_avg);
  summary["cpu_temp"] = copied(snapshot, "cpu", "temp");
  summary["cpu_clock"] = copied(snapshot, "cpu", "clock");
  summary["cpu_clock_avg"] = number_or_null(extras.cpu_clock_avg);
  summary["ram_pct"] = copied(snapshot, "ram", "pct");
  const base::Json* download = base::json_member(base::json_member(snapshot, "server"), "dl");
  const base::Json* mbs = base::json_member(download, "mbs");
  const base::Json* heavy = base::json_member(download, "heavy");
  summary["dl_mbs"] = mbs ? *mbs : base::Json();
  summary["dl_heavy"] = heavy ? *heavy : base::Json();
  summary["game_io_mbs"] = number_or_null(extras.game_io_mbs);
  summary["bg"] = extras.bg;
  // The share of the whole processor that one fully busy logical processor makes up: 12.5 with 8
  // of them, 6.25 with 16.
  summary["core_pct"] = base::json_number(100.0 / processors);
  return summary;
}

}  // namespace vq::engine
