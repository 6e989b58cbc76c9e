/*
 * Turns the DLSS state into a JSON object and back. Reading takes the members one by one, so a
 * missing or mistyped one falls back to a default while the rest stays usable. The two directions
 * are not mirror images: `auto_left` is written but comes back as 0, `done_at` is written and not
 * taken back, and the arming flags depend on the format number. Neither direction locks the state;
 * the caller holds it.
 */
#include "gamesettings/dlss_state_file.h"

#include <algorithm>
#include <cmath>

#include "base/json_lookup.h"
#include "base/rounding.h"

namespace vq::gamesettings {
namespace {

// Written as `v`. A file with a lower number, or with none, still gives its measurements and
// choices, but loads with `armed` and `verify` off.
constexpr std::uint64_t kFormatVersion = 2;
// Applied before the stored count is narrowed to 8 bits: a stored 256 becomes 9, where the bare
// cast would make it 0.
constexpr std::uint64_t kMaxFails = 9;

// Keeps three decimals: 8.33349 is scaled to 8333.49, rounded to 8333 and stored as 8.333.
base::Json rounded3(double x) { return base::json_number(base::round_half_away(x * 1000.0) / 1000.0); }

base::Json letter_or_null(const std::optional<char>& letter) {
  return letter ? base::Json(std::string(1, *letter)) : base::Json(nullptr);
}

// The keys must stay the same as in `measurement_from`; note that `from_capture` is stored as
// `capture`.
base::Json measurement_json(const PresetMeasurement& m) {
  base::Json out = base::Json::object();
  out["cpu"] = rounded3(m.cpu);
  out["gpu"] = rounded3(m.gpu);
  out["ft"] = rounded3(m.ft);
  out["frames"] = m.frames;
  out["ts"] = base::json_number(base::round_half_away(m.ts));
  out["assumed"] = m.assumed;
  out["gshare"] = rounded3(m.gshare);
  out["flat"] = rounded3(m.flat);
  out["p99"] = rounded3(m.p99);
  out["spm"] = rounded3(m.spm);
  base::Json sp = base::Json::array();
  for (double share : m.sp) sp.push_back(rounded3(share));
  out["sp"] = std::move(sp);
  out["capture"] = m.from_capture;
  return out;
}

std::optional<double> number_of(const base::Json& object, std::string_view key) {
  return base::json_double(base::json_member(object, key));
}

// `cpu`, `gpu` and `ft` are required, and without one of them the measurement is dropped; the
// other members have defaults. The frame time is tested as `!(ft > 0)` so that NaN is refused
// along with 0 and negatives.
std::optional<PresetMeasurement> measurement_from(const base::Json& member) {
  const auto cpu = number_of(member, "cpu");
  const auto gpu = number_of(member, "gpu");
  const auto ft = number_of(member, "ft");
  // A frame time of 0 would read as an endless frame rate in every estimate made from it.
  if (!cpu || !gpu || !ft || !(*ft > 0.0)) return std::nullopt;
  PresetMeasurement m;
  m.cpu = *cpu;
  m.gpu = *gpu;
  m.ft = *ft;
  m.frames = base::json_uint(base::json_member(member, "frames")).value_or(0);
  m.ts = number_of(member, "ts").value_or(0.0);
  m.assumed = base::json_bool(base::json_member(member, "assumed")).value_or(false);
  m.from_capture = base::json_bool(base::json_member(member, "capture")).value_or(false);
  // Without a stored share the medians decide for the whole measurement: with `ft` at 10 ms the
  // line is 9 ms, so a `gpu` of 9.5 gives 1.0 and one of 8 gives 0.0.
  m.gshare = number_of(member, "gshare").value_or(m.ft * 0.9 <= *gpu ? 1.0 : 0.0);
  m.flat = number_of(member, "flat").value_or(0.0);
  m.p99 = number_of(member, "p99").value_or(0.0);
  m.spm = number_of(member, "spm").value_or(0.0);
  const base::Json* sp = base::json_array(base::json_member(member, "sp"));
  // Walks the three fixed slots, not the stored array, so extra elements are ignored.
  for (std::size_t i = 0; i < m.sp.size(); ++i)
    m.sp[i] = sp ? base::json_double(base::json_element(*sp, i)).value_or(0.0) : 0.0;
  return m;
}

// Takes the first character without checking that it is a known preset letter.
std::optional<char> first_letter(const base::Json& file, std::string_view key) {
  const auto text = base::json_text(base::json_member(file, key));
  if (!text || text->empty()) return std::nullopt;
  return (*text)[0];
}

bool truthy(const base::Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string() || value.is_array() || value.is_object()) return !value.empty();
  return false;
}

}  // namespace

