/*
 * Judges the graphics side of the PC, from Windows' graphics switches and the displays to the
 * card, its driver and its power limit, and returns each verdict as a row. The row functions work
 * on values handed to them, while record_game_display and record_gpu write results into the run
 * for later sections. Displays are labelled first, then one may be picked as the game's, and the
 * refresh and VRR rows depend on that pick. gpu_summary names the main card, and its result feeds
 * record_gpu and other_driver_rows.
 */
#include "checks/graphics_checks.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "common/check_rows.h"
#include "common/shown_value.h"

namespace vq::checks {

namespace {

using common::CheckStatus;

constexpr std::uint64_t kHagsOn = 2;
constexpr std::uint64_t kHagsOff = 1;
// Serves two rules: VRR is judged from this rate on, and a display already at its maximum but
// below it gets a yellow row.
constexpr std::uint64_t kHighRefresh = 120;
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
// BAR1 does not have to equal the card's memory; nine tenths of it is enough to count as on.
constexpr double kRebarShare = 0.9;
// Leaves room for a limit slightly under stock: with 300 W stock, 290 W still passes and 280 W
// does not.
constexpr double kStockPowerShare = 0.95;

// Written in lower case because monitor_hint lower-cases each key before it looks here. A name
// with a capital letter would never match.
constexpr std::array kMonitorKeys{std::string_view("screen"),           std::string_view("monitor"),
                                  std::string_view("monitorname"),      std::string_view("monitorindex"),
                                  std::string_view("displayindex"),     std::string_view("displaymonitor"),
                                  std::string_view("fullscreenmonitor")};

// Puts the category on the rows of this section. Without an action argument the row gets null,
// meaning it has no button.
base::Json graphics_row(std::string_view id, std::string_view name, CheckStatus status, base::Json value,
                        base::Json rec, std::string_view detail, base::Json action = nullptr) {
  return common::make_check_row(id, kCatGraphics, name, status, std::move(value), std::move(rec), detail,
                                std::move(action));
}

// A plain, case-sensitive search, so callers that need to ignore case lower the text first, as
// gpu_class does.
bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A refresh rate counts only as a whole number that is not negative.
std::uint64_t refresh(const base::Json& display, std::string_view key) {
  return base::json_uint(base::json_member(display, key)).value_or(0);
}

base::Json value_or_null(const base::Json& object, std::string_view key) {
  const base::Json* value = base::json_member(object, key);
  return value != nullptr ? *value : base::Json(nullptr);
}

// Gives text such as "144 Hz @ 2560×1440". A rate that cannot be read appears as 0.
std::string mode_text(const base::Json& display) {
  return fmt::format("{} Hz @ {}×{}", refresh(display, "hz"),
                     base::json_compact(value_or_null(display, "width")),
                     base::json_compact(value_or_null(display, "height")));
}

// The order of the tests decides when a name holds several words: NVIDIA is tried first, then AMD,
// then Intel. A name with none of them, or an empty one, is "other".
std::string gpu_class(std::string_view name) {
  const std::string lower = base::to_lower_utf8(name);
  if (holds(lower, "nvidia") || holds(lower, "geforce")) return "nvidia";
  if (holds(lower, "radeon") || holds(lower, "amd")) return "amd";
  if (holds(lower, "intel")) return "intel";
  return "other";
}

}  // namespace

// Just the value 2 is green. The yellow row tells an explicit 1, "Desactivada", from a missing or
// different value, "No definida", but offers the same fix for both.
base::Json hags_row(const RegRead& hw_sch_mode) {
  const auto mode = reg_number(hw_sch_mode);
  constexpr std::string_view kName = "Programación de GPU acelerada por hardware (HAGS)";
  if (mode == kHagsOn) {
    return graphics_row("hags", kName, CheckStatus::green, "Activada", "Activada",
                        "Necesaria para DLSS Frame Generation en RTX 40/50.");
  }
  return graphics_row(
      "hags", kName, CheckStatus::yellow, mode == kHagsOff ? "Desactivada" : "No definida", "Activada",
      "Recomendada con RTX 40/50 (requisito de Frame Generation). Requiere reiniciar.",
      common::make_fix_action("Activar", "¿Activar HAGS? Tendrás que reiniciar el PC.", true));
}

// Looks for the setting inside the whole DirectX text, which can hold several. Empty text means
// the setting is not on and gives the yellow row.
base::Json windowed_optimisations_row(std::string_view directx) {
  constexpr std::string_view kName = "Optimizaciones para juegos en ventana";
  if (holds(directx, "SwapEffectUpgradeEnable=1")) {
    return graphics_row("windowed_opt", kName, CheckStatus::green, "Activadas", "Activadas", "");
  }
  return graphics_row(
      "windowed_opt", kName, CheckStatus::yellow, "Desactivadas", "Activadas",
      "Da menor latencia si juegas en ventana sin bordes (modelo flip).",
      common::make_fix_action("Activar", "¿Activar Optimizaciones para juegos en ventana?", false));
}

// The test runs the other way round from the two other DirectX rows: here the missing setting is
// the good case, so empty text gives green.
base::Json auto_hdr_row(std::string_view directx) {
  constexpr std::string_view kName = "Auto HDR de Windows";
  if (!holds(directx, "AutoHDREnable=1")) {
    return graphics_row("auto_hdr", kName, CheckStatus::green, "Desactivado", "Desactivado", "");
  }
  return graphics_row(
      "auto_hdr", kName, CheckStatus::yellow, "Activado", "Desactivado",
      "Auto HDR procesa el color en el compositor de Windows incluso cuando juegas con HDR apagado, "
      "sumando carga y latencia.",
      common::make_fix_action("Desactivar", "¿Desactivar Auto HDR de Windows?", false));
}

// Works on a copy and returns it with a `label` added to each display, keeping the order, so
// indexes into the original list still fit. Input that is not an array gives an empty list.
base::Json labelled_displays(const base::Json& displays, const base::Json& devices) {
  base::Json list = displays.is_array() ? displays : base::Json::array();
  const base::Json* items = base::json_array(base::json_member(devices, "items"));
  for (base::Json& display : list) {
    const std::string name(base::json_text(base::json_member(display, "name")).value_or(""));
    std::optional<std::string> label;
    if (items != nullptr) {
      // The first item whose device matches the display's name wins, and items lacking either text
      // are passed over.
      for (const base::Json& item : *items) {
        const auto device = base::json_text(base::json_member(item, "device"));
        const auto friendly = base::json_text(base::json_member(item, "name"));
        if (device && friendly && *device == name) {
          label = std::string(*friendly);
          break;
        }
      }
    }
    if (!label) {
      const auto adapter = base::json_text(base::json_member(display, "adapter"));
      // Second choice is the adapter's name, and the last is the display's own name, so `label` is
      // set in any case, if need be to empty text.
      label = adapter && !adapter->empty() ? std::string(*adapter) : name;
    }
    display["label"] = *label;
  }
  return list;
}

// Returns the first usable value in file order, not in the order of kMonitorKeys. A monitor key
// with an empty value does not stop the search.
std::optional<std::string> monitor_hint(const std::vector<base::Json>& entries) {
  for (const base::Json& entry : entries) {
    const std::string key = base::ascii_lower(base::json_text(base::json_member(entry, "key")).value_or(""));
    if (std::find(kMonitorKeys.begin(), kMonitorKeys.end(), key) == kMonitorKeys.end()) continue;
    const auto value = base::json_text(base::json_member(entry, "value"));
    if (value && !value->empty()) return std::string(base::trim_white_space(*value));
  }
  return std::nullopt;
}

// Sets or clears the index and `game_monitor` together, so the two cannot tell different stories
// after a second call without a pick.
void record_game_display(CheckRun& run, const std::optional<DisplayChoice>& pick) {
  if (!pick) {
    run.game_display.reset();
    run.info["game_monitor"] = nullptr;
    return;
  }
  run.game_display = pick->index;
  // The index is used without a range check, so the pick must have been made from this same
  // run.displays list.
  const base::Json& display = run.displays[pick->index];
  run.info["game_monitor"] = base::Json{{"name", value_or_null(display, "name")},
                                        {"label", value_or_null(display, "label")},
                                        {"how", pick->reason}};
}

// Gives no row when the rate is unknown or below 120 Hz.
std::optional<base::Json> windows_vrr_row(std::string_view directx, const base::Json& displays,
                                          const std::optional<std::size_t>& game_display) {
  std::optional<std::uint64_t> highest;
  // The picked display alone decides when its maximum can be read: a picked 60 Hz display beside a
  // 240 Hz one gives no row. Otherwise the highest rate among the displays is used.
  const base::Json* picked = game_display ? base::json_element(displays, *game_display) : nullptr;
  if (const auto hz = base::json_uint(base::json_member(picked, "max_hz"))) {
    highest = *hz;
  } else if (displays.is_array()) {
    for (const base::Json& display : displays) {
      if (const auto each = base::json_uint(base::json_member(display, "max_hz")))
        highest = std::max(highest.value_or(0), *each);
    }
  }
  if (!highest || *highest < kHighRefresh) return std::nullopt;
  constexpr std::string_view kName = "Frecuencia de actualización variable (VRR de Windows)";
  if (holds(directx, "VRROptimizeEnable=1")) {
    return graphics_row("win_vrr", kName, CheckStatus::green, "Activada", "Activada", "");
  }
  return graphics_row(
      "win_vrr", kName, CheckStatus::yellow, "Desactivada", "Activada",
      "Permite que Windows 11 aproveche G-SYNC / FreeSync correctamente en modo ventana sin bordes con "
      "menor latencia y sin tearing.",
      common::make_fix_action("Activar", "¿Activar la frecuencia de actualización variable (VRR) en Windows?",
                              false));
}

// Judges the picked display and describes the others in gray. Ids carry the position in the list,
// so they stay distinct with several displays.
std::vector<base::Json> display_rows(const base::Json& displays, const std::optional<DisplayChoice>& pick) {
  std::vector<base::Json> rows;
  if (!displays.is_array()) return rows;
  const bool several = displays.size() >= 2;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const base::Json& display = displays[i];
    const std::uint64_t hz = refresh(display, "hz");
    const std::uint64_t max_hz = refresh(display, "max_hz");
    const std::string label(base::json_text(base::json_member(display, "label")).value_or(""));
    // Without a pick, each display is judged as if the game could run on it.
    if (!pick || pick->index == i) {
      const std::string name = fmt::format(
          "Frecuencia de refresco{}", several ? fmt::format(" (monitor de VQ: {})", label) : std::string());
      const std::string id = fmt::format("refresh_{}", i);
      // The three cases in numbers: 144 of 240 Hz is red, 60 of 60 is yellow and 144 of 144 is
      // green. An unreadable maximum counts as 0, so it cannot lead to red.
      if (hz < max_hz) {
        rows.push_back(graphics_row(id, name, CheckStatus::red, mode_text(display),
                                    fmt::format("{} Hz", max_hz),
                                    "Tu monitor soporta más Hz de los que estás usando.",
                                    common::make_open_action("Abrir Pantalla avanzada", "display")));
      } else if (hz < kHighRefresh) {
        rows.push_back(
            graphics_row(id, name, CheckStatus::yellow, mode_text(display), "Máximo del monitor",
                         "Estás al máximo que reporta el monitor/cable. Revisa usar DisplayPort."));
      } else {
        rows.push_back(
            graphics_row(id, name, CheckStatus::green, mode_text(display), "Máximo del monitor", ""));
      }
      continue;
    }
    // A display that reaches this point is not the picked one, which means a pick exists and its
    // reason can be read below.
    const std::string tail =
        hz >= max_hz ? std::string(" y está a su máximo.") : fmt::format("; ahora está a {} Hz.", hz);
    rows.push_back(graphics_row(
        fmt::format("monitor_info_{}", i), fmt::format("Otro monitor: {}", label), CheckStatus::gray,
        mode_text(display), "Solo informativo",
        fmt::format(
            "VQ no usa este monitor ({}), así que no cuenta en la calificación. Admite hasta {} Hz a {}×{}{}",
            pick->reason, max_hz, base::json_compact(value_or_null(display, "width")),
            base::json_compact(value_or_null(display, "height")), tail)));
  }
  return rows;
}

