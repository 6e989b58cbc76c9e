/*
 * Works out the upscaler from the anti-aliasing setting, then looks for a quality word in the key
 * that belongs to that upscaler. A known word fixes both mode and scale; otherwise the mode is
 * null and the resolution multiplier gives the scale. Values are normalized before they are
 * compared, and the result is a fresh JSON object.
 */
#include "gamesettings/upscaler_state.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "common/cfg_values.h"
#include "gamesettings/rule_evaluators.h"

namespace vq::gamesettings {
namespace {

using base::Json;

constexpr double kNativeScale = 100;

struct QualityMode {
  std::string_view word;
  std::string_view mode;
};
// Words are compared whole, so "ultra quality plus" is not taken for "ultra quality" and the order
// of rows is free. Each word also needs a scale in quality_render_scale, whose result is
// dereferenced on a match.
constexpr QualityMode kQualityModes[] = {
    {"ultra performance", "Ultra rendimiento"},
    {"maximum performance", "Rendimiento"},
    {"performance", "Rendimiento"},
    {"balanced", "Equilibrado"},
    {"maximum quality", "Calidad"},
    {"quality", "Calidad"},
    {"ultra quality", "Ultra calidad"},
    {"ultra quality plus", "Ultra calidad+"},
    {"native resolution", "Nativo"},
};

// Null means that the key is absent or cfg is no object; a key that holds a JSON null still gives
// a pointer.
const Json* setting(const Json& cfg, std::string_view key) {
  if (!cfg.is_object()) return nullptr;
  const auto found = cfg.find(key);
  return found == cfg.end() ? nullptr : &*found;
}

// A missing key reads as the empty word.
std::string word_of(const Json& cfg, std::string_view key) {
  const Json* value = setting(cfg, key);
  return common::normalize_cfg_value(value != nullptr ? common::cfg_value_text(value) : std::string());
}

bool contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

Json state(Json upscaler, Json mode, double scale) {
  Json render = Json::object();
  render["upscaler"] = std::move(upscaler);
  render["mode"] = std::move(mode);
  render["scale"] = std::isfinite(scale) ? Json(scale) : Json(nullptr);
  return render;
}

// The scale the resolution multiplier sets when no quality mode does.
double multiplier_scale(const Json& cfg) {
  const Json* multiplier = setting(cfg, "resolutionmultiplier");
  if (multiplier == nullptr) return kNativeScale;
  const std::optional<double> n = common::extract_cfg_number(common::cfg_value_text(multiplier));
  // A multiplier of 75 gives 75; zero or a text without a number gives 100.
  return n && *n != 0 ? *n : kNativeScale;
}

}  // namespace

Json read_upscaler_state(const Json& cfg) {
  const std::string tech = setting(cfg, "aatechniquepreferredmp") != nullptr
                               ? word_of(cfg, "aatechniquepreferredmp")
                               : word_of(cfg, "aatechniquepreferred");
  Json upscaler;
  std::optional<std::string> quality;
  if (contains(tech, "dlss")) {
    upscaler = "DLSS";
    const std::string model = setting(cfg, "dlssmodemp") != nullptr ? word_of(cfg, "dlssmodemp") : "dlss";
    // DLAA returns before the quality word is read, so a leftover quality setting cannot lower its
    // scale.
    if (contains(model, "dlaa")) return state("DLSS", "DLAA", kNativeScale);
    quality = word_of(cfg, "dlssperfmodemp");
  } else if (contains(tech, "fsr") || contains(word_of(cfg, "amdfidelityfx"), "fsr 3")) {
    upscaler = "FSR";
    quality = word_of(cfg, "amdsuperresolution2quality");
  } else if (contains(tech, "xess")) {
    upscaler = "XeSS";
    quality = word_of(cfg, "xessquality");
  }
  if (quality) {
    for (const QualityMode& row : kQualityModes) {
      if (row.word == *quality) return state(std::move(upscaler), row.mode, *quality_render_scale(*quality));
    }
  }
  return state(std::move(upscaler), nullptr, multiplier_scale(cfg));
}

}  // namespace vq::gamesettings
