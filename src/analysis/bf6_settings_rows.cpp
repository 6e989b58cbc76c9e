/*
 * Turns the text of a Battlefield 6 profile and a user.cfg into check rows and puts them into an
 * analysis in place of the main game's settings rows. add_bf6_rows gathers the facts through the
 * source functions, bf6_settings_rows makes rows from those facts alone, and add_bf6_rows then
 * swaps them in. Both texts go through parse_config_pairs; the profile's pairs are compared with
 * the option table, those of user.cfg with the thread keys. A profile that cannot be read gives a
 * single gray row, and user.cfg is then not looked at.
 */
#include "analysis/bf6_settings_rows.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/config_lines.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "common/check_rows.h"
#include "gamesettings/bf6_files.h"
#include "gamesettings/bf6_options.h"
#include "gamesettings/config_paths.h"

namespace vq::analysis {
namespace {

using common::CheckStatus;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kProfileFileId = "bf6_file";
constexpr std::string_view kUserCfgId = "bf6_usercfg";
constexpr std::string_view kUserCfgName = "user.cfg (hilos del procesador)";
constexpr std::string_view kNoThreadLimit = "Sin límite de hilos";
// Tolerance for comparing decimals read from text: 0.9999999 counts as 1, 0.99 does not.
constexpr double kSameValue = 0.000001;
constexpr std::string_view kLowLatencySuffix = "LowLatency";

constexpr std::array<std::string_view, 5> kThreadKeys{
    "Thread.ProcessorCount", "Thread.MaxProcessorCount", "GstRender.Thread.MaxProcessorCount",
    "Thread.MinFreeProcessorCount", "Thread.JobThreadPriority"};
constexpr std::string_view kMinFreeKey = "Thread.MinFreeProcessorCount";

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The whole text has to be a number: "+1.5 " gives 1.5, while "1.5x", "+" and an empty text give
// none. std::from_chars accepts no leading plus, so it is taken off first, and it ignores the
// locale, so the decimal sign is always a point.
std::optional<double> decimal(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Drops the fraction and clamps, because casting a NaN or an out-of-range double to an integer is
// undefined: 7.9 gives 7, -3 gives 0.
std::uint64_t whole_count(double value) {
  if (std::isnan(value) || value <= 0) return 0;
  // The literal rounds to 2^64 as a double, so this catches every value too large for the type.
  if (value >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(value);
}

// Expects a key already matched against kThreadKeys. With 16 processors, a maximum of 8 is a limit
// and 16 is not; a value that is not a number is not counted as one.
bool limits_threads(const std::string& key, const std::string& value, std::uint64_t processor_count) {
  const std::string lower = base::ascii_lower(key);
  // Thread.JobThreadPriority is the known key without this text, and its mere presence counts,
  // whatever the value.
  if (lower.find("processorcount") == std::string::npos) return true;
  // This key also contains `processorcount`, so it has to be caught before the numeric test: it
  // counts processors to leave free, and comparing it as a maximum would be meaningless.
  if (base::ascii_iequals(key, kMinFreeKey)) return true;
  const std::optional<double> number = decimal(value);
  return number && whole_count(*number) < processor_count;
}

base::Json file_unreadable_row(const Bf6Facts& facts) {
  return common::make_check_row(kProfileFileId, gamesettings::kBf6Category,
                                "Archivo de configuración de Battlefield 6", CheckStatus::gray,
                                "No se pudo leer", "—",
                                fmt::format("{}: {}", facts.profile_path, facts.profile_text.error()));
}

// Cuts at the last separator of either kind; a path without one has no folder and gives an empty
// text.
std::string folder_name_of(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return "";
  return std::string(gamesettings::path_file_name(std::string_view(path).substr(0, cut)));
}

base::Json file_row(const Bf6Facts& facts) {
  // A missing time, one below zero or no formatter all end in an empty text, which selects the
  // detail without a date.
  const std::string when = facts.profile_mtime && *facts.profile_mtime >= 0 && facts.format_time
                               ? facts.format_time(*facts.profile_mtime)
                               : "";
  return common::make_check_row(
      kProfileFileId, gamesettings::kBf6Category, "Archivo leído (PROFSAVE_profile)", CheckStatus::green,
      "PROFSAVE_profile", folder_name_of(facts.profile_path),
      // Without a time the detail starts at what the row compares.
      when.empty()
          ? std::string("Es lo mismo que el menú de gráficos del juego: cada ajuste comparado con lo "
                        "recomendado para máximo rendimiento y mínima latencia. Se cambia con el juego "
                        "cerrado y con respaldo.")
          : fmt::format("Modificado {}. Es lo mismo que el menú de gráficos del juego: cada ajuste "
                        "comparado con lo recomendado para máximo rendimiento y mínima latencia. Se cambia "
                        "con el juego cerrado y con respaldo.",
                        when),
      common::make_open_action("Abrir carpeta", "bf6dir"));
}

// With a repeated key the first line wins. The pointer leads into `pairs`, so it holds only while
// that list lives unchanged; nullptr means the key is not there.
const std::string* first_value_of(const Pairs& pairs, std::string_view key) {
  for (const auto& [name, value] : pairs) {
    if (base::ascii_iequals(name, key)) return &value;
  }
  return nullptr;
}

// Gives no row when the option belongs to another graphics vendor, when the profile lacks its key,
// or when the value is not a number, so nothing is judged on a guess. An option with an empty
// vendor applies to all.
std::optional<base::Json> option_row(const gamesettings::Bf6Option& option, const Pairs& pairs,
                                     const std::string& vendor) {
  if (!option.vendor.empty() && !base::ascii_iequals(vendor, option.vendor)) return std::nullopt;
  const std::string* text = first_value_of(pairs, option.key);
  if (text == nullptr) return std::nullopt;
  const std::optional<double> value = decimal(*text);
  if (!value) return std::nullopt;
  // Options whose key ends in LowLatency also pass above the recommended value: with 1
  // recommended, a 2 is green there and yellow for any other option.
  const bool right = std::fabs(*value - option.value) < kSameValue ||
                     (option.key.ends_with(kLowLatencySuffix) && *value >= option.value);
  base::Json action = nullptr;
  if (!right) {
    action = common::make_fix_action(
        "Aplicar", fmt::format("¿Cambiar «{}» en el archivo de Battlefield 6?", option.label), false);
  }
  return gamesettings::bf6_config_check_row(
      fmt::format("{}{}", gamesettings::kBf6FixPrefix, option.key), option.label,
      right ? CheckStatus::green : CheckStatus::yellow,
      gamesettings::bf6_option_label(option.key, option.level, *value),
      gamesettings::bf6_option_label(option.key, option.level, option.value),
      fmt::format("{} [clave: {}]", option.explanation, option.key), std::move(action), option.pros,
      option.cons);
}

// No path means no row at all, whereas a path whose file does not exist gives a green row, since
// without the file nothing limits the threads.
std::optional<base::Json> usercfg_row(const Bf6Facts& facts) {
  if (!facts.usercfg_path) return std::nullopt;
  if (!facts.usercfg_exists) {
    return common::make_check_row(kUserCfgId, gamesettings::kBf6Category, kUserCfgName, CheckStatus::green,
                                  "No tienes user.cfg", kNoThreadLimit,
                                  "El juego usa todos tus núcleos. VQ Control no crea este archivo: los "
                                  "«trucos» de user.cfg que limitan "
                                  "hilos bajan el 1% low.");
  }
  const std::vector<std::string> lines =
      thread_limit_lines(parse_config_pairs(facts.usercfg_text), facts.processor_count);
  if (lines.empty()) {
    return common::make_check_row(
        kUserCfgId, gamesettings::kBf6Category, kUserCfgName, CheckStatus::green, kNoThreadLimit,
        kNoThreadLimit,
        fmt::format("Tu user.cfg no limita los hilos del procesador ({}).", *facts.usercfg_path));
  }
  constexpr std::array<std::string_view, 2> kPros{"↑ 1% low", "↓ tirones"};
  constexpr std::array<std::string_view, 1> kCons{"el uso de CPU se ve más alto (es normal)"};
  return gamesettings::bf6_config_check_row(
      kUserCfgId, "user.cfg limita los hilos del procesador", CheckStatus::yellow,
      fmt::format("{}", fmt::join(lines, " · ")), "Quitar el límite de hilos",
      fmt::format(
          "Limitar los hilos «para bajar el uso de CPU» hace que el juego trabaje peor: en pruebas el 1% low "
          "bajó 15-20 % y en Intel deja de usar los E-cores. VQ Control desactiva solo esas líneas (las deja "
          "como comentario, con respaldo); el resto de tu user.cfg se queda igual. [{}]",
          *facts.usercfg_path),
      common::make_fix_action("Quitar límite", "¿Desactivar las líneas que limitan los hilos en tu user.cfg?",
                              false),
      kPros, kCons);
}

// A row without a text `cat` gives an empty optional, which equals neither category, so such a row
// is kept.
bool is_main_game_settings_row(const base::Json& row) {
  const std::optional<std::string_view> cat = base::json_text(base::json_member(row, "cat"));
  return cat == checks::kCatRenderThreads || cat == checks::kCatGameFile;
}

}  // namespace

// Repeated keys are all kept, in file order; first_value_of relies on that order. `cursor` carries
// the position from one call to the next.
Pairs parse_config_pairs(std::string_view text) {
  Pairs pairs;
  std::size_t cursor = 0;
  while (const std::optional<base::ConfigLine> line = base::next_config_line(text, cursor)) {
    pairs.emplace_back(line->key, line->rest);
  }
  return pairs;
}

// Keys match without regard to case, but the line shown keeps the file's spelling. With 16
// processors, a pair of Thread.MaxProcessorCount and 8 gives "Thread.MaxProcessorCount 8".
std::vector<std::string> thread_limit_lines(const Pairs& pairs, std::uint64_t processor_count) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : pairs) {
    const bool considered = std::any_of(kThreadKeys.begin(), kThreadKeys.end(), [&](std::string_view known) {
      return base::ascii_iequals(key, known);
    });
    if (considered && limits_threads(key, value, processor_count))
      lines.push_back(fmt::format("{} {}", key, value));
  }
  return lines;
}

// The order is fixed: the file row, the options in table order, then user.cfg.
base::Json bf6_settings_rows(const Bf6Facts& facts) {
  base::Json rows = base::Json::array();
  if (!facts.profile_text) {
    rows.push_back(file_unreadable_row(facts));
    return rows;
  }
  rows.push_back(file_row(facts));
  const Pairs pairs = parse_config_pairs(*facts.profile_text);
  for (const gamesettings::Bf6Option& option : gamesettings::bf6_options()) {
    if (auto row = option_row(option, pairs, facts.gpu_vendor)) rows.push_back(std::move(*row));
  }
  if (auto row = usercfg_row(facts)) rows.push_back(std::move(*row));
  return rows;
}

// `read_text` is called without a test, so it must be set whenever `find_profile` can give a path.
// Without a profile no new rows are made, yet the main game's rows still go and the category is
// still added.
void add_bf6_rows(base::Json& analysis, const Bf6Sources& sources) {
  base::Json rows = base::Json::array();
  const std::optional<std::string> profile = sources.find_profile ? sources.find_profile() : std::nullopt;
  if (profile) {
    Bf6Facts facts;
    facts.profile_path = *profile;
    facts.profile_text = sources.read_text(*profile);
    if (facts.profile_text && sources.mtime_of) facts.profile_mtime = sources.mtime_of(*profile);
    // Read from the analysis itself, so `info` has to be filled before this call; the vendor's own
    // options depend on it.
    facts.gpu_vendor = base::json_get_text(base::json_get_object(analysis, "info"), "gpu_vendor");
    facts.format_time = sources.format_time;
    if (facts.profile_text) {
      const std::vector<std::string> installs =
          sources.find_install ? sources.find_install() : std::vector<std::string>{};
      if (const auto path = gamesettings::choose_bf6_user_cfg(installs, sources.file_exists)) {
        facts.usercfg_path = *path;
        facts.usercfg_exists = sources.file_exists && sources.file_exists(*path);
        if (facts.usercfg_exists) {
          const base::Result<std::string> text = sources.read_text(*path);
          if (text) facts.usercfg_text = *text;
        }
      }
      // A count of 0 is raised to 1, the same value used when there is no source for it.
      facts.processor_count =
          sources.processor_count ? std::max<std::uint64_t>(1, sources.processor_count()) : 1;
    }
    rows = bf6_settings_rows(facts);
  }
  if (base::Json* checks = base::json_member(analysis, "checks"); checks != nullptr && checks->is_array()) {
    // Kept rows stay in their order and the new ones follow. Rows are moved out of the old array,
    // which is then replaced as a whole.
    base::Json kept = base::Json::array();
    for (base::Json& row : *checks) {
      if (!is_main_game_settings_row(row)) kept.push_back(std::move(row));
    }
    for (base::Json& row : rows) kept.push_back(std::move(row));
    *checks = std::move(kept);
  }
  if (base::Json* categories = base::json_member(analysis, "categories");
      categories != nullptr && categories->is_array()) {
    categories->push_back(gamesettings::kBf6Category);
  }
}

}  // namespace vq::analysis
