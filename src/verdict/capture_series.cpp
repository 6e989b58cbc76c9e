/*
 * Turns the loosely typed JSON of a capture into vectors of checked values and answers time
 * lookups over its sensor samples. from_capture gives each section to a small reader, and the
 * numbers all pass through finite_number. Once the samples are in place, index_samples builds an
 * order by time that nearest_sample searches, while first_sample_from searches the samples as
 * recorded.
 */
#include "verdict/capture_series.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/json_lookup.h"

namespace vq::verdict {
namespace {

using base::Json;

struct ReadingKey {
  std::string_view key;
  SampleReading member;
};

// read_sample walks this table, so a new reading needs both a field in SensorSample and a row
// here; a field without a row stays absent.
constexpr std::array kReadingKeys{
    ReadingKey{"t", &SensorSample::t},
    ReadingKey{"cpu_util", &SensorSample::cpu_util},
    ReadingKey{"vram_pct", &SensorSample::vram_pct},
    ReadingKey{"vram_gb", &SensorSample::vram_gb},
    ReadingKey{"gpu_util", &SensorSample::gpu_util},
    ReadingKey{"gpu_clock", &SensorSample::gpu_clock},
    ReadingKey{"gpu_hotspot", &SensorSample::gpu_hotspot},
    ReadingKey{"gpu_temp", &SensorSample::gpu_temp},
    ReadingKey{"cpu_clock", &SensorSample::cpu_clock},
    ReadingKey{"cpu_temp", &SensorSample::cpu_temp},
    ReadingKey{"ram_pct", &SensorSample::ram_pct},
    ReadingKey{"game_cpu", &SensorSample::game_cpu},
    ReadingKey{"bg_cpu", &SensorSample::bg_cpu},
    ReadingKey{"game_io", &SensorSample::game_io},
    ReadingKey{"dl_mbs", &SensorSample::dl_mbs},
    ReadingKey{"dpc_pct", &SensorSample::dpc_pct},
};

// Rejecting NaN here also protects the time index: a NaN time would break the ordering that
// std::stable_sort relies on.
std::optional<double> finite_number(const Json* value) {
  const auto number = base::json_double(value);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

const Json* array_member(const Json& capture, std::string_view key) {
  return base::json_array(base::json_member(capture, key));
}

std::vector<double> read_frame_times(const Json* array) {
  std::vector<double> out;
  if (!array) return out;
  out.reserve(array->size());
  // Each entry yields one value, so [16.6, "x", 17] becomes 16.6, 0, 17. Skipping the bad entry
  // would shift the later frames against gb and cb.
  for (const Json& value : *array) out.push_back(finite_number(&value).value_or(0.0));
  return out;
}

// Keeps one slot per entry like read_frame_times, but leaves a bad entry empty, so a missing
// reading can be told from a measured 0.
std::vector<std::optional<double>> read_optional_series(const Json* array) {
  std::vector<std::optional<double>> out;
  if (!array) return out;
  out.reserve(array->size());
  for (const Json& value : *array) out.push_back(finite_number(&value));
  return out;
}

std::vector<BackgroundProgram> read_background_programs(const Json* array) {
  std::vector<BackgroundProgram> out;
  if (!array) return out;
  for (const Json& entry : *array) {
    const auto name = base::json_text(base::json_element(entry, 0));
    const auto percent = finite_number(base::json_element(entry, 1));
    // Malformed entries are dropped, so a position in the result need not match the position in
    // the JSON array.
    if (entry.is_array() && name && percent) out.push_back({std::string(*name), *percent});
  }
  return out;
}

SensorSample read_sample(const Json& value) {
  SensorSample sample;
  if (!value.is_object()) return sample;
  // A key that the table does not know still counts, so a sample can be filled and have no
  // readings.
  sample.filled = !value.empty();
  for (const ReadingKey& reading : kReadingKeys)
    sample.*reading.member = finite_number(base::json_member(value, reading.key));
  sample.bg_top = read_background_programs(base::json_array(base::json_member(value, "bg_top")));
  return sample;
}

CaptureEvent read_event(const Json& value) {
  CaptureEvent event;
  event.t = finite_number(base::json_member(value, "t"));
  if (const auto text = base::json_text(base::json_member(value, "text"))) event.text = std::string(*text);
  return event;
}

CaptureContext read_context(const Json* context) {
  CaptureContext out;
  if (const auto letter = base::json_text(base::json_member(context, "dlss_letter")))
    out.dlss_letter = std::string(*letter);
  out.start_ts = finite_number(base::json_member(context, "start_ts"));
  out.vram_total_gb = finite_number(base::json_member(context, "vram_total_gb"));
  return out;
}

}  // namespace

double sample_time(const SensorSample& sample) { return sample.t.value_or(kUntimedSampleTime); }

CaptureSeries CaptureSeries::from_capture(const Json& capture) {
  CaptureSeries series;
  if (!capture.is_object()) return series;
  series.ft = read_frame_times(array_member(capture, "ft"));
  series.gb = read_optional_series(array_member(capture, "gb"));
  series.cb = read_optional_series(array_member(capture, "cb"));
  series.cw = read_optional_series(array_member(capture, "cw"));
  series.il = read_optional_series(array_member(capture, "il"));
  if (const Json* sensors = array_member(capture, "sensors")) {
    series.samples.reserve(sensors->size());
    // An entry that is not an object still adds a blank sample, which keeps sample positions equal
    // to those in the JSON array.
    for (const Json& value : *sensors) series.samples.push_back(read_sample(value));
  }
  if (const Json* events = array_member(capture, "events")) {
    series.events.reserve(events->size());
    for (const Json& value : *events) series.events.push_back(read_event(value));
  }
  series.context = read_context(base::json_object(base::json_member(capture, "context")));
  // Has to follow the reading of the samples, because the index covers just those present when it
  // is built.
  series.index_samples();
  return series;
}

// Sorts indices and leaves the samples in recorded order, which first_sample_from needs. The
// indices start ascending and the sort is stable, so equal times keep recorded order: times 3,
// none, 1, 3 give 1, 2, 0, 3.
void CaptureSeries::index_samples() {
  by_time_.resize(samples.size());
  for (std::size_t i = 0; i < by_time_.size(); ++i) by_time_[i] = i;
  std::stable_sort(by_time_.begin(), by_time_.end(), [&](std::size_t a, std::size_t b) {
    return sample_time(samples[a]) < sample_time(samples[b]);
  });
}

// Only the neighbours on both sides of `t` can be closest, so two candidates are compared. The
// returned pointer refers into `samples` and is invalid once that vector reallocates.
const SensorSample* CaptureSeries::nearest_sample(double t) const {
  if (by_time_.empty() || by_time_.size() != samples.size()) return nullptr;
  const auto time_of = [&](std::size_t k) { return sample_time(samples[by_time_[k]]); };
  // The first entry of the run of equal times holds the earliest sample of that time.
  const auto first_at_least = [&](double bound) {
    return static_cast<std::size_t>(
        std::partition_point(by_time_.begin(), by_time_.end(),
                             [&](std::size_t i) { return sample_time(samples[i]) < bound; }) -
        by_time_.begin());
  };
  const std::size_t above = first_at_least(t);
  std::optional<std::size_t> best;
  double best_distance = 0;
  const auto consider = [&](std::size_t k) {
    const std::size_t index = by_time_[k];
    const double distance = std::abs(time_of(k) - t);
    // A tie goes to the lower sample index, not the lower time: with times recorded as 3, 1 and
    // `t` at 2, the sample at 3 wins.
    if (!best || distance < best_distance || (distance == best_distance && index < *best)) {
      best = index;
      best_distance = distance;
    }
  };
  // The entry just below `t` is the last of its run of equal times, so a second search steps back
  // to the first. With times 1, 1, 4 and `t` at 2, `above` is 2 and the candidate moves from entry
  // 1 to entry 0.
  if (above > 0) consider(first_at_least(time_of(above - 1)));
  if (above < by_time_.size()) consider(above);
  if (!best) return nullptr;
  return &samples[*best];
}

const SensorSample* CaptureSeries::first_sample_from(double t) const {
  if (samples.empty()) return nullptr;
  // The search needs the samples before `t` to come ahead of all others. An untimed sample counts
  // as 0 here, not as kUntimedSampleTime.
  const auto after = std::partition_point(samples.begin(), samples.end(),
                                          [&](const SensorSample& s) { return s.t.value_or(0.0) < t; });
  return after == samples.end() ? &samples.back() : &*after;
}

// Absent readings are skipped, so the result may be shorter than `samples` and its indices do not
// identify samples.
std::vector<double> sample_numbers(const std::vector<SensorSample>& samples, SampleReading key) {
  std::vector<double> out;
  for (const SensorSample& sample : samples)
    if (const auto& value = sample.*key) out.push_back(*value);
  return out;
}

}  // namespace vq::verdict
