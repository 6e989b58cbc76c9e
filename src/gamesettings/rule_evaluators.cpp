/*
 * Judges one setting value at a time and answers a status colour with an optional Spanish note. A
 * rule name goes through find_rule_evaluator, which hands back a plain function pointer; the
 * caller then passes the raw value and an EvalContext. Evaluators normalize the value with word()
 * or read a number from it, pull PC facts through the small fact helpers, and pick a verdict from
 * the first test that matches, so the order of tests inside each one matters. Nothing is stored
 * between calls, so they can run in any order. Two pieces are shared: low_level_status decides
 * what counts as a lowest level, and eval_upscaler_mode builds on the note of eval_xess_mode.
 */
#include "gamesettings/rule_evaluators.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "base/float_text.h"
#include "base/number_text.h"
#include "base/unicode.h"
#include "common/cfg_values.h"
#include "gamesettings/game_config_plan.h"

namespace vq::gamesettings {
namespace {

using base::Json;
using common::cfg_value_is_off;
using common::cfg_value_is_on;

// These words are the whole vocabulary of RuleVerdict::status. Gray means no judgement: either the
// setting is only described or a fact needed to judge it is absent.
constexpr std::string_view kGreen = "green";
constexpr std::string_view kYellow = "yellow";
constexpr std::string_view kRed = "red";
constexpr std::string_view kGray = "gray";

RuleVerdict verdict(std::string_view status, std::string note = {}) {
  return {std::string(status), std::move(note)};
}

// Comparisons below use lower-case literals, so text must pass through here before it is matched.
// first_number reads the raw value, while word_number parses the normalized one; both give nothing
// when no number is found, and each evaluator decides what that means.
std::string word(std::string_view value) { return common::normalize_cfg_value(value); }
std::optional<double> first_number(std::string_view value) { return common::extract_cfg_number(value); }
std::optional<double> word_number(std::string_view value) { return common::parse_cfg_number(word(value)); }
bool contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

// The shortest digits that read back as the number, without a fraction when it is whole.
std::string number_text(double x) {
  std::string text;
  base::append_float_positional(x, text);
  return text;
}

// Percentages come from products such as 0.55 × 100, whose last binary digit must not show.
std::string percent_text(double x) { return common::format_cfg_number(x); }

// Returns a pointer into the context's JSON, so it is valid only while that object lives and is
// unchanged. Absent facts, a facts value that is not an object and an absent key all come back as
// null.
const Json* fact(const EvalContext& context, std::string_view key) {
  if (context.facts == nullptr || !context.facts->is_object()) return nullptr;
  const auto found = context.facts->find(key);
  return found == context.facts->end() ? nullptr : &*found;
}
bool fact_truthy(const EvalContext& context, std::string_view key) {
  return common::cfg_value_truthy(fact(context, key));
}
// Absent and non-numeric facts read as 0, which a caller cannot tell from a real 0. That is why
// the evaluators check fact_truthy on the same key before they compare or multiply with this
// result.
double fact_number(const EvalContext& context, std::string_view key) {
  const Json* value = fact(context, key);
  return value != nullptr && value->is_number() ? value->get<double>() : 0.0;
}
std::string fact_text(const EvalContext& context, std::string_view key) {
  return common::cfg_value_text(fact(context, key));
}
// One setting of the file, by its lower-cased key, from the context's `cfg` object.
const Json* file_setting(const EvalContext& context, std::string_view key) {
  // Null covers both a context without `cfg` and a file without the key; callers treat the two
  // alike.
  const Json* cfg = fact(context, "cfg");
  if (cfg == nullptr || !cfg->is_object()) return nullptr;
  const auto found = cfg->find(key);
  return found == cfg->end() ? nullptr : &*found;
}

// One upscaler quality word, its render scale in percent and the name shown in notes. The word
// must be in normalized form, since lookup is by exact equality.
struct QualityName {
  std::string_view word;
  double render_scale;
  std::string_view spanish;  // empty: the value as written
};
// Because matching is exact, "performance" and "ultra performance" cannot be confused and row
// order is free. Synonyms share a scale: "maximum performance" and "performance" are both 50, but
// the second has no Spanish name and is shown as the player's file spells it.
constexpr std::array<QualityName, 9> kQualityNames = {{
    {"ultra performance", 33.3, "Ultra rendimiento"},
    {"maximum performance", 50, "Rendimiento"},
    {"performance", 50, ""},
    {"balanced", 58, "Equilibrado"},
    {"maximum quality", 66.7, "Calidad"},
    {"quality", 66.7, ""},
    {"ultra quality", 77, "Ultra calidad"},
    {"ultra quality plus", 85, ""},
    {"native resolution", 100, "Nativo"},
}};

// Expects a word already passed through word(). The row belongs to a constant table, so the
// pointer stays valid; null means an unknown mode.
const QualityName* quality_name(std::string_view w) {
  for (const QualityName& row : kQualityNames) {
    if (row.word == w) return &row;
  }
  return nullptr;
}

// Matched as prefixes, so "low" also covers "lowest" and "min" covers "minimum". "very low" and
// "verylow" need their own rows because they do not begin with "low".
constexpr std::string_view kLowLevelPrefixes[] = {"off",      "disabled", "false", "none",
                                                  "very low", "verylow",  "low",   "min"};

// For rules with a preferred value but no harmful one: a miss is yellow, never red, and carries no
// note.
RuleVerdict green_when(bool good) { return verdict(good ? kGreen : kYellow); }

// The Spanish name of the DLSS mode a measurement recommends.
std::string_view advised_mode_name(std::string_view advice) {
  // The advice is compared exactly as spelled, capitals included, without word(). Any text other
  // than these three falls to the last return, so a new mode needs its own line here.
  if (advice == "Balanced") return "Equilibrado";
  if (advice == "Maximum Performance") return "Rendimiento";
  if (advice == "Maximum Quality") return "Calidad";
  return "Ultra rendimiento";
}

// Who changes the mode to the advised one: the optimisation writes it only when the file lists it
// among the setting's values; otherwise it is the player, in the game's menu.
std::string_view who_changes_mode(const EvalContext& context, const std::string& advice) {
  // plan_target_value is asked with an empty object in place of further data, and only whether it
  // yields a target counts. Without an entry the note sends the player to the game's menu. Both
  // sentences start with a space because they are appended straight after a full stop.
  const bool written =
      context.entry != nullptr && plan_target_value("upmode", *context.entry, Json::object(), advice);
  return written ? " «Optimizar» lo cambia y la siguiente partida lo comprueba."
                 : " Cámbialo en el menú del juego: el archivo no ofrece ese modo, así que «Optimizar» no lo "
                   "toca.";
}

// The FPS margin makes 136 to 143 the ideal cap range on a 144 Hz monitor. The refresh margin
// accepts 143 Hz on that same monitor, so rates rounded just below the maximum are not flagged.
constexpr double kFpsCapMargin = 8;
constexpr double kRefreshMargin = 1;
// VRAM limits mix units: the peak is a percentage from the last capture, while the shares are
// fractions of one, the form as_share returns. The full render scale sits at 99, so 99.5 still
// counts as full.
constexpr double kVramPeakPercent = 92;
constexpr double kVramShareWithPeak = 0.78;
constexpr double kVramShareLow = 0.7;
constexpr double kVramShareHigh = 0.9;
constexpr double kBigVramGb = 12;
constexpr double kSharpFiltering = 8;
constexpr double kFullRenderScale = 99;

// A number above 2 is a percentage; 2 or less a share of one.
double as_share(double n) { return n > 2 ? n / 100 : n; }
double as_percent(double n) { return n > 2 ? n : n * 100; }

}  // namespace

// Prefixes are tried first, then the number: "Very Low" and "0" are green, "1" and "high" yellow.
// Other evaluators compare the result with kGreen, so a change to the prefix list also moves the
// verdicts for textures, corpses and probe relighting.
std::string low_level_status(std::string_view value) {
  const std::string w = word(value);
  for (const std::string_view prefix : kLowLevelPrefixes) {
    if (w.starts_with(prefix)) return std::string(kGreen);
  }
  const std::optional<double> p = common::parse_cfg_number(w);
  return std::string(p && *p == 0 ? kGreen : kYellow);
}

// An unknown word yields nothing rather than 100, so the caller can tell "no such mode" from
// native resolution.
std::optional<double> quality_render_scale(std::string_view w) {
  const QualityName* row = quality_name(w);
  if (row == nullptr) return std::nullopt;
  return row->render_scale;
}

RuleVerdict eval_on_good(std::string_view value, const EvalContext&) {
  return green_when(cfg_value_is_on(value));
}
RuleVerdict eval_off_good(std::string_view value, const EvalContext&) {
  return green_when(cfg_value_is_off(value));
}
RuleVerdict eval_low_good(std::string_view value, const EvalContext&) {
  return green_when(low_level_status(value) == kGreen);
}
RuleVerdict eval_info(std::string_view, const EvalContext&) { return verdict(kGray); }

// The limit itself passes: 0.55 is green and 0.6 yellow. A value without a number is yellow too,
// since the empty optional fails the test before it is dereferenced.
RuleVerdict eval_corpse_culling(std::string_view value, const EvalContext&) {
  const std::optional<double> p = word_number(value);
  return green_when(p && *p <= 0.55);
}
// The direction is reversed here compared with its neighbours: a larger number is better, and 1 is
// the first green value.
RuleVerdict eval_tree_lod_skip(std::string_view value, const EvalContext&) {
  const std::optional<double> p = word_number(value);
  return green_when(p && *p >= 1);
}
RuleVerdict eval_sun_clipmap(std::string_view value, const EvalContext&) {
  const std::optional<double> p = word_number(value);
  return green_when(p && *p <= 512);
}
RuleVerdict eval_shader_preload_speed(std::string_view value, const EvalContext&) {
  return green_when(word(value) == "maximum");
}
// Accepts either form of the setting, a number up to 1 or a low-level word such as "off".
RuleVerdict eval_probe_relighting(std::string_view value, const EvalContext&) {
  const std::optional<double> p = word_number(value);
  return green_when((p && *p <= 1) || low_level_status(value) == kGreen);
}

RuleVerdict eval_reflex(std::string_view value, const EvalContext&) {
  const std::string w = word(value);
  // Boost must be tested first: "enabled + boost" also starts with "enabled" and would otherwise
  // get the yellow advice to add Boost. Whatever matches neither test, unknown words included, is
  // red.
  if (contains(w, "boost")) return verdict(kGreen);
  if (w == "on" || w.starts_with("enabled")) {
    return verdict(
        kYellow, "Agrega Boost: mantiene la GPU a reloj alto y baja la latencia cuando el CPU es el límite.");
  }
  return verdict(kRed);
}

RuleVerdict eval_frame_generation(std::string_view value, const EvalContext&) {
  // Anything not recognised as off is reported as active, so an unfamiliar value gets the latency
  // warning.
  if (cfg_value_is_off(value)) return verdict(kGreen);
  return verdict(kYellow, "Activa: más FPS en pantalla pero más latencia de entrada.");
}

RuleVerdict eval_display_mode(std::string_view value, const EvalContext& context) {
  const std::string w = word(value);
  const bool borderless = contains(w, "borderless");
  // "fullscreen" inside a longer value counts only without "borderless" or "window", so
  // "borderless fullscreen" and "windowed fullscreen" go on to the tests below.
  if (w == "fullscreen" || (contains(w, "fullscreen") && !borderless && !contains(w, "window"))) {
    return verdict(kGreen);
  }
  const Json* win_flip = fact(context, "win_flip");
  // Only a JSON boolean true counts; an absent fact, a number or a string leaves the mode yellow.
  // Plain windowed mode stays yellow even when the fact is true.
  if (borderless && win_flip != nullptr && win_flip->is_boolean() && win_flip->get<bool>()) {
    return verdict(
        kGreen,
        "Ventana sin bordes con Optimizaciones de Windows activas (Independent Flip, sin latencia extra e "
        "ideal con 2 monitores).");
  }
  return verdict(kYellow,
                 "En ventana / sin bordes sin Optimizaciones de Windows el escritorio compone la imagen y "
                 "suma latencia.");
}

RuleVerdict eval_refresh_rate(std::string_view value, const EvalContext& context) {
  const std::optional<double> n = first_number(value);
  // Without a number, only an automatic setting can be approved; any other text is left unjudged.
  if (!n) return contains(word(value), "auto") ? verdict(kGreen, "Automático.") : verdict(kGray);
  if (!fact_truthy(context, "max_hz")) return verdict(kGray);
  // With a 144 Hz monitor, 143 is green and 120 is red, with both rates named in the note.
  if (*n >= fact_number(context, "max_hz") - kRefreshMargin) return verdict(kGreen);
  return verdict(kRed, fmt::format("El juego está a {} Hz y tu monitor da {} Hz.", number_text(*n),
                                   fact_text(context, "max_hz")));
}

RuleVerdict eval_fps_limit(std::string_view value, const EvalContext& context) {
  // A switched-off CapFps makes the limit's number irrelevant, so this comes before the value is
  // read. If the file lacks that setting, the number decides alone.
  if (const Json* cap = file_setting(context, "capfps");
      cap != nullptr && cfg_value_is_off(common::cfg_value_text(cap))) {
    return verdict(kGreen, "CapFps está apagado: sin límite de FPS.");
  }
  const std::optional<double> n = first_number(value);
  // Zero and text without a number both mean no limit. This needs no monitor data, so it is
  // answered before the max_hz check.
  if (!n || *n == 0) return verdict(kGreen, "Sin límite.");
  if (!fact_truthy(context, "max_hz")) return verdict(kGray);
  const double hz = fact_number(context, "max_hz");
  const std::string h = fact_text(context, "max_hz");
  // From the top down: on a 144 Hz monitor, 160 is above it, 140 falls in the margin just below
  // and 60 is reported as wasted refresh. The second test relies on the first having removed
  // everything at or above the refresh rate.
  if (*n >= hz) return verdict(kGreen, fmt::format("Por encima de tus {} Hz.", h));
  if (*n >= hz - kFpsCapMargin) {
    return verdict(
        kGreen,
        fmt::format("Justo bajo tus {} Hz: ideal con G-SYNC/FreeSync (sin tearing ni latencia de V-Sync).",
                    h));
  }
  return verdict(kYellow, fmt::format("Limita a {} FPS en un monitor de {} Hz: desperdicias refresco.",
                                      number_text(*n), h));
}

RuleVerdict eval_aa_technique(std::string_view value, const EvalContext& context) {
  const std::string w = word(value);
  const Json* vendor = fact(context, "vendor");
  // The vendor must be the exact string "nvidia"; an absent or differently typed vendor is handled
  // as another brand, which turns DLSS yellow and FSR green.
  const bool nvidia = vendor != nullptr && vendor->is_string() && vendor->get<std::string>() == "nvidia";
  if (contains(w, "dlss")) {
    return nvidia ? verdict(kGreen, "Calidad de imagen y FPS superiores al anti-aliasing tradicional.")
                  : verdict(kYellow, "DLSS requiere NVIDIA RTX.");
  }
  if (contains(w, "fsr")) {
    return nvidia ? verdict(kYellow, "Con una RTX, DLSS se ve más nítido que FSR.") : verdict(kGreen);
  }
  if (contains(w, "xess")) return verdict(kGray);
  return verdict(kGray, "SMAA a resolución nativa: imagen nítida pero más carga de GPU.");
}

RuleVerdict eval_upscaler_mode(std::string_view value, const EvalContext& context) {
  // Only the note is borrowed, since that evaluator's status is always gray. It is empty when the
  // quality word is unknown.
  const std::string q = eval_xess_mode(value, context).note;
  // Measured advice replaces the general preference for ultra performance: even that mode turns
  // yellow when the measurement recommends another. Both sides are normalized before comparing, so
  // letter case does not matter.
  if (const std::optional<std::string>& advice = context.dlss_mode_advice) {
    if (word(value) == word(*advice)) {
      return verdict(kGreen,
                     fmt::format("{} Es el recomendado para tu PC según la última medición de tu juego.", q));
    }
    return verdict(kYellow,
                   fmt::format("{} Para tu PC conviene {}: según la última medición de tu juego da casi los "
                               "mismos FPS con mejor imagen (nunca baja de ~720 líneas internas).{}",
                               q, advised_mode_name(*advice), who_changes_mode(context, *advice)));
  }
  if (word(value) == "ultra performance") return verdict(kGreen, q);
  const std::string note = fmt::format(
      "{} Ultra rendimiento da el máximo de FPS y la menor latencia, con la imagen menos nítida.", q);
  // With an unknown mode q is empty and the format would begin with a space; the trim removes it.
  return verdict(kYellow, std::string(base::trim_white_space(note)));
}

RuleVerdict eval_dlss_model(std::string_view value, const EvalContext&) {
  if (contains(word(value), "cnn")) {
    return verdict(kGreen, "CNN cuesta menos a la tarjeta que Transformer: más FPS y menos latencia.");
  }
  return verdict(
      kYellow,
      "CNN cuesta menos a la tarjeta que Transformer: más FPS y menos latencia, con la imagen un poco menos "
      "nítida.");
}

RuleVerdict eval_fidelityfx(std::string_view value, const EvalContext&) {
  const std::string w = word(value);
  // The newer versions must be tested first, because "fsr 3.1" also contains "fsr 3" and would be
  // told to move to the version it already has.
  if (contains(w, "3.1") || contains(w, "fsr 4") || contains(w, "fsr4")) return verdict(kGreen);
  if (contains(w, "fsr 3") || contains(w, "fsr3"))
    return verdict(kYellow, "FSR 3.1 da mejor imagen con el mismo costo.");
  if (w == "off") return verdict(kGray, "Sin FSR: resolución nativa.");
  return verdict(kGray);
}

RuleVerdict eval_xess_mode(std::string_view value, const EvalContext&) {
  const QualityName* row = quality_name(word(value));
  if (row == nullptr) return verdict(kGray);
  // Modes without a Spanish name are shown with the raw value, not the normalized word, so the
  // player sees the file's own spelling.
  const std::string_view name = row->spanish.empty() ? value : row->spanish;
  std::string note = fmt::format("Modo {}: renderiza al {}% de la resolución y la reconstruye.", name,
                                 percent_text(row->render_scale));
  // Covers the 50 % modes and ultra performance at 33.3 %; balanced, at 58 %, gets only the first
  // sentence.
  if (row->render_scale <= 50) {
    note += " Máximos FPS; con el modelo Transformer se ve bien, aunque a distancia pierde detalle.";
  }
  return verdict(kGray, std::move(note));
}

RuleVerdict eval_render_scale(std::string_view value, const EvalContext& context) {
  const std::optional<double> n = first_number(value);
  if (!n) return verdict(kGray);
  const double scale = as_percent(*n);
  // An active upscaler sets the real render resolution, so a low number here is described and not
  // judged. The note uses the percentage form: 0.67 and 67 are both shown as 67.
  if (fact_truthy(context, "upscaler")) {
    return verdict(kGray, fmt::format("Con {} activo este valor lo fija el modo de escalado ({}%).",
                                      fact_text(context, "upscaler"), percent_text(scale)));
  }
  if (scale >= kFullRenderScale) return verdict(kGreen);
  return verdict(kYellow, "Por debajo de 100 la imagen se ve borrosa: mejor usa DLSS/FSR.");
}

RuleVerdict eval_vram_target(std::string_view value, const EvalContext& context) {
  const std::optional<double> n = first_number(value);
  if (!n) return verdict(kGray);
  const double share = as_share(*n);
  const std::string pct = percent_text(100 * share);
  std::string extra;
  // The size in gigabytes is optional and extra carries its own leading space, so the notes read
  // correctly without it. A share of 0.75 on 16 GB adds about 12 GB.
  if (fact_truthy(context, "vram_gb")) {
    const double gb = fact_number(context, "vram_gb");
    extra = fmt::format(" (≈ {} de tus {} GB)", base::format_fixed(gb * share, 1), number_text(gb));
  }
  const Json* peak = fact(context, "vram_peak_pct");
  // This must precede the green range: 0.85 lies within 0.7 to 0.9, yet it is yellow when the last
  // capture peaked at 92 % or more. At 0.78 or below the peak is ignored, so the advised 0.75 does
  // not trigger the same warning again.
  if (peak != nullptr && peak->is_number() && peak->get<double>() >= kVramPeakPercent &&
      share > kVramShareWithPeak) {
    return verdict(kYellow,
                   fmt::format("{}%{}: en tu última captura la VRAM llegó al {}%. Bajarlo a 75% (0.75) deja "
                               "margen y evita tirones al cambiar de zona.",
                               pct, extra, percent_text(peak->get<double>())));
  }
  if (share >= kVramShareLow && share <= kVramShareHigh) {
    return verdict(kGreen, fmt::format("Usa {}% de la VRAM{}.", pct, extra));
  }
  if (share > kVramShareHigh) {
    return verdict(kYellow,
                   fmt::format("{}%{}: puede llenar la VRAM y dar tirones al cambiar de zona.", pct, extra));
  }
  // Only shares below 0.7 get here, the two ranges above having taken the rest.
  return verdict(kYellow,
                 fmt::format("Solo {}%{}: el juego descarta y recarga texturas más seguido, lo que puede "
                             "causar texturas borrosas y tirones. Con VRAM de sobra conviene 70–90 %.",
                             pct, extra));
}

RuleVerdict eval_texture_quality(std::string_view value, const EvalContext& context) {
  const Json* vram = fact(context, "vram_gb");
  // The truthiness test also guards the pointer: it has to fail for an absent fact so that vram is
  // not dereferenced when null.
  const bool big = fact_truthy(context, "vram_gb") && vram->is_number() && vram->get<double>() >= kBigVramGb;
  constexpr std::string_view kHighIsCheap = "Con tu VRAM las texturas altas casi no cuestan FPS.";
  // Numbered levels are always green and only the note varies, with 2 and above described as the
  // lowest textures. Words are judged further down, where little or unknown VRAM makes a higher
  // level yellow.
  if (const std::optional<double> p = word_number(value)) {
    if (!big) return verdict(kGreen);
    return verdict(kGreen,
                   *p >= 2 ? "Texturas en lo más bajo: casi no aporta FPS con VRAM de sobra, pero no estorba."
                           : std::string(kHighIsCheap));
  }
  if (big) return verdict(kGreen, std::string(kHighIsCheap));
  if (low_level_status(value) == kGreen) return verdict(kGreen);
  return verdict(kYellow, "Con poca VRAM conviene bajarlas.");
}

RuleVerdict eval_texture_filter(std::string_view value, const EvalContext&) {
  const std::optional<double> n = first_number(value);
  // Zero is let through along with text that has no number, so only values such as 2 or 4 are
  // flagged; 8 and 16 are green.
  if (n && *n != 0 && *n < kSharpFiltering) {
    return verdict(
        kYellow,
        fmt::format("{}x hace borrosos los suelos y techos a distancia; 8x cuesta casi 0 FPS en GPUs "
                    "actuales y mejora la visibilidad.",
                    number_text(*n)));
  }
  return verdict(kGreen);
}

RuleVerdict eval_motion_blur(std::string_view value, const EvalContext&) {
  // Tested before the off check so that a cinematic-only value keeps its explanation.
  const bool cinematic = contains(word(value), "cinematic");
  if (cinematic) return verdict(kGreen, "Solo en cinemáticas: en partida no hay desenfoque.");
  if (cfg_value_is_off(value)) return verdict(kGreen);
  return verdict(kYellow);
}

// The value is ignored on purpose of the rule: neither setting is better for every PC, so the
// answer is always gray with advice to measure.
RuleVerdict eval_upload_heaps(std::string_view, const EvalContext&) {
  return verdict(
      kGray,
      "Activo aprovecha Resizable BAR. Si estás limitado por CPU, algunos jugadores reportan mejor 1% low en "
      "false: pruébalo grabando una captura con cada valor.");
}

RuleVerdict eval_corpse_limit(std::string_view value, const EvalContext&) {
  const std::string w = word(value);
  const std::optional<double> p = common::parse_cfg_number(w);
  // Joins the common low-level words with size words used only here, plus numbers up to 1.
  if (low_level_status(value) == kGreen || w == "small" || w == "tiny" || (p && *p <= 1)) {
    return verdict(kGreen, "En mínimo: ahorra trabajo al procesador en peleas grandes.");
  }
  return verdict(
      kYellow,
      "Reducir los cadáveres en pantalla ahorra trabajo al procesador en peleas grandes y despeja el suelo.");
}

RuleVerdict eval_audio_channels(std::string_view value, const EvalContext&) {
  // All answers are gray because the right count depends on the player's audio output. Zero has to
  // be handled before the last return, which would otherwise print it as a channel count.
  const std::optional<double> n = first_number(value);
  if (!n) return verdict(kGray);
  if (*n == 0) return verdict(kGray, "0 = los canales que tenga Windows.");
  if (*n >= 8)
    return verdict(kGray, "7.1: el juego manda 8 canales (lo que necesita el audio 3D de VQ Tessane).");
  return verdict(
      kGray, fmt::format("{} canales. Si usas VQ Tessane con audio 3D (VQ Quenra), ponlo en 8 (7.1) o en 0 "
                         "con tu salida de Windows en 7.1.",
                         number_text(*n)));
}

RuleVerdict eval_driver_version(std::string_view value, const EvalContext& context) {
  // The recommended version is read from the same settings file, not from the PC facts. If either
  // side has no number, nothing can be compared and the result is gray.
  const std::optional<double> recommended =
      first_number(common::cfg_value_text(file_setting(context, "displaydriverversionrecommended")));
  const std::optional<double> current = first_number(value);
  if (!recommended || !current) return verdict(kGray);
  const std::string r = common::format_cfg_number(*recommended);
  // Versions compare as decimal numbers, so 572.16 is newer than 566.36, and an equal version is
  // green.
  if (*current >= *recommended) {
    return verdict(kGreen, fmt::format("Igual o más nuevo que el recomendado por el juego ({}).", r));
  }
  return verdict(kYellow, fmt::format("Más viejo que el recomendado por el juego ({}): actualiza.", r));
}

RuleVerdict eval_drive_type(std::string_view value, const EvalContext&) {
  const std::string w = word(value);
  if (contains(w, "ssd")) return verdict(kGreen);
  if (contains(w, "hdd")) return verdict(kRed, "Disco mecánico: texturas tardías y tirones.");
  return verdict(kGray);
}

// The table ties rule names to functions; a new evaluator cannot be found by name until it has a
// row here. Names are matched exactly, case included, and the caller must check for null before
// calling the result.
RuleEvaluator find_rule_evaluator(std::string_view name) {
  static constexpr std::pair<std::string_view, RuleEvaluator> kEvaluators[] = {
      {"on_good", eval_on_good},
      {"off_good", eval_off_good},
      {"low_good", eval_low_good},
      {"info", eval_info},
      {"corpse_culling", eval_corpse_culling},
      {"tree_lod_skip", eval_tree_lod_skip},
      {"sun_clipmap", eval_sun_clipmap},
      {"shader_preload_speed", eval_shader_preload_speed},
      {"probe_relighting", eval_probe_relighting},
      {"reflex", eval_reflex},
      {"frame_generation", eval_frame_generation},
      {"display_mode", eval_display_mode},
      {"refresh_rate", eval_refresh_rate},
      {"fps_limit", eval_fps_limit},
      {"aa_technique", eval_aa_technique},
      {"upscaler_mode", eval_upscaler_mode},
      {"dlss_model", eval_dlss_model},
      {"fidelityfx", eval_fidelityfx},
      {"xess_mode", eval_xess_mode},
      {"render_scale", eval_render_scale},
      {"vram_target", eval_vram_target},
      {"texture_quality", eval_texture_quality},
      {"texture_filter", eval_texture_filter},
      {"motion_blur", eval_motion_blur},
      {"upload_heaps", eval_upload_heaps},
      {"corpse_limit", eval_corpse_limit},
      {"audio_channels", eval_audio_channels},
      {"driver_version", eval_driver_version},
      {"drive_type", eval_drive_type},
  };
  for (const auto& [known, evaluator] : kEvaluators) {
    if (known == name) return evaluator;
  }
  return nullptr;
}

}  // namespace vq::gamesettings
