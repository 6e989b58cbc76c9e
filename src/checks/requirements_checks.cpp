/*
 * Builds the rows for what the game demands of the PC: board and BIOS, processor microcode, Secure
 * Boot and TPM. Most functions turn probe or registry data into one JSON row, and missing fields
 * are read as null or empty text instead of raising errors. The BIOS version and microcode rows
 * are tied together through the run: the first stores its result in `run.info` and adds its row,
 * and the second reads the link from there and may soften that row. The version row therefore has
 * to be added first. The BIOS lookup cache is kept apart from the run and handed in by the caller.
 */
#include "checks/requirements_checks.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "checks/check_categories.h"
#include "common/check_rows.h"
#include "hardware/board_identity.h"

namespace vq::checks {

namespace {

using common::CheckStatus;

// Begins with a full stop because it is appended to a detail that ends without one.
constexpr std::string_view kNoVendorNote =
    ". No hay guías específicas para esta marca: los botones «Ver instrucciones» mostrarán el enlace al "
    "manual.";
constexpr std::string_view kBiosLinkLabel = "Ver BIOS de tu placa";
// The braces receive the revision text, such as 0x12F, when `add_microcode_row` rewrites the BIOS
// row.
constexpr std::string_view kYellowMicrocodeDetail =
    "Tu BIOS es anterior a la corrección de Intel, pero Windows ya carga el microcódigo corregido ({}) al "
    "arrancar. Conviene actualizar la BIOS para que el procesador también esté protegido antes de que "
    "arranque Windows.";

constexpr std::string_view kProbeFailedDetail =
    "Windows no respondió a la consulta del equipo; vuelve a analizar para comprobarlo.";

// A band reaches from `from` up to just below the band before it: 0x12C belongs to the 0x12B band
// and 0x12A to the 0x129 one.
struct MicrocodeBand {
  std::uint32_t from;  // the lowest revision of the band
  CheckStatus status;
  std::string_view detail;
};

// Highest band first; the last band takes every revision below the others.
constexpr std::array kMicrocodeBands{
    MicrocodeBand{0x12F, CheckStatus::green,
                  "Tiene todas las correcciones de Intel para la inestabilidad de estos procesadores."},
    MicrocodeBand{
        0x12B, CheckStatus::green,
        "Tiene la corrección principal de Intel (Vmin shift). Existe la 0x12F (2025), que además corrige "
        "reinicios raros con poca carga: llega con la BIOS más nueva de tu placa."},
    MicrocodeBand{
        0x129, CheckStatus::yellow,
        "Tiene una corrección parcial. Falta la 0x12B, la que corrige la degradación del procesador: "
        "actualiza la BIOS de tu placa a una versión con microcódigo 0x12B o posterior."},
    MicrocodeBand{
        0, CheckStatus::red,
        "Microcódigo anterior a las correcciones de Intel para la inestabilidad y degradación de los "
        "Core 13.ª/14.ª gen. Actualiza la BIOS de tu placa cuanto antes: además de cierres y tirones en "
        "VQ, protege el procesador."},
};

using base::member_or_null;

std::string text_or_empty(const base::Json& object, std::string_view key) {
  return std::string(base::json_text(base::json_member(object, key)).value_or(""));
}

// The caller must make sure that four bytes exist from `at` on. Each byte is widened to unsigned
// before the shift, as a shift by 24 could otherwise reach the sign bit of an int. The bytes 2F 01
// 00 00 give 0x12F.
std::uint32_t little_endian_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

// Either field alone is enough; a board counts as unknown only when both are missing or empty.
bool board_known(const base::Json& board) {
  return base::json_truthy(member_or_null(board, "Manufacturer")) ||
         base::json_truthy(member_or_null(board, "Product"));
}

// An unrecognised maker gives a gray row, not a red one: the board is no fault, there are just no
// specific guides for it. A full detail reads like "BIOS 1.80 (2024-05-01) · arranque UEFI · disco
// del sistema GPT", and each part without data is left out, except the version, which becomes "?".
base::Json board_row(const base::Json& info) {
  const base::Json& board = member_or_null(info, "board");
  const base::Json& bios = member_or_null(info, "bios");
  const base::Json& maker = member_or_null(board, "Manufacturer");
  const base::Json& product = member_or_null(board, "Product");
  const bool vendor_known = hardware::board_vendor(maker, product).has_value();

  const base::Json& version = member_or_null(bios, "SMBIOSBIOSVersion");
  std::string detail = "BIOS " + (base::json_truthy(version) ? base::py_str(version) : std::string("?"));
  if (const base::Json& date = member_or_null(bios, "Date"); base::json_truthy(date)) {
    detail += " (" + base::py_str(date) + ")";
  }
  std::vector<std::string> extras;
  if (const base::Json& firmware = member_or_null(info, "firmware"); base::json_truthy(firmware)) {
    extras.push_back("arranque " + base::py_str(firmware));
  }
  if (const base::Json& style = member_or_null(info, "disk_style"); base::json_truthy(style)) {
    extras.push_back("disco del sistema " + base::py_str(style));
  }
  if (!extras.empty()) detail += " · " + fmt::format("{}", fmt::join(extras, " · "));
  if (!vendor_known) detail += kNoVendorNote;
  return common::make_check_row("board", kCatRequirements, "Placa base",
                                vendor_known ? CheckStatus::green : CheckStatus::gray,
                                hardware::board_maker_name(maker, product), "—", detail);
}

// The lookup is on unless the config turns it off; a config without the setting leaves it enabled.
bool bios_lookup_enabled(const base::Json& config) {
  return base::json_bool(base::json_member(config, "bios_check_online")).value_or(true);
}

// Empty means that no lookup should be made: it is turned off, the vendor is neither of the two
// handled, or the board has no product name. Otherwise the key looks like "msi|PRODUCT", so equal
// product names of different vendors stay apart. The vendor must arrive in lower case.
std::optional<std::string> bios_lookup_key(const base::Json& config, std::string_view vendor,
                                           const base::Json& board) {
  if (!bios_lookup_enabled(config) || (vendor != "msi" && vendor != "asus")) return std::nullopt;
  const base::Json& product = member_or_null(board, "Product");
  const std::string text = base::json_truthy(product) ? base::py_str(product) : std::string();
  if (text.empty()) return std::nullopt;
  return std::string(vendor) + "|" + text;
}

// Answers from the cache while the entry is younger than `kBiosCacheSecs` and calls `lookup`
// otherwise. `changed` tells the caller whether the cache now differs and needs saving. A cache
// that is not an object gives nothing and makes no lookup.
std::optional<hardware::LatestBios> cached_latest_bios(base::JsonTree& cache, const std::string& key,
                                                       double now, const BiosLookup& lookup, bool& changed) {
  changed = false;
  if (!cache.is_object()) return std::nullopt;
  if (const base::Json* entry = base::json_member(cache, key);
      entry != nullptr && base::json_truthy(*entry)) {
    // `t` and `now` must share the same clock in seconds. An entry without a time counts as
    // written at 0, which makes it old for any present-day clock.
    const double at = base::json_double(base::json_member(*entry, "t")).value_or(0);
    if (now - at < kBiosCacheSecs) {
      const base::Json& version = member_or_null(*entry, "version");
      // A fresh entry with a null version is a remembered miss: it returns empty without asking
      // again until the entry expires.
      if (!base::json_truthy(version)) return std::nullopt;
      return hardware::LatestBios{base::py_str(version),
                                  hardware::parse_bios_date(member_or_null(*entry, "date"))};
    }
  }
  std::optional<hardware::LatestBios> found = lookup();
  base::JsonTree fresh = base::JsonTree::object();
  fresh["t"] = base::json_number(now);
  // A failed lookup is stored as well, with null fields, so that repeated analyses do not repeat
  // it each time.
  fresh["version"] = found ? base::Json(found->version) : base::Json(nullptr);
  // Written as year-month-day text, which `parse_bios_date` reads back on a later cache hit.
  fresh["date"] = found && found->date ? base::Json(hardware::format_date(*found->date, "%Y-%m-%d"))
                                       : base::Json(nullptr);
  base::tree_object_insert(cache, key, std::move(fresh));
  changed = true;
  return found;
}

// Writes the cache with Windows line ends. Line breaks inside JSON strings are escaped, so the
// ones expanded here belong to the layout only. The extra eighth in the reservation is room for
// the added characters, not a limit.
std::string bios_cache_text(const base::JsonTree& cache) {
  std::string text;
  base::write_json_tree(cache, text);
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// A result without a status adds no row and leaves the info untouched.
void add_bios_version_row(CheckRun& run, const base::Json& bios_check) {
  if (!bios_check.is_object() || !bios_check.contains("status")) return;
  // `add_microcode_row` takes the link from this copy and may change its status.
  run.info["bios_check"] = bios_check;
  const auto status = base::json_text(base::json_member(bios_check, "status"));
  // The gray status is a placeholder, replaced below by the word from the check itself.
  base::Json row =
      common::make_check_row("bios_ver", kCatRequirements, "Versión de la BIOS", CheckStatus::gray,
                             member_or_null(bios_check, "value"), member_or_null(bios_check, "rec"),
                             text_or_empty(bios_check, "detail"),
                             common::make_open_action(kBiosLinkLabel, text_or_empty(bios_check, "url")));
  // The BIOS check's own status word is kept as it stands, also one outside the five.
  row["status"] = std::string(status.value_or(""));
  run.add(std::move(row));
}

// The revision may sit in the upper or the lower half of an eight-byte value; the upper half wins
// unless it is zero. The QWORD 0x0000012F00000000 and the bytes 00 00 00 00 2F 01 00 00 both give
// 0x12F. Other registry types give nothing.
std::optional<std::uint32_t> microcode_revision(const RegRead& update_revision) {
  if (!update_revision) return std::nullopt;
  std::uint32_t revision = 0;
  if (const auto* qword = std::get_if<core::RegQword>(&*update_revision)) {
    const auto high = static_cast<std::uint32_t>(qword->value >> 32);
    revision = high != 0 ? high : static_cast<std::uint32_t>(qword->value);
  } else if (const auto* binary = std::get_if<core::RegBinary>(&*update_revision)) {
    const auto& bytes = binary->bytes;
    // With four to seven bytes there is no complete upper half, so only the first four are read;
    // with fewer the revision stays 0.
    if (bytes.size() >= 8) {
      const std::uint32_t high = little_endian_u32(bytes, 4);
      revision = high != 0 ? high : little_endian_u32(bytes, 0);
    } else if (bytes.size() >= 4) {
      revision = little_endian_u32(bytes, 0);
    }
  }
  // Zero stands for "not found", so it never reaches the bands, where it would be judged red.
  if (revision == 0) return std::nullopt;
  return revision;
}

// Call it after `add_bios_version_row`: the link and the row to soften are looked up in what the
// run already holds.
void add_microcode_row(CheckRun& run, std::uint32_t revision) {
  const std::string text = fmt::format("0x{:X}", revision);
  run.info["ucode"] = text;
  const MicrocodeBand* band = &kMicrocodeBands.back();
  // The first match wins, so the bands must stay in descending order. Revision 0x12A fails 0x12F
  // and 0x12B, then stops at 0x129 and is yellow.
  for (const MicrocodeBand& candidate : kMicrocodeBands) {
    if (revision >= candidate.from) {
      band = &candidate;
      break;
    }
  }
  const std::string url = text_or_empty(member_or_null(run.info, "bios_check"), "url");
  // The running microcode is already a corrected one, so an old BIOS is less urgent than its own
  // row says.
  if (band->status == CheckStatus::green) {
    for (base::Json& row : run.rows) {
      if (row.value("id", "") != "bios_ver") continue;
      // Only a red row whose detail names 0x12B is softened; one that is red for another reason
      // keeps its status.
      if (row.value("status", "") == "red" && row.value("detail", "").find("0x12B") != std::string::npos) {
        row["status"] = "yellow";
        row["detail"] = fmt::format(fmt::runtime(kYellowMicrocodeDetail), text);
        // Tu equipo shows the BIOS check kept in the info: it must not stay red beside this yellow row.
        if (run.info["bios_check"].is_object()) run.info["bios_check"]["status"] = "yellow";
      }
      break;
    }
  }
  // The button appears only when there is something to update and a link to open; an empty link
  // gives a null action.
  base::Json action = band->status != CheckStatus::green && !url.empty()
                          ? common::make_open_action(kBiosLinkLabel, url)
                          : base::Json(nullptr);
  run.add(common::make_check_row("ucode", kCatRequirements,
                                 "Microcódigo del procesador (Intel 13.ª/14.ª gen)", band->status, text,
                                 "0x12B o posterior (ideal 0x12F)", band->detail, std::move(action)));
}

// Either source is enough for a green row: registry value 1, or a probe that says true. A missing
// registry value compares unequal to 1, so it needs no separate test.
base::Json secure_boot_row(const RegRead& registry_state, const base::Json& probe) {
  const std::optional<std::uint64_t> state = reg_number(registry_state);
  const base::Json& probed = member_or_null(probe, "secureboot");
  const bool on = state == 1u || (probed.is_boolean() && probed.get<bool>());
  if (on) {
    return common::make_check_row("secure_boot", kCatRequirements, "Secure Boot", CheckStatus::green,
                                  "Activado", "Activado", "Obligatorio para jugar VQ (anti-cheat Ricochet).");
  }
  // "Unsupported" is believed only when the registry gave no number; a registry value of 0 is
  // shown as turned off.
  const bool unsupported = !state && probed.is_string() && probed.get<std::string>() == "unsupported";
  return common::make_check_row(
      "secure_boot", kCatRequirements, "Secure Boot", CheckStatus::red,
      unsupported ? "No soportado / BIOS Legacy" : "Desactivado", "Activado",
      "VQ no inicia sin Secure Boot. Se activa en la BIOS (modo UEFI, Secure Boot = Enabled).",
      common::make_guide_action("secureboot"));
}

base::Json tpm_row(const base::Json& probe) {
  // With no probe at all nothing is known of the TPM: that is no finding against the PC.
  if (probe.empty()) {
    return common::make_check_row("tpm", kCatRequirements, "TPM 2.0", CheckStatus::gray, "No se pudo leer",
                                  "TPM 2.0 activo", kProbeFailedDetail);
  }
  const base::Json* found = base::json_object(base::json_member(probe, "tpm"));
  // An absent or malformed TPM entry becomes an empty object, which ends in the red "No detectado"
  // row. The copy must outlive the references taken from it below.
  const base::Json tpm = found != nullptr ? *found : base::Json::object();
  const base::Json& version = member_or_null(tpm, "SpecVersion");
  std::string spec = base::json_truthy(version) ? base::py_str(version) : std::string();
  // Windows lists several numbers here; "2.0, 0, 1.59" is cut to "2.0".
  if (const std::size_t comma = spec.find(','); comma != std::string::npos) spec.resize(comma);
  const base::Json& enabled = member_or_null(tpm, "IsEnabled_InitialValue");
  // Only an explicit false counts as disabled; a missing flag does not turn a 2.0 module red.
  const bool active = !tpm.empty() && spec.size() >= 3 && spec.starts_with("2.0") &&
                      !(enabled.is_boolean() && !enabled.get<bool>());
  if (active) {
    return common::make_check_row("tpm", kCatRequirements, "TPM 2.0", CheckStatus::green,
                                  fmt::format("TPM {} activo", spec), "TPM 2.0 activo",
                                  "Obligatorio para VQ.");
  }
  // Covers no TPM, an older version and a disabled 2.0 module. The last one shows "TPM 2.0"
  // without "activo", so the difference from the green row lies in that word.
  return common::make_check_row("tpm", kCatRequirements, "TPM 2.0", CheckStatus::red,
                                spec.empty() ? std::string("No detectado") : fmt::format("TPM {}", spec),
                                "TPM 2.0 activo", "Actívalo en BIOS: Intel PTT o AMD fTPM.",
                                common::make_guide_action("tpm"));
}

}  // namespace vq::checks
