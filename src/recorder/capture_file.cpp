/*
 * Turns a finished recording into a capture object and saves it. `stop_recording` derives the id
 * from the start time and name, has `build_capture` round the series and compute the statistics,
 * and writes the result. Once the write has succeeded, the folder is cut back to its limit and the
 * recorder's shared state is updated. That state is changed under its lock, with either the last
 * capture or the failure message for the record panel.
 */
#include "recorder/capture_file.h"

#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include "base/counted_text.h"
#include "base/stats.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/local_time.h"
#include "core/program_log.h"
#include "core/system_error.h"
#include "recorder/capture_size_limit.h"
#include "recorder/capture_store.h"
#include "recorder/decimals.h"
#include "recorder/frame_time_stats.h"
#include "recorder/sensor_stats.h"

namespace vq::recorder {
namespace {

using base::Json;

constexpr int kFrameDecimals = 3;
constexpr int kInputLagDecimals = 2;
constexpr int kDurationDecimals = 1;

// JSON has no notation for NaN or infinity, so both are stored as null.
Json finite_or_null(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

std::vector<double> rounded_series(const std::vector<float>& values, int decimals) {
  std::vector<double> out;
  out.reserve(values.size());
  for (const float value : values) out.push_back(round_decimals(value, decimals));
  return out;
}

// NaN marks a missing measurement here: it becomes an empty optional, which the statistics can
// tell from a real zero and `series_json` writes as null. Positions are kept, so index i is the
// same frame in each series.
std::vector<std::optional<double>> optional_series(const std::vector<float>& values, int decimals) {
  std::vector<std::optional<double>> out;
  out.reserve(values.size());
  for (const float value : values) {
    out.push_back(std::isnan(value) ? std::nullopt : std::optional<double>(round_decimals(value, decimals)));
  }
  return out;
}

Json series_json(const std::vector<double>& values) {
  Json out = Json::array();
  for (const double value : values) out.push_back(finite_or_null(value));
  return out;
}

Json series_json(const std::vector<std::optional<double>>& values) {
  Json out = Json::array();
  for (const auto& value : values) out.push_back(value ? finite_or_null(*value) : Json(nullptr));
  return out;
}

bool any_present(const std::vector<std::optional<double>>& values) {
  for (const auto& value : values) {
    if (value) return true;
  }
  return false;
}

// The `t` of the last sample: the recording's length as the sampler saw it.
Json capture_duration(const Json& samples) {
  // Without samples the duration is 0; when the last sample has no numeric `t` it is null, meaning
  // unknown. A fractional `t` is rounded, 12.34 to 12.3, and an integer is kept as an integer.
  if (!samples.is_array() || samples.empty()) return 0;
  const Json& last = samples.back();
  const auto it = last.is_object() ? last.find("t") : last.end();
  // The object test must come first: it guards the iterator, which is dereferenced by the last
  // condition.
  if (!last.is_object() || it == last.end() || !it->is_number()) return nullptr;
  if (it->is_number_float()) return finite_or_null(round_decimals(it->get<double>(), kDurationDecimals));
  return *it;
}

Json latency_average(const std::vector<float>& lat) {
  // An empty series would divide by zero, so it gives null.
  if (lat.empty()) return nullptr;
  const std::vector<double> values(lat.begin(), lat.end());
  return finite_or_null(base::compensated_sum(values) / static_cast<double>(values.size()));
}

// The time leads from year down to second, so ids sorted as text are also in order of time;
// `list_captures` relies on this for its newest-first order. Two recordings with the same name
// started in the same second get the same id.
std::string capture_id(const Recording& recording) {
  std::string id = core::format_local_time(recording.start_time, "%Y%m%d_%H%M%S");
  if (!recording.name.empty()) id += "_" + file_safe_name(recording.name);
  return id;
}

std::string write_error_text(const std::error_code& error) {
  if (error.category() == std::system_category())
    return core::system_error_text(static_cast<std::uint32_t>(error.value()));
  return error.message();
}

std::string saved_message(const std::string& name, std::size_t frames, std::size_t deleted,
                          std::int64_t max_mb) {
  std::string msg =
      "Captura guardada: " + name + " (" + base::counted_text(frames, "1 cuadro", "{} cuadros") + ").";
  // The limit is mentioned just when old captures were deleted for it.
  if (deleted > 0) {
    msg += " " +
           base::counted_text(deleted, "Se borró 1 captura antigua", "Se borraron {} capturas antiguas") +
           " para no pasar de " + std::to_string(max_mb) + " MB.";
  }
  return msg;
}

}  // namespace

// Since "_" is itself a kept character, it ends a run: "a: b" gives "a_b", but "a _b" gives
// "a__b". A name of symbols alone, such as "!!", gives "_".
std::string file_safe_name(std::string_view name) {
  std::string out;
  bool in_run = false;
  for (const char32_t c : base::decode_utf8(name)) {
    if (base::is_alphanumeric(c) || c == U'-' || c == U'_') {
      base::append_utf8(out, c);
      in_run = false;
    } else if (!in_run) {
      out += '_';
      in_run = true;
    }
  }
  return out;
}

Json build_capture(const Recording& recording, const std::string& id, bool stopped_manually) {
  // The rounded series feed both the statistics and the file, so a later recomputation from the
  // file starts from the same finite numbers.
  const std::vector<double> ft = rounded_series(recording.ft, kFrameDecimals);
  const auto gb = optional_series(recording.gb, kFrameDecimals);
  const auto cb = optional_series(recording.cb, kFrameDecimals);
  const auto cw = optional_series(recording.cw, kFrameDecimals);
  const auto il = optional_series(recording.il, kInputLagDecimals);

  Json capture = Json::object();
  capture["id"] = id;
  capture["name"] = recording.name.empty()
                        ? core::format_local_time(recording.start_time, "Captura %d/%m %H:%M:%S")
                        : recording.name;
  capture["date"] = core::format_local_time(recording.start_time, "%Y-%m-%d %H:%M:%S");
  capture["duration_set"] = recording.duration_set;
  capture["duration"] = capture_duration(recording.samples);
  capture["stopped_manually"] = stopped_manually;
  capture["stats"] = frame_time_stats(ft, gb, il);
  capture["sensor_stats"] = sensor_stats(recording.samples);
  capture["present_modes"] = recording.present_modes;
  capture["events"] = recording.events;
  capture["context"] = recording.context;
  capture["latency_avg"] = latency_average(recording.lat);
  capture["ft"] = series_json(ft);
  capture["gb"] = series_json(gb);
  capture["cb"] = series_json(cb);
  // `cw` is left out when no frame has a value, while `gb`, `cb` and `il` are written even if all
  // their entries are null.
  if (any_present(cw)) capture["cw"] = series_json(cw);
  capture["vq_active"] = recording.vq_active;
  capture["il"] = series_json(il);
  capture["sensors"] = recording.samples;
  return capture;
}

Json stop_recording(Recorder& recorder, Recording recording, bool stopped_manually) {
  // The callback runs before the save, so it is told of the stop even when the write fails.
  notify_recorder_callback(recorder, "stop");
  const std::string id = capture_id(recording);
  const Json capture = build_capture(recording, id, stopped_manually);
  // Read back from the capture because an unnamed recording gets its name, made from the start
  // time, in `build_capture`.
  const std::string name = capture["name"].get<std::string>();
  const std::size_t frames = recording.ft.size();

  if (const auto error = write_capture_gz(recorder, id, capture)) {
    const std::string msg = "No se pudo guardar la captura: " + write_error_text(error);
    // Nobody reads the reply of a recording that ends by itself or by the hotkey: the record panel
    // tells every failed save until the next recording.
    core::log_line("grabación: " + msg);
    recorder.state.lock()->failed_save = msg;
    Json reply = Json::object();
    reply["ok"] = false;
    reply["msg"] = msg;
    return reply;
  }
  // Must follow the write: the new file then counts towards the folder's size, and a failed save
  // has already returned without costing an older capture.
  const std::size_t deleted = enforce_capture_limit(recorder, id);
  {
    Json last = Json::object();
    last["id"] = id;
    last["name"] = name;
    last["frames"] = frames;
    // The guard is held to the end of the block, so a reader that takes the lock sees the new last
    // capture and the cleared failure together.
    const auto state = recorder.state.lock();
    state->last = std::move(last);
    state->failed_save.reset();
  }
  Json reply = Json::object();
  reply["ok"] = true;
  reply["msg"] = saved_message(name, frames, deleted, recorder.captures_max_mb);
  reply["id"] = id;
  return reply;
}

}  // namespace vq::recorder