base::Json dlss_state_json(const DlssState& state) {
  base::Json out = base::Json::object();
  out["v"] = kFormatVersion;
  out["armed"] = state.armed;
  out["manual"] = letter_or_null(state.manual);
  base::Json meas = base::Json::object();
  double done_at = 0.0;
  for (const auto& [letter, m] : state.meas) {
    meas[std::string(1, letter)] = measurement_json(m);
    // A time that is not finite is passed over, because infinity would win the maximum over the
    // real ones. With no measurements `done_at` stays 0.
    if (std::isfinite(m.ts)) done_at = std::max(done_at, base::round_half_away(m.ts));
  }
  out["meas"] = std::move(meas);
  out["last"] = letter_or_null(state.last);
  out["notified"] = letter_or_null(state.notified);
  out["verify"] = state.verify;
  out["umode"] = state.umode ? base::Json(*state.umode) : base::Json(nullptr);
  out["auto_left"] = static_cast<std::uint64_t>(state.auto_left);
  out["fails"] = static_cast<std::uint64_t>(state.fails);
  out["vram_peak"] = state.vram_peak ? base::json_number(*state.vram_peak) : base::Json(nullptr);
  out["done_at"] = done_at;
  return out;
}

// Replaces what it loads instead of merging: choices and measurements the file lacks are cleared.
// The running measurement and the facts about the PC are left alone.
void load_dlss_state_json(DlssState& state, const base::Json& file, const std::filesystem::path& path) {
  static const base::Json kEmpty = base::Json::object();
  const base::Json& root = file.is_object() ? file : kEmpty;
  // Set even when the file held nothing usable, since `save_dlss_state` writes nothing until there
  // is a path.
  state.state_path = path;
  state.meas.clear();
  if (const base::Json* meas = base::json_object(base::json_member(root, "meas"))) {
    for (const auto& [key, member] : meas->items()) {
      if (key.empty()) continue;
      // The key counts by its first character, so "K" and "K2" would share one entry and the later
      // one read would stay.
      if (auto m = measurement_from(member)) state.meas[key[0]] = *m;
    }
  }
  state.last.reset();
  // Has to come after `meas` is filled: a letter whose measurement was dropped is not restored.
  // `manual` and `notified` have no such tie.
  if (const auto last = first_letter(root, "last"); last && state.meas.count(*last)) state.last = last;
  const auto umode = base::json_text(base::json_member(root, "umode"));
  state.umode = umode ? std::optional<std::string>(std::string(*umode)) : std::nullopt;
  state.manual = first_letter(root, "manual");
  state.notified = first_letter(root, "notified");
  const auto version = base::json_uint(base::json_member(root, "v"));
  const bool current_format = version && *version >= kFormatVersion;
  state.armed = current_format && base::json_bool(base::json_member(root, "armed")).value_or(false);
  state.verify = current_format && base::json_bool(base::json_member(root, "verify")).value_or(false);
  const auto fails = base::json_uint(base::json_member(root, "fails"));
  state.fails = static_cast<std::uint8_t>(fails ? std::min(*fails, kMaxFails) : 0);
  state.auto_left = 0;
  const auto peak = number_of(root, "vram_peak");
  state.vram_peak = peak && std::isfinite(*peak) && *peak > 0.0 ? peak : std::nullopt;
}

// The mere presence of `ngx_log_prev` is enough, whatever it holds, while `ngx_log_on` must also
// have a value that counts as true.
bool saved_ngx_log_flags(const base::Json& preferences) {
  if (!preferences.is_object()) return false;
  if (preferences.contains("ngx_log_prev")) return true;
  const auto on = preferences.find("ngx_log_on");
  return on != preferences.end() && truthy(*on);
}

}  // namespace vq::gamesettings
