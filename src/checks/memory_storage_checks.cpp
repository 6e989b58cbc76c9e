/*
 * Turns facts already read from the machine into result rows: each row builder picks a status from
 * thresholds or from what the probe holds, and a small helper files the row under the processor
 * and memory category. Builders that return an optional give nothing when their input is unknown
 * or the check does not apply, so the caller appends just the rows it gets. The memory speed row
 * depends on a rated speed worked out from the probe's modules beforehand. The topology step
 * differs from the rest: it edits a row already in the run, so the processor row has to be added
 * first.
 */
#include "checks/memory_storage_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "base/counted_text.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/pattern.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "checks/ram_kit_speed.h"
#include "common/check_rows.h"
#include "common/shown_value.h"
#include "hardware/cpu_topology.h"

namespace vq::checks {

namespace {

using common::CheckStatus;

constexpr double kLowMemoryGb = 16;
constexpr double kGoodMemoryGb = 32;
// Memory counts as running at its rating when it is at most this far below it: a kit rated 6000
// passes at 5800 and fails at 5799.
constexpr std::uint64_t kRatedSpeedSlack = 200;
// These floors apply when no rated speed is known. The comparison is strict, so DDR4 at 2666 is
// slow and at 2667 is not; for DDR5, 4800 is still slow.
constexpr std::uint64_t kLowestFastDdr4 = 2667;
constexpr std::uint64_t kLowestFastDdr5 = 4801;
// Sizes shown as GB are binary: 64,000,000,000 bytes divide to about 59.6, which is below the 60
// limit.
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr double kPlentyFreeGb = 60;
constexpr double kLowFreeGb = 25;

// Ryzen models without SMT; of them only the 3500U has it.
constexpr std::array kRyzenWithoutSmt{std::string_view("3500"), std::string_view("1200"),
                                      std::string_view("2200"), std::string_view("3200")};

// There is no case flag, so the text must be lower-cased first. "i7-9700k" gives tier 7 and model
// 9700; "i5-12400f" gives tier 5 and model 12400.
const base::Pattern& core_model_pattern() {
  static const base::Pattern pattern(R"(i([3579])-(\d{4,5}))");
  return pattern;
}

// Also needs lower-cased text. "ryzen 5 pro 4650u" gives model 4650: the optional word is skipped
// and a letter suffix is not captured.
const base::Pattern& ryzen_model_pattern() {
  static const base::Pattern pattern(R"(ryzen\s+([3579])\s+(?:pro\s+)?(\d{4}))");
  return pattern;
}

base::Json cpu_memory_row(std::string_view id, std::string_view name, CheckStatus status, base::Json value,
                          base::Json rec, std::string_view detail, base::Json action = nullptr) {
  return common::make_check_row(id, kCatCpuMemory, name, status, std::move(value), std::move(rec), detail,
                                std::move(action));
}

// A missing number and a real 0 look the same here, so callers must read 0 as "unknown" wherever
// the difference matters.
std::uint64_t whole_number(const base::Json* value) { return base::json_uint(value).value_or(0); }

using base::member_or_null;

}  // namespace

std::optional<base::Json> ram_total_row(const MemoryFacts& memory) {
  const double gb = memory_gb(memory);
  if (gb == 0) return std::nullopt;
  // Each limit belongs to the better band: 16 is yellow and 32 is green. The shown figure drops
  // its fraction, so a total of 15.9 is red and reads "15 GB".
  const CheckStatus status = gb < kLowMemoryGb    ? CheckStatus::red
                             : gb < kGoodMemoryGb ? CheckStatus::yellow
                                                  : CheckStatus::green;
  return cpu_memory_row(
      "ram_total", "RAM instalada", status, fmt::format("{} GB", static_cast<std::int64_t>(gb)),
      "32 GB (16 GB mínimo)",
      status == CheckStatus::yellow ? "Con 16 GB, cierra navegador y apps pesadas al jugar." : "");
}

// Judges by the count alone: 3 modules, or more than 4, come out yellow. Zero would be yellow too,
// which is why the caller adds this row just when modules are known.
base::Json ram_channels_row(std::size_t modules) {
  const CheckStatus status = modules == 1                   ? CheckStatus::red
                             : modules == 2 || modules == 4 ? CheckStatus::green
                                                            : CheckStatus::yellow;
  return cpu_memory_row("ram_channels", "Módulos de RAM / doble canal", status,
                        base::counted_text(modules, "1 módulo", "{} módulos"), "2 o 4 módulos (doble canal)",
                        status == CheckStatus::red
                            ? "Un solo módulo = canal sencillo: pierdes mucho rendimiento de CPU en VQ."
                            : "");
}

std::optional<std::uint32_t> rated_memory_speed(const base::Json& probe) {
  std::optional<std::uint32_t> rated;
  if (const base::Json* modules = base::json_array(base::json_member(probe, "mem"))) {
    for (const base::Json& module : *modules) {
      // Modules without a known kit speed are skipped, and the first known one starts the minimum.
      // Kits of 3600 and 3200 together give 3200, the speed the mixed set can be expected to
      // reach; if none is known the result stays empty.
      if (const auto speed = ram_kit_speed(module)) rated = std::min(rated.value_or(*speed), *speed);
    }
  }
  return rated;
}

// A known rating is a firm reference, so the yellow text can name both speeds. Without one, the
// speed is held against a floor for its DDR generation, and the text can just suspect that the
// profile is off.
base::Json ram_speed_row(const MemoryFacts& memory, const std::optional<std::uint32_t>& rated) {
  const std::string value = fmt::format("{} {} MT/s", memory.type, memory.speed);
  constexpr std::string_view kName = "Velocidad de RAM (XMP/EXPO)";
  const base::Json guide = common::make_guide_action("xmp");
  if (rated) {
    const std::string rec = fmt::format("{} MT/s (XMP/EXPO)", *rated);
    // The slack is added to the running speed because taking it from the rating would wrap around
    // in unsigned arithmetic for a rating below 200.
    if (memory.speed < 1 || memory.speed + kRatedSpeedSlack >= *rated) {
      return cpu_memory_row("ram_speed", kName, CheckStatus::green, value, rec,
                            "Corre a la velocidad de su perfil XMP/EXPO.");
    }
    const std::string remark =
        memory.type == "DDR5" && memory.modules == 4
            ? " (con 4 módulos DDR5 quizá no llegue a la velocidad completa; si falla, baja un "
              "escalón)"
            : "";
    return cpu_memory_row(
        "ram_speed", kName, CheckStatus::yellow, value, rec,
        fmt::format("Tus módulos son de {} MT/s pero corren a {} MT/s: el perfil XMP/EXPO está "
                    "apagado. Actívalo en la BIOS{}.",
                    *rated, memory.speed, remark),
        guide);
  }
  // A memory type other than these two has no floor here, so it is never called slow and gets the
  // green row.
  const bool slow = (memory.type == "DDR4" && memory.speed < kLowestFastDdr4) ||
                    (memory.type == "DDR5" && memory.speed < kLowestFastDdr5);
  if (!slow)
    return cpu_memory_row("ram_speed", kName, CheckStatus::green, value, "Perfil XMP/EXPO activado", "");
  return cpu_memory_row(
      "ram_speed", kName, CheckStatus::yellow, value, "Perfil XMP/EXPO activado",
      "Parece velocidad base JEDEC. Si tus módulos son más rápidos, activa XMP/EXPO en BIOS.", guide);
}

std::optional<base::Json> cpu_row(const base::Json& info, const base::Json& probe) {
  const std::string name(base::json_text(base::json_member(info, "cpu")).value_or(""));
  if (name.empty()) return std::nullopt;
  const base::Json& cpu = member_or_null(probe, "cpu");
  // The id must stay "cpu", because the topology step finds the row by it. The status is green
  // whatever the counts are: this row informs and does not judge.
  return cpu_memory_row(
      "cpu", "Procesador", CheckStatus::green, name, "—",
      fmt::format("{} núcleos / {} hilos", common::shown_value(member_or_null(cpu, "NumberOfCores"), "?"),
                  common::shown_value(member_or_null(cpu, "NumberOfLogicalProcessors"), "?")));
}

// Tests the families in turn and answers false for a name it does not recognise, so an unknown
// processor never leads to advice about a setting it may not have.
bool model_has_smt(std::string_view cpu_name) {
  const std::string lower = base::to_lower_utf8(cpu_name);
  // Both spellings are needed, since "core(tm) ultra" does not contain "core ultra".
  if (lower.find("core(tm) ultra") != std::string::npos || lower.find("core ultra") != std::string::npos)
    return false;
  if (const auto core = core_model_pattern().search(lower)) {
    const std::string& model = *(*core)[2];
    const char tier = (*(*core)[1])[0];
    // Five digits settle it without looking at the tier: 12400 counts as having two threads per
    // core.
    if (model.size() == 5) return true;
    const char generation = model[0];
    // In this generation the tier decides alone: an i9-9900 gives true, an i7-9700 gives false.
    if (generation == '9') return tier == '9';
    // Remaining four-digit models: i7-8700 and i3-7100 give true, while i3-8100 and i5-8400 give
    // false.
    return tier == '7' || (tier == '3' && generation != '8');
  }
  if (const auto ryzen = ryzen_model_pattern().search(lower)) {
    const std::string& model = *(*ryzen)[2];
    if (std::find(kRyzenWithoutSmt.begin(), kRyzenWithoutSmt.end(), model) == kRyzenWithoutSmt.end())
      return true;
    // The pattern kept just the four digits, so 3500 and 3500U are the same model at this point;
    // the suffix has to be looked up in the full name.
    return lower.find("3500u") != std::string::npos;
  }
  return false;
}

std::optional<base::Json> smt_row(std::string_view cpu_name, const base::Json& probe) {
  const base::Json& cpu = member_or_null(probe, "cpu");
  const std::uint64_t cores = whole_number(base::json_member(cpu, "NumberOfCores"));
  const std::uint64_t threads = whole_number(base::json_member(cpu, "NumberOfLogicalProcessors"));
  // Equal counts on a model that should show two threads per core mean the feature is off: 6 and 6
  // gives the row, 6 and 12 does not. The test for cores below 1 is essential, because unread
  // counts are both 0 and would otherwise pass as equal.
  if (cores < 1 || threads != cores || !model_has_smt(cpu_name)) return std::nullopt;
  const bool amd = base::to_lower_utf8(cpu_name).find("amd") != std::string::npos;
  return cpu_memory_row(
      "smt", "Hyper-Threading / SMT", CheckStatus::yellow, fmt::format("Apagado ({} hilos)", cores),
      "Activado",
      fmt::format(
          "Tu procesador tiene {}, pero Windows solo ve {} hilos. VQ usa muchos hilos: actívalo en la BIOS "
          "(normalmente en Avanzado → CPU). Si en la BIOS ya está activado, revisa que en msconfig → "
          "Arranque "
          "→ Opciones avanzadas no esté limitado el número de procesadores.",
          amd ? "SMT" : "Hyper-Threading", cores),
      common::make_open_action("Abrir msconfig", "msconfig"));
}

base::Json pagefile_row(const base::Json& probe) {
  constexpr std::string_view kName = "Archivo de paginación";
  constexpr std::string_view kRec = "Administrado por el sistema";
  const base::Json action = common::make_open_action("Abrir Rendimiento avanzado", "pagefile");
  // A probe that failed as a whole says nothing about the page file.
  if (probe.empty()) {
    return cpu_memory_row(
        "pagefile", kName, CheckStatus::gray, "No se pudo leer", kRec,
        "Windows no respondió a la consulta del equipo; vuelve a analizar para comprobarlo.");
  }
  const base::Json* files = base::json_array(base::json_member(probe, "pf"));
  // Tested before the automatic flag, so a machine with that flag set but no file listed still
  // gets the red row.
  if (files == nullptr || files->empty()) {
    return cpu_memory_row("pagefile", kName, CheckStatus::red, "Desactivado", kRec,
                          "Sin pagefile VQ suele cerrarse con errores de memoria.", action);
  }
  if (base::json_truthy(member_or_null(member_or_null(probe, "cs"), "AutomaticManagedPagefile"))) {
    return cpu_memory_row("pagefile", kName, CheckStatus::green, "Automático", kRec, "");
  }
  std::uint64_t total = 0;
  // Several files are shown as one total, and an entry without a readable size adds 0: 4096 and
  // 2048 give "Manual (6144 MB)".
  for (const base::Json& file : *files) total += whole_number(base::json_member(file, "AllocatedBaseSize"));
  return cpu_memory_row("pagefile", kName, CheckStatus::yellow, fmt::format("Manual ({} MB)", total), kRec,
                        "Un tamaño manual pequeño puede causar cierres; déjalo automático.", action);
}

std::string drive_letter(std::string_view folder) {
  // A network path such as \\server\share has no colon in second place and gives "", as does a
  // text shorter than two characters.
  if (folder.size() < 2 || folder[1] != ':') return "";
  // The cast to unsigned char matters: toupper has undefined behaviour for the negative values
  // that non-ASCII bytes can have as plain char.
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(folder[0]))));
}

