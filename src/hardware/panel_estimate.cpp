/*
 * Estimates a monitor's display delay in milliseconds from its name and refresh rate, and explains
 * the sum in Spanish. estimate_panel takes the player's chosen panel type if it is a known one,
 * else guess_from_name tries the word OLED, the model table and the TV patterns, and falls back to
 * IPS. The type selects a row of timings and the rate selects a column in it. The tables are
 * constant and the patterns are compiled once, so calls do not affect one another.
 */
#include "hardware/panel_estimate.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "base/json_tree.h"
#include "base/number_text.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/unicode.h"

namespace vq::hardware {
namespace {

using base::Json;

// Each row holds the type, four response times in milliseconds indexed by tier_of (from 300 Hz,
// from 200, from 120, below that) and the processing time. The "ips" row must stay, because
// estimate_panel dereferences it as its fallback.
constexpr std::array kPanelTimings{
    PanelTiming{"oled", {0.1, 0.1, 0.2, 0.3}, 0.3},    PanelTiming{"tn", {1.8, 2.3, 3.2, 5.0}, 0.5},
    PanelTiming{"ips", {2.8, 3.6, 4.6, 8.0}, 0.8},     PanelTiming{"va", {4.5, 5.5, 7.5, 12.0}, 1.5},
    PanelTiming{"tv_oled", {0.2, 0.2, 0.3, 0.4}, 2.0}, PanelTiming{"tv_lcd", {6.0, 6.0, 8.0, 12.0}, 3.5},
};

// The lowest rate of each refresh tier but the last.
constexpr std::array<double, 3> kTierFloors{300.0, 200.0, 120.0};
constexpr double kAssumedRate = 60.0;

struct TypeLabel {
  std::string_view type;
  std::string_view label;
};
constexpr std::array kTypeLabels{
    TypeLabel{"oled", "OLED"}, TypeLabel{"ips", "IPS"},         TypeLabel{"va", "VA"},
    TypeLabel{"tn", "TN"},     TypeLabel{"tv_oled", "TV OLED"}, TypeLabel{"tv_lcd", "TV LCD"},
};

struct SourceText {
  std::string_view source;
  std::string_view text;
};
// The keys must match the sources set by guess_from_name and estimate_panel; one without a row
// here leaves the brackets in the explanation empty.
constexpr std::array kSourceTexts{
    SourceText{"modelo", "por modelo"},
    SourceText{"nombre", "por el nombre"},
    SourceText{"manual", "elegido por ti"},
    SourceText{"supuesto", "supuesto: elige el tipo en Inicio → Tu equipo → Monitores"},
};

// Monitor models by panel type, for an upper-case name; the first match wins.
struct ModelRule {
  std::string_view type;
  std::string_view pattern;
};
// Order matters where patterns overlap. "XG27AQDMG" has to meet its OLED rule before the shorter
// IPS pattern "XG27AQ", which it also contains. "AW3425DWM" is kept out of the first rule by
// "[^M]" and so reaches the VA rule that names it, while "AW3425DWF" stays OLED. A new rule with a
// short pattern belongs after the longer ones it would swallow.
constexpr std::array kModelRules{
    ModelRule{"oled", "AW(3423|2725D|3225Q|2726D|3425DW([^M]|$))"},
    ModelRule{"oled", "PG27AQD[MP]|PG32UCD[MP]|PG27UCDM|PG34WCDM|PG39WCDM|PG42UQ|PG48UQ|PG49WCD"},
    ModelRule{"oled", "XG27(AQDMG|UCDMG|ACDNG|AQWMG|UCDM)|XG32UCWMG|XG34WCDMG|XG49WCR"},
    ModelRule{"oled", "271QPX|321URX|271QRX|341CQP|341CQR|341QR|491CQP|321UPX|272QPX|273QPX"},
    ModelRule{"oled", "27G[RSX]9[05]|32GS9[05]|45G[RS]9[56]|39GS9[05]|27GX7[09]|34GS9[05]"},
    ModelRule{"oled", "FO27Q[23]?|FO32U2?|FO48U|MO27Q2|MO34WQC|AORUS FO"},
    ModelRule{"oled", "X27U|X32 ?X|X34 ?OLED|X45|XB273K? ?OLED"},
    ModelRule{"oled", "27QHD240|34WQHD240|XENEON 27|XENEON FLEX|32UHD240"},
    ModelRule{"oled", "AG276QZD|AG456UCZD|AG326UZD|Q27G40ZD|AG346UCD"},
    ModelRule{"oled", "G27P6|G32P6|27M2N8500|34M2C8600|42M2N8900|INZONE M10"},
    ModelRule{
        "oled",
        "OMEN TRANSCEND|LS27DG60|LS32DG80|LS27DG50|LS34BG85|LS34DG85|LS49CG95|LS49DG95|G6 ?OLED|G8 ?OLED|G9 "
        "?OLED"},
    ModelRule{"tn", "XL2[4-7]\\d\\d|XL2546|XL2566|XL2586|XL2411|XL2540"},
    ModelRule{"tn", "PG248QP|VG248Q|VG278Q|VG258Q|PG258Q|XF240H|XF250Q|KG241|S2716DG|AW2518H|S2417DG|VX2458"},
    ModelRule{
        "va",
        "ODYSSEY ?(NEO|G9|G7|G5|G3|G6)|LC\\d\\dG[579]|LS\\d\\dBG[789]|LS\\d\\dAG3|LC\\d\\dRG|LC\\d\\dJG|"
        "C\\d\\dHG7"},
    ModelRule{"va", "^C2[47]G[12]|^C32G|CQ27G|CQ32G|Q27G3XMN|25G3ZM|CU34G|AGON AG35"},
    ModelRule{"va", "VG27WQ|VG32VQ|VG27VQ|XG32VC|XG27VQ|XG43UQ|VG24VQ|XG35VQ|VG328H"},
    ModelRule{"va", "MAG ?27[0-9]CQ|G27C[45]|G24C[46]|G27CQ4|G32CQ|MAG ?32[0-9]C|MAG ?34[0-9]C|ARTYMIS"},
    ModelRule{"va", "32GN6[05]0|32GN600|32GK6|24GQ50|27GQ50|34GL750|32GQ750"},
    ModelRule{"va", "G27QC|G32QC|M27QC|CV27[QF]|G34WQC|GS27QC|GS32QC"},
    ModelRule{"va", "S2721HGF|S3222DGM|S3220DGF|S2422HG|G3223D|S3422DWG|AW3425DWM"},
    ModelRule{"va", "ED27\\dR|ED32\\dQ|XZ32\\dQ|XZ27\\dU|XZ34\\d"},
    ModelRule{"va", "EW3270U|EX3203R|G34WQI|OMEN 27C|OMEN 32C|VX2718"},
    ModelRule{"ips", "AW25(2[1-4]|23)H|AW27(2[0-4])|AW3420DW|AW3821DW|AW2725QF|AW2720HF"},
    ModelRule{
        "ips",
        "PG259QN|PG279QM|PG27AQN|XG27AQM|XG256Q|XG27AQ|VG27AQ|VG259Q|VG249Q|VG279Q|VG246H|VG28UQ|PG32UQ"},
    ModelRule{
        "ips",
        "27G[PNL]8|27GN8|27GR8|27GR7|27GS7|27GS8|24GN6|27GN6|27GP9|27GN9|34GN8|34GP8|32GQ8|24GS6|27GP7"},
    ModelRule{"ips",
              "MAG ?27[0-9]QR|MAG ?274|G274|G2412|G241|G255F|G2712|MAG ?27[0-9]U|G272|G244F|MAG ?251|G253"},
    ModelRule{"ips", "M27Q|M27F|M32Q|M32U|M28U|G27Q\\b|G27Q$|G27F|G24F|G25F|FI27Q|AD27QD|M27U"},
    ModelRule{"ips", "^24G2|^27G2|^24G4|^27G4|AG274|AG275|Q27G2S|Q24G2|24G15|27G15|25G15"},
    ModelRule{"ips", "XV27\\d|XV25\\d|XV24\\d|VG27\\d|VG24\\d|XB27\\d|XB25\\d|XB32\\d"},
    ModelRule{"ips", "S2721DGF|G2724D|S2522HG|G3223Q|G2422HS|S2721DS|G2524H|AW2524H"},
    ModelRule{"ips", "DELL [PU]\\d{4}|DELL SE\\d{4}|DELL S\\d{4}D[^G]|^P\\d{4}H|^U\\d{4}"},
    ModelRule{"ips", "EX2710|EX2510|EX270QM|EX3210U|EX3415R|EX2780Q|EX271"},
    ModelRule{"ips", "XG2431|XG2405|XG270Q|XG2705|XG251G|XG27\\d"},
    ModelRule{"ips", "X27Q|OMEN 27|OMEN 25|OMEN X 25"},
    ModelRule{"ips",
              "INZONE M[39]|27QHD165|32QHD165|LS27AG50|LS28AG70|LS32AG70|LS27BG40|LS25BG40|ODYSSEY G4"},
};
constexpr std::string_view kTvOledPattern = "^LG TV|SSCR";
constexpr std::string_view kTvLcdPattern = "\\bTV\\b|SAMSUNG$|SONY TV|HISENSE|TCL";

// The models vector runs parallel to kModelRules: pattern i belongs to rule i, so both must keep
// the same order and length.
struct PanelPatterns {
  std::vector<base::Pattern> models;
  base::Pattern tv_oled;
  base::Pattern tv_lcd;
};

// Compiling the patterns is done on the first call only; later calls get the same object.
const PanelPatterns& panel_patterns() {
  static const PanelPatterns patterns = [] {
    std::vector<base::Pattern> models;
    for (const ModelRule& rule : kModelRules) models.emplace_back(rule.pattern);
    return PanelPatterns{std::move(models), base::Pattern(kTvOledPattern), base::Pattern(kTvLcdPattern)};
  }();
  return patterns;
}

struct PanelGuess {
  std::string_view type;
  std::string_view source;
};

// The name is upper-cased and trimmed first, since the patterns are written in capitals. A value
// that is not a string counts as an empty name, which gives the assumed IPS.
PanelGuess guess_from_name(const Json& name) {
  const std::string upper = base::to_upper_utf8(name.is_string() ? name.get<std::string>() : std::string());
  const std::string_view text = base::trim_white_space(upper);
  if (text.empty()) return {"ips", "supuesto"};
  // Runs before the model table, so a name that says OLED is never overruled by a model rule: one
  // with both "OLED" and "TV" gives tv_oled.
  if (text.find("OLED") != std::string_view::npos)
    return {text.find("TV") != std::string_view::npos ? "tv_oled" : "oled", "nombre"};
  const PanelPatterns& patterns = panel_patterns();
  for (std::size_t i = 0; i < kModelRules.size(); ++i) {
    if (patterns.models[i].found_in(text)) return {kModelRules[i].type, "modelo"};
  }
  // Must come before the LCD test: "LG TV" also matches the whole word TV there and would end up
  // as tv_lcd.
  if (patterns.tv_oled.found_in(text)) return {"tv_oled", "nombre"};
  if (patterns.tv_lcd.found_in(text)) return {"tv_lcd", "nombre"};
  return {"ips", "supuesto"};
}

// Zero is replaced as well as non-numbers, because the result is used as a divisor.
double rate_of(const Json& hz) {
  if (!hz.is_number()) return kAssumedRate;
  const double rate = hz.get<double>();
  return rate == 0.0 ? kAssumedRate : rate;
}

// Returns 0 to 3, a valid index into the four response times: 360 Hz gives 0, 240 gives 1, 144
// gives 2 and 60 gives 3. The negated comparison sends a NaN to the last tier instead of the
// first.
std::size_t tier_of(double rate) {
  std::size_t tier = 0;
  while (tier < kTierFloors.size() && !(rate >= kTierFloors[tier])) ++tier;
  return tier;
}

// One decimal, an exact tie going to the even digit.
std::string one_decimal(double x) { return base::format_fixed(x, 1); }

// Goes through the printed text so that the JSON number has the same rounding as the explanation.
// Infinity and NaN become null.
Json rounded_one_decimal(double x) {
  if (!std::isfinite(x)) return nullptr;
  const std::string text = one_decimal(x);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return base::json_number(value);
}

std::string_view source_text(std::string_view source) {
  for (const SourceText& row : kSourceTexts) {
    if (row.source == source) return row.text;
  }
  return {};
}

// A name that is not a string is still shown if it is truthy, so 27 prints as "27"; null and empty
// names print as "monitor".
std::string monitor_label(const Json& name) {
  if (name.is_string() && !name.get<std::string>().empty()) return name.get<std::string>();
  if (base::json_truthy(name)) return base::py_str(name);
  return "monitor";
}

// Reads name, hz, type and src back from the estimate, so these must be set before the call. The
// parts are rounded one by one and may not add up to ms: VA at 240 Hz prints 2.1 + 1.5 + 2.8,
// which is 6.4, while the total 6.33 is stored as 6.3.
std::string explanation(const Json& estimate, double rate, const PanelTiming& timing, double gtg) {
  const Json& hz = estimate["hz"];
  return fmt::format(
      "{} · {} ({}) a {} Hz: barrido {} + procesamiento {} + respuesta {} ms (GtG típico {} ms)",
      monitor_label(estimate["name"]), panel_type_label(estimate["type"].get<std::string>()),
      source_text(estimate["src"].get<std::string>()), base::json_truthy(hz) ? base::py_str(hz) : "60",
      one_decimal(500.0 / rate), one_decimal(timing.processing), one_decimal(0.5 * gtg),
      base::fmt_number(gtg));
}

}  // namespace

// The timing table is thus the one list of accepted types; a type added only to the labels is
// still refused as a choice.
bool is_panel_type(std::string_view type) { return panel_timing(type).has_value(); }

std::string panel_type_label(std::string_view type) {
  for (const TypeLabel& row : kTypeLabels) {
    if (row.type == type) return std::string(row.label);
  }
  return std::string(type);
}

std::optional<PanelTiming> panel_timing(std::string_view type) {
  for (const PanelTiming& row : kPanelTimings) {
    if (row.type == type) return row;
  }
  return std::nullopt;
}

// An unknown choice is ignored without an error and the name decides, as if no choice had been
// made.
Json estimate_panel(const Json& name, const Json& hz, const std::optional<std::string>& choice) {
  const PanelGuess guess = choice && is_panel_type(*choice)
                               ? PanelGuess{panel_timing(*choice)->type, "manual"}
                               : guess_from_name(name);
  const PanelTiming timing = panel_timing(guess.type).value_or(*panel_timing("ips"));
  const double rate = rate_of(hz);
  const double gtg = timing.gtg[tier_of(rate)];
  // Half a refresh period in milliseconds, 1000 / rate / 2: about 3.47 at 144 Hz.
  const double scan = 500.0 / rate;
  // Only half of the response time counts. IPS at 144 Hz gives 3.47 + 0.8 + 0.5 * 4.6 = 6.57,
  // stored as 6.6.
  const double ms = (scan + timing.processing) + 0.5 * gtg;

  Json estimate = Json::object();
  estimate["name"] = name;
  estimate["hz"] = hz;
  estimate["type"] = guess.type;
  estimate["type_label"] = panel_type_label(guess.type);
  estimate["src"] = guess.source;
  estimate["ms"] = rounded_one_decimal(ms);
  estimate["scan"] = rounded_one_decimal(scan);
  estimate["proc"] = base::json_number(timing.processing);
  estimate["gtg"] = base::json_number(gtg);
  estimate["txt"] = explanation(estimate, rate, timing, gtg);
  return estimate;
}

}  // namespace vq::hardware
