/*
 * Turns each engine tick into one sample of the running recording. Under the state lock, the
 * tick's readings are gathered into a raw object, rounded in one pass, completed with the per-core
 * list and appended; alerts then become events, and the set duration is checked. The recording
 * itself carries what must last between ticks: the last process list, the flags seen on and the
 * time of each alert's last sighting. The start notice and the final save happen after the lock is
 * released.
 */
#include "recorder/live_sample.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "recorder/capture_file.h"
#include "recorder/decimals.h"

namespace vq::recorder {
namespace {

using base::Json;

// An alert seen again within this many seconds of its last sighting is the same event.
constexpr double kAlertRepeatSeconds = 5.0;
constexpr double kBytesPerGib = 1073741824.0;
constexpr int kSampleDecimals = 2;
constexpr int kEventDecimals = 1;

// A step that is missing yields a shared null, so callers can test or copy the result without
// checking first. Otherwise the reference points into the tick and is good only as long as the
// tick is.
const Json& at_path(const Json& tick, std::initializer_list<std::string_view> path) {
  static const Json null_value;
  const Json* node = &tick;
  for (const std::string_view key : path) {
    node = base::json_member(*node, key);
    if (node == nullptr) return null_value;
  }
  return *node;
}

// Only floats are rounded, to `decimals` places; integers, strings, arrays and null pass
// unchanged, and a float that is not finite becomes null.
Json two_decimal_pass(const Json& value, int decimals) {
  if (!value.is_number_float()) return value;
  const double x = value.get<double>();
  if (!std::isfinite(x)) return nullptr;
  return round_decimals(x, decimals);
}

Json rounded_time(double seconds, int decimals) {
  return std::isfinite(seconds) ? Json(round_decimals(seconds, decimals)) : Json(nullptr);
}

bool is_true(const Json& value) { return value.is_boolean() && value.get<bool>(); }

double number_or_zero(const Json& value) { return value.is_number() ? value.get<double>() : 0.0; }

// A missing or zero reading gives null, not 0. For example, 8589934592 bytes give 8.0.
Json vram_gib(const Json& used) {
  if (!base::json_truthy(used)) return nullptr;
  return used.is_number() ? used.get<double>() / kBytesPerGib : 0.0;
}

// Total minus the game's share, never below zero: 40 and 25 give 15. Two integers keep an integer
// result; a missing game reading counts as 0.
Json background_cpu(const Json& cpu_util, const Json& game_cpu) {
  const Json game = base::json_truthy(game_cpu) ? game_cpu : Json(0);
  if (cpu_util.is_number_integer() && game.is_number_integer()) {
    const std::int64_t difference = cpu_util.get<std::int64_t>() - game.get<std::int64_t>();
    return difference > 0 ? Json(difference) : Json(0.0);
  }
  const double difference = number_or_zero(cpu_util) - number_or_zero(game);
  return std::isfinite(difference) && difference > 0 ? Json(difference) : Json(0.0);
}

std::string lower_name(const Json& value) {
  return value.is_string() ? base::to_lower_utf8(value.get<std::string>()) : std::string();
}

// The item is an array read by position: name, CPU, RAM. Its CPU figure is rounded here because
// the sample's rounding pass does not look inside arrays.
Json top_item(const Json& entry) {
  const Json& cpu = at_path(entry, {"cpu"});
  const Json& ram = at_path(entry, {"ram_mb"});
  Json item = Json::array();
  item.push_back(at_path(entry, {"name"}));
  item.push_back(cpu.is_number_float() ? two_decimal_pass(cpu, kEventDecimals)
                                       : (cpu.is_number() ? cpu : Json(nullptr)));
  item.push_back(base::json_truthy(ram) ? base::json_to_int(ram) : Json(0));
  return item;
}

Json background_top(const Json& top, const Json& tick) {
  const std::string game = lower_name(at_path(tick, {"game", "name"}));
  Json list = Json::array();
  std::size_t position = 0;
  std::size_t remaining = kMaxBackgroundTop;
  while (auto item = top_processes(top, position, game, remaining)) list.push_back(std::move(*item));
  return list;
}

void add_sample_readings(Json& sample, const Json& tick, double elapsed) {
  sample["t"] = rounded_time(elapsed, kSampleDecimals);
  sample["cpu_util"] = at_path(tick, {"cpu", "util"});
  sample["cpu_temp"] = at_path(tick, {"cpu", "temp"});
  sample["cpu_clock"] = at_path(tick, {"cpu", "clock"});
  sample["cpu_power"] = at_path(tick, {"cpu", "power"});
  sample["gpu_util"] = at_path(tick, {"gpu", "util"});
  sample["gpu_temp"] = at_path(tick, {"gpu", "temp"});
  sample["gpu_hotspot"] = at_path(tick, {"gpu", "hotspot"});
  sample["gpu_clock"] = at_path(tick, {"gpu", "clock"});
  sample["gpu_power"] = at_path(tick, {"gpu", "power"});
  sample["vram_gb"] = vram_gib(at_path(tick, {"gpu", "vram_used"}));
  sample["ram_pct"] = at_path(tick, {"ram", "pct"});
  sample["ping"] = at_path(tick, {"net", "inet", "last"});
  sample["jitter"] = at_path(tick, {"net", "inet", "jitter"});
  sample["loss"] = at_path(tick, {"net", "inet", "loss"});
  sample["game_cpu"] = at_path(tick, {"game", "cpu"});
  sample["srv_ping"] = at_path(tick, {"server", "server", "ping", "last"});
  // A reading from an inactive counter is stored as null, so a leftover `now` value is not taken
  // for current FPS.
  sample["fps"] =
      base::json_truthy(at_path(tick, {"fps", "active"})) ? at_path(tick, {"fps", "now"}) : Json(nullptr);
  // Reads back two values set above, so it must come after them. Without a total there is no
  // `bg_cpu` key.
  if (!sample["cpu_util"].is_null())
    sample["bg_cpu"] = background_cpu(sample["cpu_util"], sample["game_cpu"]);
}

void add_background_top(Json& sample, Recording& recording, const Json& tick) {
  const Json& top = at_path(tick, {"top"});
  // The list is stored only when it differs from the last one stored, so a sample without `bg_top`
  // can mean an unchanged list as well as an absent one.
  if (!base::json_truthy(top) || (recording.last_top && *recording.last_top == top)) return;
  recording.last_top = top;
  sample["bg_top"] = background_top(top, tick);
}

void add_context_figures(Json& sample, const Json& tick) {
  // Unlike the main readings, a figure the tick lacks leaves its key out of the sample instead of
  // storing null.
  for (const std::string_view key : {"game_io", "dl_mbs", "vram_pct", "dpc_pct"}) {
    const Json& value = at_path(tick, {"cctx", key});
    if (value.is_number()) sample[std::string(key)] = value.get<double>();
  }
}

void add_cores(Json& sample, const Json& tick) {
  const Json& per_core = at_path(tick, {"cpu", "per_core"});
  if (!per_core.is_array() || per_core.empty()) return;
  Json cores = Json::array();
  // A core without a number still takes its place as null, so that positions keep matching the
  // cores.
  for (const Json& value : per_core)
    cores.push_back(value.is_number() ? base::json_to_int(value) : Json(nullptr));
  sample["cores"] = std::move(cores);
}

// Each flag latches: once seen on, it stays true for the rest of the recording even if later ticks
// report it off.
void keep_active_flags(Recording& recording, const Json& tick) {
  for (const char* key : {"overlay", "light"}) {
    const Json* held = base::json_member(recording.vq_active, key);
    recording.vq_active[key] = (held != nullptr && is_true(*held)) || is_true(at_path(tick, {key, "on"}));
  }
}

void note_event(Recording& recording, double elapsed, const std::string& key, const std::string& level,
                const std::string& text) {
  const auto seen = recording.alert_memory.find(key);
  const bool repeat = seen != recording.alert_memory.end() && elapsed - seen->second <= kAlertRepeatSeconds;
  // The time is renewed even for a repeat, so the five seconds run from the last sighting and not
  // from the last event. Sightings at 0, 4 and 8 s give one event; the next at 14 s gives a
  // second.
  recording.alert_memory[key] = elapsed;
  if (repeat) return;
  Json event = Json::object();
  event["t"] = rounded_time(elapsed, kEventDecimals);
  event["level"] = level;
  event["text"] = text;
  recording.events.push_back(std::move(event));
}

// The alert's level when it is one a recording keeps.
std::optional<std::string> kept_level(const Json& member) {
  if (!member.is_object()) return std::nullopt;
  const auto level = base::json_text(base::json_member(member, "level"));
  if (!level || (*level != "yellow" && *level != "red")) return std::nullopt;
  return std::string(*level);
}

void note_alerts(Recording& recording, const Json& tick, double elapsed) {
  const Json& alerts = at_path(tick, {"alerts"});
  if (alerts.is_array()) {
    for (const Json& alert : alerts) {
      const auto level = kept_level(alert);
      if (!level) continue;
      const std::string text(base::json_text(base::json_member(alert, "text")).value_or(""));
      note_event(recording, elapsed, alert_memory_key(text), *level, text);
    }
  }
  const Json& throttle = at_path(tick, {"gpu", "throttle"});
  if (!throttle.is_array()) return;
  for (const Json& reason : throttle) {
    const auto level = kept_level(reason);
    if (!level) continue;
    const std::string label = base::py_str_exact(at_path(reason, {"label"}));
    // The "thr:" prefix keeps a limit reason's memory apart from that of an alert with the same
    // words.
    note_event(recording, elapsed, "thr:" + label, *level, "GPU limitando reloj: " + label);
  }
}

// A duration that is not a number, or is 0, means no limit.
bool duration_reached(const Recording& recording, double elapsed) {
  if (!recording.duration_set.is_number()) return false;
  const double limit = recording.duration_set.get<double>();
  return limit != 0 && elapsed >= limit;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The caller keeps `position` and `remaining` between calls. The position moves past the returned
// entry, so the next call goes on from there, and skipped entries do not use up the allowance.
std::optional<Json> top_processes(const Json& top, std::size_t& position, std::string_view game_lower,
                                  std::size_t& remaining) {
  if (remaining == 0 || !top.is_array()) return std::nullopt;
  --remaining;
  while (position < top.size()) {
    const Json& entry = top[position++];
    if (lower_name(at_path(entry, {"name"})) == game_lower) continue;
    return top_item(entry);
  }
  return std::nullopt;
}

// "CPU 91.5" and "CPU 92" both give "CPU #", so a changing value does not make a new event. A
// separator joins the number only with a digit after it, and only once: "1.2.3" gives "#.#".
std::string alert_memory_key(std::string_view text) {
  std::string key;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_digit(text[i])) {
      key += text[i++];
      continue;
    }
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && is_digit(text[i + 1])) {
      ++i;
      while (i < text.size() && is_digit(text[i])) ++i;
    }
    key += '#';
  }
  return key;
}

