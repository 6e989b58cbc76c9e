/*
 * Reports which known monitoring, lighting and peripheral programs are running. Each process name
 * is lowered and looked up in a fixed table, and the matches become JSON rows with a display name
 * and a kind, one per display name.
 */
#include "engine/poller_apps.h"

#include <array>
#include <string>

#include "base/unicode.h"

namespace vq::engine {
namespace {

// Shared texts for the `kind` field, which goes into the rows as it stands here; changing one
// changes it for all entries that use it.
constexpr std::string_view kSensors = "sensores";
constexpr std::string_view kFansSensors = "ventiladores / sensores";
constexpr std::string_view kRgbPeripherals = "RGB / periféricos";
constexpr std::string_view kPeripherals = "periféricos";
constexpr std::string_view kRgbBoard = "RGB / placa";
constexpr std::string_view kFrameMeter = "medición de FPS";

// The size is written out and must follow the list: an extra entry does not compile, while a size
// too large leaves blank entries at the end that would match an empty name. Executable names must
// be in lower case, since the look-up compares them exactly. Several executables may share a
// display name, as cpuz.exe and cpuz_x64.exe do, and then count as one program.
constexpr std::array<PollerApp, 52> kKnownPollerApps{{
    {"hwinfo64.exe", "HWiNFO", kSensors},
    {"hwinfo32.exe", "HWiNFO", kSensors},
    {"msiafterburner.exe", "MSI Afterburner", kSensors},
    {"rtss.exe", "RivaTuner Statistics Server", "overlay / límite de FPS"},
    {"aida64.exe", "AIDA64", kSensors},
    {"hwmonitor.exe", "HWMonitor", kSensors},
    {"hwmonitorpro.exe", "HWMonitor Pro", kSensors},
    {"gpu-z.exe", "GPU-Z", kSensors},
    {"cpuz.exe", "CPU-Z", kSensors},
    {"cpuz_x64.exe", "CPU-Z", kSensors},
    {"openhardwaremonitor.exe", "Open Hardware Monitor", kSensors},
    {"librehardwaremonitor.exe", "LibreHardwareMonitor", kSensors},
    {"fancontrol.exe", "FanControl", kFansSensors},
    {"speedfan.exe", "SpeedFan", kFansSensors},
    {"core temp.exe", "Core Temp", kSensors},
    {"coretemp.exe", "Core Temp", kSensors},
    {"throttlestop.exe", "ThrottleStop", "CPU"},
    {"ryzenmaster.exe", "AMD Ryzen Master", "CPU"},
    {"amdryzenmaster.exe", "AMD Ryzen Master", "CPU"},
    {"xtucli.exe", "Intel XTU", "CPU"},
    {"perftune.exe", "Intel XTU", "CPU"},
    {"icue.exe", "Corsair iCUE", kRgbPeripherals},
    {"lghub.exe", "Logitech G HUB", kPeripherals},
    {"lghub_agent.exe", "Logitech G HUB", kPeripherals},
    {"razer synapse 3.exe", "Razer Synapse", kRgbPeripherals},
    {"razer synapse service process.exe", "Razer Synapse", kRgbPeripherals},
    {"razercentralservice.exe", "Razer Synapse", kRgbPeripherals},
    {"steelseriesgg.exe", "SteelSeries GG", kPeripherals},
    {"steelseriesengine.exe", "SteelSeries Engine", kPeripherals},
    {"armourycrate.service.exe", "ASUS Armoury Crate", kRgbBoard},
    {"armourycrate.usersessionhelper.exe", "ASUS Armoury Crate", kRgbBoard},
    {"lightingservice.exe", "ASUS Aura (luces)", kRgbBoard},
    {"asusoptimization.exe", "ASUS Optimization", "placa"},
    {"msi.centralserver.exe", "MSI Center", kRgbBoard},
    {"mysticlight.exe", "MSI Mystic Light", kRgbBoard},
    {"rgbfusion.exe", "Gigabyte RGB Fusion", kRgbBoard},
    {"gcc.exe", "Gigabyte Control Center", kRgbBoard},
    {"nzxt cam.exe", "NZXT CAM", "sensores / RGB"},
    {"signalrgb.exe", "SignalRGB", "RGB"},
    {"openrgb.exe", "OpenRGB", "RGB"},
    {"wallpaper64.exe", "Wallpaper Engine", "fondo animado (usa la GPU)"},
    {"wallpaper32.exe", "Wallpaper Engine", "fondo animado (usa la GPU)"},
    {"rainmeter.exe", "Rainmeter", "widgets / sensores"},
    {"aquasuite.exe", "aquasuite", kSensors},
    {"hyperx ngenuity.exe", "HyperX NGENUITY", kPeripherals},
    {"wootility.exe", "Wootility", kPeripherals},
    {"elgato control center.exe", "Elgato Control Center", kPeripherals},
    {"streamdeck.exe", "Elgato Stream Deck", kPeripherals},
    {"capframex.exe", "CapFrameX", kFrameMeter},
    {"presentmon.exe", "PresentMon (otro)", kFrameMeter},
    {"intelpresentmon.exe", "Intel PresentMon", kFrameMeter},
    {"frameview.exe", "NVIDIA FrameView", kFrameMeter},
}};

}  // namespace

// The whole name must match, extension included: "rtss.exe" is found, "rtss" and "RTSS.exe" are
// not. Lowering the case is the caller's task.
std::optional<PollerApp> known_poller_app(std::string_view exe_lower) {
  for (const PollerApp& app : kKnownPollerApps) {
    if (app.exe == exe_lower) return app;
  }
  return std::nullopt;
}

// Rows come in the order in which the processes are listed, and the array is empty, not null, when
// nothing matches.
base::Json running_poller_apps(const std::vector<core::ProcInfo>& processes,
                               const std::set<std::uint32_t>& excluded) {
  base::Json apps = base::Json::array();
  // Keyed by display name, not by executable or pid, so the helpers of one program do not add
  // rows.
  std::set<std::string_view> listed;
  for (const core::ProcInfo& process : processes) {
    // Skipped before the name is noted as listed, so an excluded presentmon.exe does not hide
    // another copy that runs under a different pid.
    if (excluded.contains(process.pid)) continue;
    const std::optional<PollerApp> app = known_poller_app(base::to_lower_utf8(process.name));
    // The test for no match comes first, since `app` can't be read when empty. `insert` then
    // reports false for a name already listed: with lghub.exe and lghub_agent.exe both running,
    // the second is dropped and one "Logitech G HUB" row remains.
    if (!app || !listed.insert(app->name).second) continue;
    apps.push_back(base::Json{{"name", app->name}, {"kind", app->kind}});
  }
  return apps;
}

}  // namespace vq::engine
