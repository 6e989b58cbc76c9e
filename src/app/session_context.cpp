/*
 * Builds the JSON context of a recording from values the caller has already gathered; it reads no
 * hardware or files itself. One source of machine facts is chosen first, the analysis or the
 * cached profile, and most fields are then picked from it. Memory, driver, game process and the
 * plain values come from their own inputs. What is not known becomes null, an empty object or an
 * empty text, so the result has the same keys every time.
 */
#include "app/session_context.h"

#include <charconv>
#include <optional>
#include <string>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/unicode.h"

namespace vq::app {
namespace {

constexpr std::string_view kTimesSign = "\xC3\x97";  // the "×" between width and height

using base::member_or_null;

// A value that is present but falsy gives way to the fallback just as a missing one does.
base::Json truthy_or(const base::Json& object, std::string_view key, base::Json fallback) {
  const base::Json* value = base::json_member(object, key);
  return value && base::json_truthy(*value) ? *value : fallback;
}

// The whole text must be the number, apart from white space around it: " 1440 " reads as 1440,
// while "1440p", an empty text and a number too large for 64 bits give nothing.
std::optional<std::int64_t> whole_number(std::string_view text) {
  text = base::trim_white_space(text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// {w, h} from a resolution text such as 2560×1440; null when it does not read.
base::Json display_of_resolution(std::string_view res) {
  // Exactly one sign is accepted. "2560×1440" splits into 2560 and 1440; a plain letter x, or a
  // second sign, gives null. The sign takes two bytes in UTF-8, so the cut uses its size.
  const auto sign = res.find(kTimesSign);
  if (sign == std::string_view::npos) return nullptr;
  const std::string_view rest = res.substr(sign + kTimesSign.size());
  if (rest.find(kTimesSign) != std::string_view::npos) return nullptr;
  const auto w = whole_number(res.substr(0, sign));
  const auto h = whole_number(rest);
  if (!w || !h) return nullptr;
  return base::Json{{"w", *w}, {"h", *h}};
}

// The first monitor marked primary wins. The reference points into the profile, so the profile
// must outlive it.
const base::Json& primary_monitor(const base::Json& profile) {
  for (const base::Json& monitor : base::json_get_array(profile, "monitors")) {
    const base::Json* primary = base::json_member(monitor, "primary");
    if (primary && base::json_truthy(*primary)) return monitor;
  }
  // Static, so that the returned reference stays valid when no monitor is primary.
  static const base::Json none = base::Json::object();
  return none;
}

// The analysis' info, else what the machine profile knows of the same things.
base::Json chosen_info(const SessionContextInputs& inputs) {
  // The analysis is taken whole: a key it lacks is not filled in from the profile.
  if (inputs.analysis_info.is_object() && !inputs.analysis_info.empty()) return inputs.analysis_info;
  const base::Json& profile = inputs.machine_profile;
  const base::Json* error = base::json_member(profile, "error");
  // A profile that is empty or carries an error is not used. A usable one supplies just three
  // keys, so fields such as the system and the render settings stay null.
  if (!base::json_truthy(profile) || (error && base::json_truthy(*error))) return base::Json::object();
  base::Json info = base::Json::object();
  info["cpu"] = member_or_null(base::json_get_object(profile, "cpu"), "name");
  info["gpu_name"] = member_or_null(base::json_get_object(profile, "gpu"), "name");
  const auto res = base::json_text(base::json_member(primary_monitor(profile), "res"));
  info["game_display"] = res ? display_of_resolution(*res) : base::Json(nullptr);
  return info;
}

// Null without memory data; otherwise the four keys are all present, each null where the profile
// lacks it.
base::Json ram_of(const base::Json& profile) {
  const base::Json* ram = base::json_object(base::json_member(profile, "ram"));
  if (!base::json_truthy(profile) || ram == nullptr || ram->empty()) return nullptr;
  base::Json out = base::Json::object();
  for (const char* key : {"gb", "type", "speed", "modules"}) out[key] = member_or_null(*ram, key);
  return out;
}

std::string file_name_of(const base::Json& info) {
  const auto path = base::json_text(base::json_member(base::json_get_object(info, "gamecfg"), "path"));
  if (!path) return {};
  // Keeps what follows the last backslash, or the whole text when there is none.
  const auto slash = path->rfind('\\');
  return std::string(slash == std::string_view::npos ? *path : path->substr(slash + 1));
}

}  // namespace

base::Json session_context(const SessionContextInputs& inputs) {
  const base::Json info = chosen_info(inputs);
  base::Json context = base::Json::object();
  context["cpu"] = member_or_null(info, "cpu");
  // The name in the chosen info comes first, then the NVIDIA library's, then null.
  context["gpu"] = truthy_or(info, "gpu_name", truthy_or(inputs.gpu, "name", nullptr));
  // Read from the profile even when an analysis supplied the other facts.
  context["ram"] = ram_of(inputs.machine_profile);
  context["gpu_vendor"] = member_or_null(info, "gpu_vendor");
  context["driver"] = member_or_null(inputs.gpu, "driver");
  context["os"] = member_or_null(info, "os");
  context["max_hz"] = inputs.max_hz;
  context["vram_total_gb"] = inputs.vram_total_gb;
  context["game_running"] = inputs.game_running;
  context["game_settings"] = truthy_or(info, "game_snapshot", base::Json::object());
  context["game"] = member_or_null(inputs.game_process, "title");
  context["game_exe"] = member_or_null(inputs.game_process, "name");
  context["fps_caps"] = truthy_or(info, "fps_caps", base::Json::object());
  context["display"] = member_or_null(info, "game_display");
  context["render"] = member_or_null(info, "render");
  context["game_config_file"] = file_name_of(info);
  context["lag_extra"] = inputs.lag_extra;
  return context;
}

}  // namespace vq::app