base::Json game_disk_row(const std::vector<std::string>& game_dirs, const base::Json& probe) {
  if (game_dirs.empty()) {
    return cpu_memory_row("game_disk", "Disco del juego", CheckStatus::gray, "No se encontró la instalación",
                          "SSD NVMe", "Abre el juego una vez o indica game_dir en config.json.");
  }
  const std::string& folder = game_dirs.front();
  const std::string letter = drive_letter(folder);
  // Stays empty when no disk matches, so the bus and media below become empty texts and the row
  // ends up gray.
  base::Json disk = base::Json::object();
  if (const base::Json* disks = base::json_array(base::json_member(probe, "disks"))) {
    for (const base::Json& entry : *disks) {
      // An entry without a text letter is an empty optional here and matches nothing, not even the
      // "" of a folder that has no drive letter.
      if (base::json_text(base::json_member(entry, "Letter")) == letter) {
        disk = entry;
        break;
      }
    }
  }
  const std::string bus = base::to_upper_utf8(base::json_text(base::json_member(disk, "Bus")).value_or(""));
  const std::string media =
      base::to_upper_utf8(base::json_text(base::json_member(disk, "Media")).value_or(""));
  const std::string name = fmt::format("Disco del juego ({}:)", letter);
  // The bus goes first because an NVMe drive can also report its media as SSD, and the next test
  // would then label it SATA.
  if (bus == "NVME") return cpu_memory_row("game_disk", name, CheckStatus::green, "NVMe", "SSD NVMe", folder);
  if (media == "SSD")
    return cpu_memory_row("game_disk", name, CheckStatus::green, "SSD SATA", "SSD NVMe", folder);
  if (media == "HDD") {
    return cpu_memory_row("game_disk", name, CheckStatus::red, "Disco duro mecánico", "SSD NVMe",
                          "Un HDD causa texturas tardías y tirones.");
  }
  const base::Json& reported = member_or_null(disk, "Media");
  return cpu_memory_row("game_disk", name, CheckStatus::gray,
                        base::json_truthy(reported) ? base::py_str(reported) : std::string("Desconocido"),
                        "SSD NVMe", folder);
}