// Chooses the main card from the probe, then takes name and memory from NVML when it answered,
// else from the probe. `main` is the probe's entry in both cases.
GpuSummary gpu_summary(const base::Json& probe, const base::Json& nvml_gpu, bool nvml_ok) {
  GpuSummary gpu;
  // The slots are in order of preference, and the search further down takes the first one that is
  // filled.
  const base::Json* first_of[4] = {nullptr, nullptr, nullptr, nullptr};  // nvidia, amd rx, amd, intel
  if (const base::Json* gpus = base::json_array(base::json_member(probe, "gpus"))) {
    for (const base::Json& entry : *gpus) {
      const auto name = base::json_text(base::json_member(entry, "Name"));
      if (!name || name->empty()) continue;
      const std::string kind = gpu_class(*name);
      // Keeps the earliest entry of each kind, so a second card of the same kind does not replace
      // it. The stored pointers lead into `probe`.
      const auto keep = [&](int slot) {
        if (first_of[slot] == nullptr) first_of[slot] = &entry;
      };
      if (kind == "nvidia") keep(0);
      // Lets a card with "rx" in its name win over other AMD graphics: if "AMD Radeon Graphics" is
      // listed before "Radeon RX 7800 XT", the RX card is still the main one.
      if (kind == "amd" && holds(base::to_lower_utf8(*name), "rx")) keep(1);
      if (kind == "amd") keep(2);
      if (kind == "intel") keep(3);
    }
  }
  for (const base::Json* candidate : first_of) {
    if (candidate != nullptr) {
      gpu.main = *candidate;
      break;
    }
  }
  std::optional<double> vram;
  if (nvml_ok) {
    gpu.vendor = "nvidia";
    gpu.name = base::json_text(base::json_member(nvml_gpu, "name")).value_or("");
    vram = base::json_double(base::json_member(nvml_gpu, "vram_total"));
  } else {
    gpu.name = base::json_text(base::json_member(gpu.main, "Name")).value_or("");
    // With no recognised card the vendor keeps its initial value, since gpu_class would turn the
    // empty name into "other".
    if (!gpu.main.is_null()) gpu.vendor = gpu_class(gpu.name);
    if (const base::Json* list = base::json_array(base::json_member(probe, "vram"))) {
      for (const base::Json& entry : *list) {
        // Memory is matched by the driver's description, which must equal the card's name exactly.
        // The loop does not stop at a match, so a later one replaces an earlier one.
        if (base::json_member(entry, "DriverDesc") != nullptr &&
            entry["DriverDesc"] == value_or_null(gpu.main, "Name")) {
          vram = base::json_double(base::json_member(entry, "Mem"));
        }
      }
    }
  }
  // Rounds to one decimal of a GiB: 8585740288 bytes are 7.996 GiB and become 8.0. An unknown or
  // zero size leaves vram_gb unset.
  if (vram && *vram != 0) gpu.vram_gb = base::json_number(std::round(*vram / kGiB * 10) / 10);
  return gpu;
}

