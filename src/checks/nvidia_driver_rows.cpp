/*
 * Turns the run's `info` and plain readings into the inputs, facts and fallback rows of the NVIDIA
 * driver section, without touching the driver itself. Values flow from `info` through tolerant
 * lookups, where a missing or mistyped member becomes an empty optional or null instead of an
 * error. The facts object is the shared carrier: it is built first, handed to the driver checks,
 * and read back at the end, when the frame-rate limit and forced V-Sync are copied into `info`.
 * That last step therefore belongs after the checks have run.
 */
#include "checks/nvidia_driver_rows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "common/cfg_values.h"
#include "common/check_rows.h"

namespace vq::checks {
namespace {

using base::Json;

constexpr std::string_view kReflexKey = "NVIDIA Reflex";
constexpr std::string_view kKeyQualifier = " · ";
// Compared with a lowercased key, so it must itself stay in lower case.
constexpr std::string_view kDlssModelPrefix = "dlssmodel";

// Processes of NVIDIA's own software that record or stream with the card's encoder.
constexpr std::array<std::string_view, 7> kNvidiaEncoderProcesses{
    "nvidia app.exe",     "nvcontainer.exe",      "nvidia share.exe",       "nvsphelper64.exe",
    "nvidia overlay.exe", "nvoawrappercache.exe", "nvdisplay.container.exe"};

constexpr std::string_view kDriverRowName = "Configuración 3D del driver";
constexpr std::string_view kDriverLimitSource =
    "el límite de FPS del driver de NVIDIA (Velocidad máxima de fotogramas)";

std::optional<double> number_of(const Json* value) { return base::json_double(value); }

std::optional<std::string> text_of(const Json* value) {
  const auto text = base::json_text(value);
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// The first entry whose key starts with the prefix decides, whatever its ASCII case:
// "DLSSModelPreset" matches, "MyDlssModel" does not. Its value is turned into text, so a number
// serves as well as a string.
std::optional<std::string> dlss_model_of(const Json& info) {
  const Json* entries = base::json_array(base::json_member(base::json_member(info, "gamecfg"), "entries"));
  if (entries == nullptr) return std::nullopt;
  for (const Json& entry : *entries) {
    const auto key = base::json_text(base::json_member(entry, "key"));
    if (!key || !base::ascii_lower(*key).starts_with(kDlssModelPrefix)) continue;
    const Json* value = base::json_member(entry, "value");
    return base::py_str(value != nullptr ? *value : Json(nullptr));
  }
  return std::nullopt;
}

using base::member_or_null;

}  // namespace

bool runs_nvidia_checks(const Json& info) {
  // A missing or non-text vendor gives an empty optional, which never equals the word, so the
  // section is skipped.
  return base::json_text(base::json_member(info, "gpu_vendor")) == "nvidia";
}

gamesettings::DlssContext nvidia_dlss_context(const Json& info, std::optional<double> gpu_score) {
  gamesettings::DlssContext context;
  context.gpu_score = gpu_score;
  const Json* display = base::json_member(info, "game_display");
  context.display_width = number_of(base::json_member(display, "w"));
  context.display_height = number_of(base::json_member(display, "h"));
  const Json* render = base::json_object(base::json_member(info, "render"));
  context.render_scale = number_of(base::json_member(render, "scale"));
  const auto name = base::json_text(base::json_member(info, "gpu_name"));
  if (name && !name->empty()) context.gpu_name = std::string(*name);
  // A null upscaler, like one that is not a text, says nothing, and saying nothing does not hold the
  // DLSS measurement back; only another upscaler named does.
  context.upscaler = text_of(base::json_member(render, "upscaler"));
  context.upscaler_mode = text_of(base::json_member(render, "mode"));
  context.dlss_model = dlss_model_of(info);
  return context;
}

Json reflex_setting(const Json& snapshot) {
  // Null, not false, for a snapshot of the wrong shape: unknown must not read as switched off.
  if (!snapshot.is_object()) return nullptr;
  for (const auto& [key, value] : snapshot.items()) {
    const std::string_view name(key);
    // Without a qualifier find gives npos and substr keeps the whole key. "NVIDIA Reflex · X" is
    // cut to "NVIDIA Reflex" and matches, while "NVIDIA Reflex X" stays whole and does not.
    if (name.substr(0, name.find(kKeyQualifier)) != kReflexKey) continue;
    // The first matching member settles the answer, and any value not recognised as off counts as
    // on.
    return !common::cfg_value_is_off(base::py_str(value));
  }
  return nullptr;
}

std::vector<std::string> nvidia_encoder_process_names(std::span<const std::uint32_t> session_pids,
                                                      const std::map<std::uint32_t, std::string>& names) {
  std::vector<std::string> found;
  // A process with two sessions is listed twice here; driver_check_facts removes the repeat.
  for (const std::uint32_t pid : session_pids) {
    const auto name = names.find(pid);
    if (name == names.end()) continue;
    // Only the comparison uses the lowercase form; the result keeps the name as the system spelled
    // it.
    const std::string lower = base::ascii_lower(name->second);
    if (std::find(kNvidiaEncoderProcesses.begin(), kNvidiaEncoderProcesses.end(), lower) !=
        kNvidiaEncoderProcesses.end()) {
      found.push_back(name->second);
    }
  }
  return found;
}

Json driver_check_facts(const Json& info, std::optional<double> gpu_score,
                        std::optional<std::vector<std::string>> encoder_processes) {
  Json facts = Json::object();
  facts["max_hz"] = member_or_null(base::json_get_object(info, "gc_ctx"), "max_hz");
  facts["reflex_on"] = reflex_setting(member_or_null(info, "game_snapshot"));
  // JSON has no form for NaN or infinity, so such a score becomes null like a missing one.
  facts["gpu_score"] = gpu_score && std::isfinite(*gpu_score) ? Json(*gpu_score) : Json(nullptr);
  if (encoder_processes) {
    // unique drops only neighbouring repeats, hence the sort first: {b, a, b} becomes {a, b, b}
    // and then {a, b}. Names that differ in case remain separate.
    std::sort(encoder_processes->begin(), encoder_processes->end());
    encoder_processes->erase(std::unique(encoder_processes->begin(), encoder_processes->end()),
                             encoder_processes->end());
    facts["enc_procs"] = *encoder_processes;
  } else {
    facts["enc_procs"] = nullptr;
  }
  return facts;
}

Json driver_unreadable_row(std::string_view error) {
  return common::make_check_row(
      "nv_drs", kCatNvidia, kDriverRowName, common::CheckStatus::gray, "No se pudo leer", "Revisar a mano",
      "No se pudo consultar el driver de NVIDIA (" + std::string(error) +
          "). Revisa los ajustes en el Panel de control de NVIDIA → Administrar la configuración 3D.",
      common::make_open_action("Abrir Panel de control de NVIDIA", "nvcp"));
}

// Shares its id and name with driver_unreadable_row, and a run adds at most one of the two. This
// one offers no button.
Json driver_checks_failed_row() {
  return common::make_check_row("nv_drs", kCatNvidia, kDriverRowName, common::CheckStatus::gray,
                                "No se pudo leer", "Revisar a mano", "error interno");
}

void record_driver_caps(Json& info, const Json& facts) {
  // A "fps_caps" that is absent or of another type is replaced by an object before members are
  // written; an existing object keeps its other members.
  if (!info["fps_caps"].is_object()) info["fps_caps"] = Json::object();
  const Json limit = member_or_null(facts, "frl");
  info["fps_caps"]["nvidia"] = limit;
  // The cap itself is stored above even when null, but a hint is added only for a real limit: 141
  // gives {fps: 141, src: the driver's text}. Each call with a limit appends another hint.
  if (base::json_truthy(limit)) {
    if (!info["fps_cap_hints"].is_array()) info["fps_cap_hints"] = Json::array();
    info["fps_cap_hints"].push_back(Json{{"fps", limit}, {"src", std::string(kDriverLimitSource)}});
  }
  info["fps_caps"]["nv_vsync"] = member_or_null(facts, "vsync_forced");
}

}  // namespace vq::checks