base::Json game_disk_free_row(std::string_view letter, double free_bytes) {
  const double free_gb = free_bytes / kGiB;
  // Both limits are strict: exactly 60 is yellow and exactly 25 is red. The status uses the
  // unrounded figure, while the text shows whole gigabytes.
  const CheckStatus status = free_gb > kPlentyFreeGb ? CheckStatus::green
                             : free_gb > kLowFreeGb  ? CheckStatus::yellow
                                                     : CheckStatus::red;
  return cpu_memory_row(
      "game_disk_free", fmt::format("Espacio libre en {}:", letter), status,
      fmt::format("{:.0f} GB", free_gb), "> 60 GB",
      status == CheckStatus::green ? "" : "Las actualizaciones de COD necesitan mucho espacio temporal.");
}

void add_topology_note(CheckRun& run, const base::Json& topology) {
  // Stored before the test below, so the topology reaches the run's info even when it lists no
  // cores and the rows stay as they are.
  run.info["cpu_topology"] = topology;
  if (!base::json_truthy(member_or_null(topology, "cores"))) return;
  std::string detail = hardware::cpu_topology_text(topology);
  if (const base::Json& note = member_or_null(topology, "note"); base::json_truthy(note)) {
    detail += fmt::format(". {}", base::py_str(note));
  }
  for (base::Json& row : run.rows) {
    // Replaces the whole detail, including the core and thread counts the row was built with.
    // Without a processor row the loop changes nothing.
    if (row.value("id", "") == "cpu") row["detail"] = detail;
  }
}

}  // namespace vq::checks