// game_config_context reads these keys from `info`, so this has to run before it.
void record_gpu(CheckRun& run, const GpuSummary& gpu) {
  run.info["gpu_vendor"] = gpu.vendor;
  run.info["gpu_name"] = gpu.name;
  run.info["vram_gb"] = gpu.vram_gb;
  // This is a copy, so labels must already be in run.displays; later changes there do not reach
  // `info`.
  run.info["displays"] = run.displays;
}

// The driver row is green whatever version NVML reports, since the version is shown but not
// compared with anything.
std::vector<base::Json> nvml_driver_rows(const base::Json& nvml_gpu) {
  std::vector<base::Json> rows;
  rows.push_back(graphics_row(
      "gpu_driver", "Driver NVIDIA", CheckStatus::green,
      common::shown_value(value_or_null(nvml_gpu, "driver"), "?"), "Reciente",
      fmt::format("{}. Actualiza desde la NVIDIA App cuando salga uno para un nuevo parche/temporada.",
                  common::shown_value(value_or_null(nvml_gpu, "name"), "Tu tarjeta NVIDIA")),
      common::make_open_action("Abrir NVIDIA App", "nvidia")));
  const auto bar1 = base::json_double(base::json_member(nvml_gpu, "bar1_total"));
  const auto vram = base::json_double(base::json_member(nvml_gpu, "vram_total"));
  // Both sizes must be known and not zero, otherwise there is no verdict and the Resizable BAR row
  // is left out.
  if (bar1 && vram && *bar1 != 0 && *vram != 0) {
    constexpr std::string_view kName = "Resizable BAR";
    if (*bar1 >= kRebarShare * *vram) {
      rows.push_back(graphics_row("rebar", kName, CheckStatus::green, "Activado", "Activado", ""));
    } else {
      // The shift by 20 turns bytes into MiB: a BAR1 of 268435456 bytes is shown as "BAR1 = 256
      // MB".
      const auto mib = static_cast<std::uint64_t>(*bar1) >> 20;
      rows.push_back(
          graphics_row("rebar", kName, CheckStatus::yellow, fmt::format("BAR1 = {} MB", mib), "Activado",
                       "Se activa en BIOS: Above 4G Decoding + Re-Size BAR Support (requiere CSM apagado).",
                       common::make_info_action(
                           "BIOS → PCIe/Advanced → Above 4G Decoding: Enabled, Re-Size BAR: Enabled/Auto.")));
    }
  }
  return rows;
}

