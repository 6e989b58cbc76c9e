#include "hardware/bios_version_check.h"

#include <fmt/format.h>

#include <charconv>

#include "base/counted_text.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/rounding.h"
#include "base/saturate.h"
#include "base/unicode.h"
#include "hardware/board_identity.h"

namespace vq::hardware {
namespace {

using base::Json;

// Intel's microcode 0x12B fix for the 13th and 14th generation came with BIOS releases from this day.
constexpr CalendarDate kIntelFixDate{2024, 9, 1};
// A BIOS of this age or more has most likely been followed by a newer one.
constexpr double kStaleMonths = 9.0;
constexpr double kDaysPerMonth = 30.4;

constexpr std::string_view kSafetyNote =
    " Actualiza solo desde la página oficial de tu placa, con el equipo conectado a la corriente y sin "
    "interrumpir el proceso; después revisa que XMP/EXPO y Secure Boot sigan activados.";

constexpr std::string_view kIsoDate = "%Y-%m-%d";
constexpr std::string_view kMonthYear = "%m/%Y";
constexpr std::string_view kDayMonthYear = "%d/%m/%Y";

const base::Pattern& intel_13_14_pattern() {
  static const base::Pattern pattern("(?i)i([579])-1([34])(\\d{3})");
  return pattern;
}
const base::Pattern& msi_board_prefix() {
  static const base::Pattern pattern("^[0-9A-F]{4}V");
  return pattern;
}
const base::Pattern& not_letter_or_digit() {
  static const base::Pattern pattern("[^0-9A-Z]");
  return pattern;
}
const base::Pattern& msi_board_number() {
  static const base::Pattern pattern("(?i)\\(MS-[0-9A-Z]+\\)");
  return pattern;
}
const base::Pattern& white_run() {
  static const base::Pattern pattern("\\s+");
  return pattern;
}

// The member of an object, the empty text when missing or when `value` is not an object.
Json member_or_empty_text(const Json& value, std::string_view key) {
  const Json* member = base::json_member(value, key);
  return member ? *member : Json("");
}

std::string present_text(const Json& value) {
  return base::json_truthy(value) ? base::py_str(value) : std::string();
}

std::string support_link(const std::optional<std::string>& vendor, const std::string& product,
                         const std::string& maker, const BiosSites& sites) {
  if (vendor == "msi")
    return sites.msi + "/Motherboard/" + percent_encode(msi_model_slug(product), '/') + "/support#bios";
  if (vendor == "asus")
    return sites.asus + "/support/searchresult/?searchType=support&searchKey=" + percent_encode(product, '/');
  std::string site_part;
  if (vendor) site_part = fmt::format(" site:{}", find_bios_vendor(*vendor)->domain);
  const std::string query = fmt::format("{} BIOS download{}", product.empty() ? maker : product, site_part);
  return sites.search + "/search?q=" + form_encode(query);
}

struct Verdict {
  std::string_view status;
  std::string rec;
  std::string detail;
};

Verdict intel_fix_missing(std::string_view cpu_name, const CalendarDate& installed) {
  return {
      "red", "Actualizar la BIOS",
      fmt::format(
          "Tu {} es de 13.ª/14.ª generación y tu BIOS es de {}, anterior a la corrección de Intel "
          "(microcódigo 0x12B) para la inestabilidad y degradación de estos procesadores. Actualizarla es "
          "importante: además de tirones y cierres de VQ, protege el procesador.{}",
          base::trim_white_space(cpu_name), format_date(installed, kMonthYear), kSafetyNote)};
}

Verdict against_latest(const std::string& version, const std::optional<CalendarDate>& installed,
                       const LatestBios& latest) {
  const bool same = normalize_bios_version(latest.version) == normalize_bios_version(version);
  const bool not_newer = installed && latest.date && *latest.date <= *installed;
  if (same || not_newer) {
    const std::string when = latest.date ? ", " + format_date(*latest.date, kDayMonthYear) : std::string();
    return {
        "green", "Última versión",
        fmt::format("Es la versión más reciente publicada por el fabricante ({}{}).", latest.version, when)};
  }
  const std::string when =
      latest.date ? " (" + format_date(*latest.date, kDayMonthYear) + ")" : std::string();
  return {"yellow", fmt::format("Actualizar a {}", latest.version),
          fmt::format(
              "Hay una BIOS más nueva: {}{}. Las nuevas versiones suelen traer correcciones de estabilidad, "
              "compatibilidad de memoria y seguridad. No es obligatorio si todo funciona bien.{}",
              latest.version, when, kSafetyNote)};
}

Verdict by_age(double age_months, const CalendarDate& installed) {
  const std::int64_t months = base::saturate_to_i32(base::round_half_even(age_months));
  if (age_months < kStaleMonths) {
    return {"green", "Reciente",
            fmt::format("Tu BIOS tiene {}. No se pudo confirmar con el fabricante si hay una más nueva: "
                        "revísalo con el botón si quieres estar al día.",
                        base::counted_text(std::max<std::int64_t>(months, 0), "1 mes", "{} meses"))};
  }
  return {"yellow", "Probablemente hay una más nueva",
          fmt::format(
              "Tu BIOS tiene unos {} meses ({}). Es probable que el fabricante haya publicado una versión "
              "más nueva con correcciones de estabilidad, memoria o seguridad. Compruébalo en la página de "
              "soporte de tu placa.{}",
              months, format_date(installed, kMonthYear), kSafetyNote)};
}

Verdict unknown_age() {
  return {"gray", "Revisar en el sitio del fabricante",
          "No se pudo leer la fecha de tu BIOS. Compárala con la más reciente en la página de soporte de tu "
          "placa."};
}

}  // namespace

Json bios_version_check(const Json& board, const Json& bios, std::string_view cpu_name,
                        const std::optional<LatestBios>& latest, const CalendarDate& today,
                        const BiosSites& sites) {
  const Json maker = member_or_empty_text(board, "Manufacturer");
  const Json product = member_or_empty_text(board, "Product");
  const auto vendor = board_vendor(maker, product);

  const Json* version_value = base::json_member(bios, "SMBIOSBIOSVersion");
  const std::string version =
      version_value && base::json_truthy(*version_value) ? base::py_str(*version_value) : "?";
  std::optional<CalendarDate> installed;
  if (bios.is_object()) {
    const Json* date = base::json_member(bios, "Date");
    installed = parse_bios_date(date ? *date : Json());
  }
  const std::string product_text(base::trim_white_space(present_text(product)));

  Json check = Json::object();
  Verdict verdict;
  if (installed && is_intel_13_14_gen(cpu_name) && *installed < kIntelFixDate) {
    verdict = intel_fix_missing(cpu_name, *installed);
  } else if (latest) {
    verdict = against_latest(version, installed, *latest);
  } else if (installed) {
    verdict =
        by_age(static_cast<double>(date_day_number(today) - date_day_number(*installed)) / kDaysPerMonth,
               *installed);
  } else {
    verdict = unknown_age();
  }
  check["status"] = verdict.status;
  check["value"] = installed ? fmt::format("{} ({})", version, format_date(*installed, kIsoDate)) : version;
  check["url"] = support_link(vendor, product_text, base::py_str(maker), sites);
  if (latest) {
    check["latest"] =
        Json{{"version", latest->version},
             {"date", latest->date ? Json(format_date(*latest->date, kIsoDate)) : Json(nullptr)}};
  } else {
    check["latest"] = nullptr;
  }
  check["rec"] = verdict.rec;
  check["detail"] = verdict.detail;
  return check;
}

bool is_intel_13_14_gen(std::string_view cpu_name) {
  const auto match = intel_13_14_pattern().search(cpu_name);
  if (!match) return false;
  const std::string& series = *(*match)[1];
  if (series == "7" || series == "9") return true;
  const std::string& model = *(*match)[3];  // three digits, by the pattern
  int number = 0;
  std::from_chars(model.data(), model.data() + model.size(), number);
  return series == "5" && number > 599;
}

std::string normalize_bios_version(std::string_view version) {
  const std::string upper = base::to_upper_utf8(base::trim_white_space(version));
  return not_letter_or_digit().replace_all(msi_board_prefix().replace_all(upper, ""), "");
}

std::string msi_model_slug(std::string_view product) {
  const std::string without_number = msi_board_number().replace_all(product, "");
  return white_run().replace_all(base::trim_white_space(without_number), "-");
}

}  // namespace vq::hardware