void build_live_sample(Recorder& recorder, const Json& tick) {
  const double now = recorder.clock();
  bool first = false;
  std::optional<Recording> ended;
  {
    auto state = recorder.state.lock();
    // A tick earlier than the start is dropped, which keeps elapsed times from being negative.
    if (!state->recording || now < state->recording->start_time) return;
    Recording& recording = *state->recording;
    first = !recording.first_sample;
    recording.first_sample = true;
    // The failed save of an earlier recording is held until a new one has its first sample.
    if (first) state->failed_save.reset();
    keep_active_flags(recording, tick);
    const double elapsed = now - recording.start_time;

    Json raw = Json::object();
    add_sample_readings(raw, tick, elapsed);
    add_background_top(raw, recording, tick);
    add_context_figures(raw, tick);
    Json sample = Json::object();
    for (const auto& [key, value] : raw.items()) sample[key] = two_decimal_pass(value, kSampleDecimals);
    // Added after the rounding pass, as its values are already whole numbers or null.
    add_cores(sample, tick);
    recording.samples.push_back(std::move(sample));

    note_alerts(recording, tick, elapsed);
    if (duration_reached(recording, elapsed)) {
      // Taking the recording out while still locked ensures that a later tick finds none and
      // cannot save it twice. The `recording` reference must not be used after this.
      ended = std::move(state->recording);
      state->recording.reset();
    }
  }
  // The start notice goes first, so the order holds even when the first sample already reaches the
  // set duration.
  if (first) notify_recorder_callback(recorder, "start");
  if (ended) (void)stop_recording(recorder, std::move(*ended), false);
}

}  // namespace vq::recorder