// Returns nothing when either limit is missing or zero, because there is then no stock value to
// compare with.
std::optional<base::Json> gpu_power_row(const base::Json& nvml_gpu) {
  const auto limit = base::json_double(base::json_member(nvml_gpu, "power_limit"));
  const auto stock = base::json_double(base::json_member(nvml_gpu, "power_default"));
  if (!limit || !stock || *limit == 0 || *stock == 0) return std::nullopt;
  constexpr std::string_view kName = "Límite de potencia GPU";
  // The division by 1000 turns milliwatts into watts, so 285000 is shown as "285 W".
  const std::string value = fmt::format("{:.0f} W", *limit / 1000);
  // A lowered limit is gray and has no button, so it informs the player without offering a change.
  // A raised one passes as green.
  if (*limit < kStockPowerShare * *stock) {
    return graphics_row(
        "gpu_power", kName, CheckStatus::gray, value, fmt::format("{:.0f} W (stock)", *stock / 1000),
        "Solo informativo: alguna herramienta (Afterburner, NVIDIA App) bajó el límite de potencia. VQ "
        "Control no lo cambia; si quieres regresarlo, hazlo en esa misma herramienta.");
  }
  return graphics_row("gpu_power", kName, CheckStatus::green, value, "Stock o mayor", "");
}

