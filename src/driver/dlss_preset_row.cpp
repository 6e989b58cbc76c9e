/*
 * Builds the DLSS preset row and later refreshes it from the measurement alone.
 * append_dlss_preset_row reads two global driver settings, works out the option in force and the
 * recommended letter, adds the row through nvdrs_check_item and then gives it a preset list as its
 * action. refresh_dlss_preset_row finds that row by id and rewrites its recommendation, detail and
 * stars without asking the driver. Both use shown_recommendation and measurement_text, so a row
 * reads the same whichever of them wrote it last.
 */
#include "driver/dlss_preset_row.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_lookup.h"

namespace vq::driver {
namespace {

using base::Json;

constexpr std::uint32_t kPresetSetting = 0x10E41DF3;
constexpr std::uint32_t kOverrideSetting = 0x10E41E01;
// Stored values from here up all count as the recommended option, not just 0xFFFFFF.
constexpr std::uint32_t kLatestPresetFrom = 0xFFFF00;
// Stutters per minute below which the detail leaves them out.
constexpr double kStutterRateShown = 0.5;
constexpr std::string_view kRowId = "nv_dlss_sr";
constexpr std::string_view kStar = " ★ recomendado para tu PC";
// The value read closes the detail in brackets; nothing before it holds one.
constexpr std::string_view kReadValueMark = " [";

struct PresetOption {
  std::string_view key;
  std::string_view label;
  std::string_view description;
  std::uint32_t preset;
};

// The order here is the order of the list shown. Each key doubles as the item id and as the fix
// key that driver_fix_confirm looks up, and refresh_dlss_preset_row finds items by it, so changing
// one affects all three uses.
constexpr std::array<PresetOption, 7> kOptions = {{
    {"nv_dlss_sr_e", "Preset E · DLSS 3 (CNN)", "Preset E · DLSS 3 (CNN) · máximo rendimiento", 5},
    {"nv_dlss_sr_f", "Preset F · DLSS 3 (CNN)", "Preset F · DLSS 3 (CNN) · rinde como E, se ve un poco mejor",
     6},
    {"nv_dlss_sr_j", "Preset J · DLSS 4 (transformer)",
     "Preset J · DLSS 4 (transformer) · como K, algo menos fantasma y más parpadeo", 10},
    {"nv_dlss_sr_k", "Preset K · DLSS 4 (transformer)", "Preset K · DLSS 4 (transformer) · equilibrio", 11},
    {"nv_dlss_sr_l", "Preset L · DLSS 4.5 (transformer 2.ª gen.)",
     "Preset L · DLSS 4.5 (transformer 2.ª gen.) · el más nítido y el más pesado, pensado para Ultra "
     "rendimiento",
     12},
    {"nv_dlss_sr_m", "Preset M · DLSS 4.5 (transformer 2.ª gen.)",
     "Preset M · DLSS 4.5 (transformer 2.ª gen.) · calidad como L, más rápido, pensado para Rendimiento", 13},
    {"nv_dlss_sr_rec", "Recomendado (lo elige NVIDIA)", "Recomendado · lo elige NVIDIA según el modo de DLSS",
     0xFFFFFF},
}};

struct LetterPreset {
  char letter;
  std::uint32_t preset;
};
// Translates a recommended letter into the preset number used by kOptions; the star appears only
// where both tables hold the same number. A letter not listed here gets no star.
constexpr std::array<LetterPreset, 6> kLetters = {
    {{'E', 5}, {'F', 6}, {'J', 10}, {'K', 11}, {'L', 12}, {'M', 13}}};

constexpr std::string_view kGuide =
    "Opcional: elige el preset en la lista, «Optimizar» no lo cambia. E y F (DLSS 3, CNN): máximo "
    "rendimiento. "
    "J y K "
    "(DLSS 4, transformer): equilibrio entre rendimiento e imagen. L y M (DLSS 4.5, transformer de segunda "
    "generación): mejor imagen, cuestan más a la tarjeta (sobre todo en RTX 20 y 30). Recomendado: NVIDIA "
    "elige "
    "según el modo de DLSS (L en Ultra rendimiento, M en Rendimiento, K en Equilibrado y Calidad). Con el "
    "override "
    "activo, la opción CNN/Transformer del juego no cambia nada.";

// Returns nullptr for a missing key and for a status that is not an object. The helpers below
// accept nullptr, so callers can chain them without checks. The pointer refers into status and
// lasts only as long as it does.
const Json* member(const Json& status, const char* key) {
  if (!status.is_object()) return nullptr;
  auto found = status.find(key);
  return found == status.end() ? nullptr : &*found;
}

// A status number cut toward zero; 0 for anything that is not a number.
std::int64_t whole(const Json* value) {
  if (value == nullptr || !value->is_number()) return 0;
  if (value->is_number_integer()) {
    if (value->is_number_unsigned()) {
      const std::uint64_t big = value->get<std::uint64_t>();
      // Unsigned values above the signed maximum are held at it, as they would not fit the result.
      return big > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(big);
    }
    return value->get<std::int64_t>();
  }
  const double number = value->get<double>();
  if (std::isnan(number)) return 0;
  // The bound is 2^63. Casting a double outside the range of int64 is undefined behaviour, so such
  // values, infinities included, are clamped and NaN is caught before the cast. Values in range
  // lose their fraction: 143.9 gives 143.
  if (number >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (number <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(number);
}

bool is_text(const Json* value, std::string_view text) {
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

bool non_empty_text(const Json* value) {
  return value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty();
}

bool non_empty_array(const Json* value) { return value != nullptr && value->is_array() && !value->empty(); }

// A missing key matches neither true nor false, so callers can tell "known to be off" from "not
// known".
bool is_bool(const Json* value, bool expected) {
  return value != nullptr && value->is_boolean() && value->get<bool>() == expected;
}

std::string one_decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.1f", value);
  return text;
}

// Empty when the rate is missing or below kStutterRateShown. Shares that are absent count as 0:
// spm 2.34 with sp [60.7, 30] reads 2.3 per minute, 60 % CPU, 30 % GPU and 0 % system.
std::string stutter_text(const Json& status) {
  const Json* spm = member(status, "spm");
  if (spm == nullptr || !spm->is_number() || spm->get<double>() < kStutterRateShown) return "";
  const Json* shares = member(status, "sp");
  std::array<std::int64_t, 3> share{};
  for (std::size_t i = 0; i < share.size(); ++i) {
    if (shares != nullptr && shares->is_array() && i < shares->size()) share[i] = whole(&(*shares)[i]);
  }
  return " Tirones: " + one_decimal(spm->get<double>()) + " por minuto (" + std::to_string(share[0]) +
         " % de CPU, " + std::to_string(share[1]) + " % de GPU, " + std::to_string(share[2]) +
         " % del sistema: cargas, sombreadores o texturas). El preset de DLSS casi no cambia los tirones: "
         "revisa la "
         "fila «Tirones (stuttering)».";
}

// Builds the part of the detail that depends on the measurement, each sentence starting with a
// space so that it can follow kGuide directly. A status with none of the expected keys gives an
// empty string.
std::string measurement_text(const Json& status, const DriverCheckInputs& inputs) {
  std::string text;
  // An FPS cap takes precedence over predictions: with both present, only the cap message is
  // written and the estimates and stutters are left out.
  const bool capped = is_text(member(status, "limit"), "tope");
  const bool predicted = non_empty_array(member(status, "preds"));
  if (capped) {
    text += " Medido en tu partida: " + std::to_string(whole(member(status, "fps"))) +
            " FPS, pero con un tope de FPS activo (los cuadros salen clavados y ni el CPU ni la GPU van al "
            "máximo), así "
            "no se puede saber cuánto da tu PC. Quita o sube el tope y graba una captura en En vivo (Grabar "
            "una captura → Grabar).";
  } else if (predicted) {
    // Anything other than "gpu" is told as a processor limit, with the ceiling in FPS in place of
    // the GPU's share of frames.
    const std::string limit = is_text(member(status, "limit"), "gpu")
                                  ? "limita la tarjeta (GPU) en el " +
                                        std::to_string(whole(member(status, "gshare"))) + " % de los cuadros"
                                  : "limita el procesador (CPU), hasta ≈ " +
                                        std::to_string(whole(member(status, "ceiling"))) + " FPS";
    // The formatter is optional; calling an empty std::function would throw.
    const std::string predictions = inputs.dlss_preds_text ? inputs.dlss_preds_text(status) : std::string();
    text += " Medido en tu partida: " + std::to_string(whole(member(status, "fps"))) +
            " FPS de promedio, 1 % low " + std::to_string(whole(member(status, "low1"))) + " FPS; " + limit +
            ". FPS estimados con cada preset: " + predictions +
            ". Se recomienda el de mejor imagen que conserva al menos el 95 % de los FPS máximos.";
    if (is_text(member(status, "confidence"), "estimada")) {
      text +=
          " Es una estimación: para comprobarla con datos reales, elige ese preset y graba una captura en En "
          "vivo (Grabar una captura → Grabar).";
    }
    text += stutter_text(status);
  }
  // Separate from the chain above, so it can also follow a cap or prediction message. The request
  // for a capture needs rtx to be explicitly true and neither of those messages to have been
  // written.
  if (is_bool(member(status, "dlss"), false)) {
    text += " Tu juego no usa DLSS ahora: la recomendación se calcula cuando lo actives.";
  } else if (is_bool(member(status, "rtx"), true) && !predicted && !capped) {
    text +=
        " Para que se te recomiende un preset, graba una captura jugando (En vivo → Grabar una captura → "
        "Grabar, de al menos 20 segundos): el resultado de la captura dice qué preset conviene a tu PC.";
  }
  return text;
}

// The recommended letter when the recommendation is to be shown.
std::optional<char> shown_recommendation(const Json& status) {
  // Hidden while a non-empty manual text is set or DLSS is known to be off; a missing dlss key
  // does not hide it.
  const Json* rec = member(status, "rec");
  if (!non_empty_text(rec) || non_empty_text(member(status, "manual")) ||
      is_bool(member(status, "dlss"), false)) {
    return std::nullopt;
  }
  // non_empty_text has made sure that there is a first character. Only that one is used.
  return rec->get_ref<const std::string&>()[0];
}

std::optional<std::uint32_t> letter_preset(char letter) {
  for (const LetterPreset& known : kLetters) {
    if (known.letter == letter) return known.preset;
  }
  return std::nullopt;
}

// Returns nullptr when the override is off, whatever preset is stored, and also when the stored
// number has no option, such as 7. The result points into kOptions, which preset_choice relies on.
const PresetOption* current_option(bool override_on, std::uint32_t preset) {
  if (!override_on) return nullptr;
  for (const PresetOption& option : kOptions) {
    if (preset >= kLatestPresetFrom ? option.preset == 0xFFFFFF : option.preset == preset) return &option;
  }
  return nullptr;
}

std::string recommendation_text(std::optional<char> recommended) {
  return recommended ? "Preset " + std::string(1, *recommended) + " (recomendado para tu PC)"
                     : std::string("E, J, K, M, L o Recomendado");
}

const PresetOption* option_of_key(std::string_view key) {
  for (const PresetOption& option : kOptions) {
    if (option.key == key) return &option;
  }
  return nullptr;
}

// The selected item and the starred one are independent: with K in force and J recommended, K is
// selected and J carries the star. Without a current option, an extra first item with an empty id
// is the selected one.
Json preset_choice(const PresetOption* current, std::optional<char> recommended) {
  std::vector<common::SelectItem> items;
  if (current == nullptr) items.push_back({"", "— Lo decide el juego (sin override) —", true, std::nullopt});
  const std::optional<std::uint32_t> starred = recommended ? letter_preset(*recommended) : std::nullopt;
  for (const PresetOption& option : kOptions) {
    std::string label(option.label);
    if (starred && *starred == option.preset) label += kStar;
    // Compares addresses, which works because current points to an element of this same array.
    items.push_back(
        {std::string(option.key), std::move(label), &option == current, driver_fix_confirm(option.key)});
  }
  return common::make_select_action(items);
}

}  // namespace

void append_dlss_preset_row(DriverItemContext& context, DriverSettingsSource& driver,
                            const DriverCheckInputs& inputs) {
  const std::optional<sys::DriverReading> preset_read = driver.global_setting(kPresetSetting);
  // A setting that can't be read counts as preset 0, and below as an override that is off.
  const std::uint32_t preset = preset_read ? preset_read->value : 0;
  // These words are keys of the source table in driver_check_item.cpp, which turns them into the
  // text shown.
  const std::string source = preset_read && preset_read->location == 0 ? "global" : "predeterminado";
  const std::optional<sys::DriverReading> override_read = driver.global_setting(kOverrideSetting);
  const bool override_on = override_read && override_read->value == 1;

  const PresetOption* current = current_option(override_on, preset);
  // Without a matching option the raw number is named instead, so preset 7 shows as Preset G.
  std::string shown = current ? std::string(current->description) : dlss_preset_value_text(preset);
  const Json& status = inputs.dlss_status;
  const std::optional<char> recommended = shown_recommendation(status);
  const std::string detail =
      std::string(kGuide) + measurement_text(status, inputs) + " [valor leído: " + hex_text(preset) + "]";

  // The status is green, so nvdrs_check_item leaves the row without an action.
  nvdrs_check_item(context,
                   DriverCheckItem{std::string(kRowId), "DLSS Override - Model Presets › Super Resolution",
                                   common::CheckStatus::green, std::move(shown), source,
                                   recommendation_text(recommended), detail, std::nullopt});
  // Must come straight after the call above, which appends exactly one row; back() is that row.
  context.rows.back()["action"] = preset_choice(current, recommended);
}

void refresh_dlss_preset_row(Json& rows, const DriverCheckInputs& inputs) {
  if (!rows.is_array()) return;
  for (Json& row : rows) {
    // Rows without a text id don't match and are left alone.
    if (base::json_text(base::json_member(row, "id")) != kRowId) continue;
    const Json& status = inputs.dlss_status;
    const std::optional<char> recommended = shown_recommendation(status);
    row["rec"] = recommendation_text(recommended);
    // The guide stays; what the measurement found is told anew before the value the analysis read.
    const Json* detail = base::json_member(row, "detail");
    if (detail != nullptr && detail->is_string()) {
      const std::string& old = detail->get_ref<const std::string&>();
      // Searches from the end because the mark opens the last part of the detail. For a detail
      // ending in " [valor leído: 0xb]" that whole tail is kept; without a mark nothing is
      // appended.
      const std::size_t read_mark = old.rfind(kReadValueMark);
      const std::string read_value = read_mark == std::string::npos ? std::string() : old.substr(read_mark);
      row["detail"] = std::string(kGuide) + measurement_text(status, inputs) + read_value;
    }
    const std::optional<std::uint32_t> starred = recommended ? letter_preset(*recommended) : std::nullopt;
    Json* action = base::json_member(row, "action");
    Json* items = action != nullptr ? base::json_member(*action, "items") : nullptr;
    // The recommendation and detail are already updated by now; only the stars need the list.
    if (items == nullptr || !items->is_array()) continue;
    for (Json& item : *items) {
      const std::optional<std::string_view> key = base::json_text(base::json_member(item, "id"));
      const PresetOption* option = key ? option_of_key(*key) : nullptr;
      // The item with the empty id has no option and keeps its label.
      if (option == nullptr) continue;
      // Starts from the plain label of the table, so an old star disappears and repeated refreshes
      // don't add a second one.
      std::string label(option->label);
      if (starred && *starred == option->preset) label += kStar;
      item["label"] = std::move(label);
    }
  }
}

}  // namespace vq::driver