// The counterpart of nvml_driver_rows, working from the probe's data. An AMD card gets two rows,
// and other cards, or none, get one.
std::vector<base::Json> other_driver_rows(const GpuSummary& gpu) {
  std::vector<base::Json> rows;
  if (gpu.vendor == "amd") {
    const base::Json version = value_or_null(gpu.main, "DriverVersion");
    rows.push_back(
        graphics_row("gpu_driver", "Driver AMD", CheckStatus::green,
                     base::json_truthy(version) ? base::py_str(version) : "?", "Reciente",
                     fmt::format("{}. Actualiza con AMD Software: Adrenalin cuando salga uno para el juego.",
                                 base::json_text(base::json_member(gpu.main, "Name")).value_or("")),
                     common::make_open_action("Abrir AMD Software", "amd")));
    // Uses the same id as the NVIDIA row, but as a manual check, because no BAR size is examined
    // here.
    rows.push_back(
        graphics_row("rebar", "Smart Access Memory (Resizable BAR)", CheckStatus::manual,
                     "Revisa en AMD Software", "Activado",
                     "AMD Software → Rendimiento → Ajuste → Smart Access Memory. En BIOS: Above 4G Decoding "
                     "+ Re-Size BAR."));
    return rows;
  }
  // A null `main` means that gpu_summary recognised no card, and there is then no name or version
  // to show.
  if (!base::json_truthy(gpu.main)) {
    rows.push_back(
        graphics_row("gpu_driver", "GPU", CheckStatus::gray, "No detectada", "Driver actualizado", ""));
    return rows;
  }
  const base::Json* name = base::json_member(gpu.main, "Name");
  const base::Json* version = base::json_member(gpu.main, "DriverVersion");
  // Gray because this card's driver is not judged. A missing name or version appears as "?".
  rows.push_back(graphics_row(
      "gpu_driver", "GPU", CheckStatus::gray, name != nullptr ? base::py_str(*name) : std::string("?"),
      "Driver actualizado",
      fmt::format("Driver {}. Telemetría detallada solo con NVIDIA (NVML) o LibreHardwareMonitor.",
                  version != nullptr ? base::py_str(*version) : std::string("?"))));
  return rows;
}

}  // namespace vq::checks
