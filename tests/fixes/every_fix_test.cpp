// Every fix on the test PC, one table row each: the fix changes what it names, the check row that
// offers it turns green (or, for a row that is a choice, shows the new choice), and undoing everything
// puts back each registry value with its type, the power plans, the driver's profile and every file.
// The table is checked against the ids the fixes answer to, so a new fix without a row fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "analysis/bf6_settings_rows.h"
#include "checks/amd_driver_checks.h"
#include "checks/check_run.h"
#include "checks/graphics_checks.h"
#include "checks/nvidia_driver_checks.h"
#include "checks/system_checks.h"
#include "common/backend.h"
#include "core/child_process.h"
#include "core/registry.h"
#include "core/registry_value.h"
#include "fix_test_pc.h"
#include "fixes/program_services.h"
#include "fixes/revert.h"
#include "fixes/run_fix.h"
#include "gamesettings/bf6_options.h"
#include "gamesettings/dlss_state.h"
#include "tweaks/app_settings_files.h"

namespace vq::fixes::testing {
namespace {

using base::Json;
namespace fs = std::filesystem;

// Where a fix's value lives.
struct Place {
  // The kind selects what EveryFix::read compares: one registry value with its type, a whole key
  // with its sub-keys, the power plans, the driver profile, or one file of the fixture.
  enum class Kind { value, key, power, driver, file } kind;
  // The members are views and own nothing. The table builds them from literals and constants; a
  // Place made from a temporary string would dangle.
  std::string_view hive;
  std::string_view path;  // a registry key, or the name of one of the fixture's files
  std::string_view name;
};

constexpr Place reg(std::string_view hive, std::string_view path, std::string_view name) {
  return {Place::Kind::value, hive, path, name};
}
// Used where the whole key is to be compared rather than one named value, so a change to anything
// under it shows.
constexpr Place key(std::string_view hive, std::string_view path) {
  return {Place::Kind::key, hive, path, {}};
}
// Power and driver places carry no path, because read() takes the file from kPlans or
// driver_file_. All rows of one such kind therefore compare the same text.
constexpr Place power() { return {Place::Kind::power, {}, {}, {}}; }
constexpr Place driver() { return {Place::Kind::driver, {}, {}, {}}; }
constexpr Place file(std::string_view name) { return {Place::Kind::file, {}, name, {}}; }

// make_amd_adapter fills this key and TearDown empties it again, so the amd_ rows depend on both.
constexpr std::string_view kAmdKey =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}\\0009";
// Both MPO rows compare this key, and the main test writes two values here itself before it runs
// mpo_on.
constexpr std::string_view kDwm = "SOFTWARE\\Microsoft\\Windows\\Dwm";
// Three rows share the one value DirectXUserGlobalSettings under this key. Each is undone before
// the next begins, so every one starts from the same text.
constexpr std::string_view kDirectX = "Software\\Microsoft\\DirectX\\UserGpuPreferences";
// The watched list names this device's key further up, so changes elsewhere under the device are
// seen as well.
constexpr std::string_view kNicMsi =
    "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_8086&DEV_125C\\6&2F3A4B5C&0&00E0\\Device "
    "Parameters\\Interrupt "
    "Management\\MessageSignaledInterruptProperties";
constexpr std::string_view kEthernet =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}\\0001";
// No table row has its place here; the key is only watched, so that a fix which touches it must
// also put it back.
constexpr std::string_view kWifi =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}\\0004";
constexpr std::string_view kQos = "SOFTWARE\\Policies\\Microsoft\\Windows\\QoS";
constexpr std::string_view kExclusions = "SOFTWARE\\Microsoft\\Windows Defender\\Exclusions\\Paths";
// make_apps writes a policy here that switches Edge's acceleration off, next to the entry in
// Edge's own file.
constexpr std::string_view kEdgePolicy = "Software\\Policies\\Microsoft\\Edge";

// One row is one pass of the main test: `id` is applied, `place` is read before and after, and
// `check` is looked up in freshly judged rows. Several ids may share a check row, as mpo_off and
// mpo_on do, and the DLSS presets.
struct FixRow {
  std::string_view id;
  std::string_view check;  // the row that offers the fix; empty when no row does
  Place place;
  // Empty: the row goes from yellow or red to green. Else the row is a choice, always green, and
  // its value starts with this once the fix is in.
  std::string_view shows = {};
};

// clang-format off
const FixRow kRows[] = {
    {"hags", "hags", reg("HKLM", "SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers", "HwSchMode")},
    {"game_mode", "game_mode", key("HKCU", "Software\\Microsoft\\GameBar")},
    {"game_dvr", "game_dvr", key("HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\GameDVR")},
    {"mmcss", "mmcss", key("HKLM", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile")},
    {"wu_p2p", "wu_p2p", key("HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization")},
    {"mouse_raw", "mouse_raw", key("HKCU", "Control Panel\\Mouse")},
    {"win_transp", "win_transp", reg("HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", "EnableTransparency")},
    {"mpo_off", "mpo", key("HKLM", kDwm), "Apagado"},
    {"mpo_on", "mpo", key("HKLM", kDwm), "Encendido (de fábrica)"},
    {"auto_hdr", "auto_hdr", reg("HKCU", kDirectX, "DirectXUserGlobalSettings")},
    {"win_vrr", "win_vrr", reg("HKCU", kDirectX, "DirectXUserGlobalSettings")},
    {"windowed_opt", "windowed_opt", reg("HKCU", kDirectX, "DirectXUserGlobalSettings")},
    {"amd_antilag", "amd_antilag", reg("HKLM", kAmdKey, "KMD_DeLagEnabled")},
    {"amd_boost", "amd_boost", reg("HKLM", kAmdKey, "KMD_RadeonBoostEnabled")},
    {"amd_chill", "amd_chill", reg("HKLM", kAmdKey, "KMD_ChillEnabled")},
    {"amd_frtc", "amd_frtc", reg("HKLM", kAmdKey, "KMD_FRTEnabled")},
    {"power_plan", "power_plan", power()},
    {"cpu_max_state", "cpu_max_state", power()},
    {"usb_suspend", "usb_suspend", power()},
    {"wifi_power", "wifi_power", power()},
    {"msi_mode", "msi_mode", reg("HKLM", kNicMsi, "MSISupported")},
    {"nic_tune", "nic_tune", key("HKLM", kEthernet)},
    {"qos_dscp", "qos_dscp", key("HKLM", kQos)},
    {"defender_excl", "defender_excl", key("HKLM", kExclusions)},
    {"hwacc_edge", "hwacc_edge", file("edge")},
    {"hwacc_chrome", "hwacc_chrome", file("chrome")},
    {"hwacc_brave", "hwacc_brave", file("brave")},
    {"hwacc_discord", "hwacc_discord", file("discord")},
    {"hwacc_spotify", "hwacc_spotify", file("spotify")},
    {"nv_power", "nv_power", driver()},
    {"nv_texq", "nv_texq", driver()},
    {"nv_shader", "nv_shader", driver()},
    {"nv_threaded", "nv_threaded", driver()},
    {"nv_refresh", "nv_refresh", driver()},
    {"nv_triple", "nv_triple", driver()},
    {"nv_vrpre", "nv_vrpre", driver()},
    {"nv_aa", "nv_aa", driver()},
    {"nv_aniso", "nv_aniso", driver()},
    {"nv_vsync", "nv_vsync", driver()},
    {"nv_lowlat", "nv_lowlat", driver()},
    {"nv_frl", "nv_frl", driver()},
    {"nv_vrr", "nv_vrr", driver()},
    {"nv_traa", "nv_traa", driver()},
    {"nv_mfaa", "nv_mfaa", driver()},
    {"nv_neglod", "nv_neglod", driver()},
    {"nv_dlss_fg", "nv_dlss_fg", driver()},
    {"nv_dlss_sr", "nv_dlss_sr", driver(), "Preset E · DLSS 3 (CNN) · máximo rendimiento"},
    {"nv_dlss_sr_e", "nv_dlss_sr", driver(), "Preset E · DLSS 3 (CNN) · máximo rendimiento"},
    {"nv_dlss_sr_f", "nv_dlss_sr", driver(), "Preset F · DLSS 3 (CNN) · rinde como E, se ve un poco mejor"},
    {"nv_dlss_sr_j", "nv_dlss_sr", driver(), "Preset J · DLSS 4 (transformer) · como K, algo menos fantasma y más parpadeo"},
    {"nv_dlss_sr_l", "nv_dlss_sr", driver(), "Preset L · DLSS 4.5 (transformer 2.ª gen.) · el más nítido y el más pesado, pensado para Ultra rendimiento"},
    {"nv_dlss_sr_k", "nv_dlss_sr", driver(), "Preset K · DLSS 4 (transformer) · equilibrio"},
    {"nv_dlss_sr_m", "nv_dlss_sr", driver(), "Preset M · DLSS 4.5 (transformer 2.ª gen.) · calidad como L, más rápido, pensado para Rendimiento"},
    {"nv_dlss_sr_rec", "nv_dlss_sr", driver(), "Recomendado · lo elige NVIDIA según el modo de DLSS"},
    {"nv_dlss_rr", "nv_dlss_rr", driver()},
    {"nv_dlss_fgmode", "nv_dlss_fgmode", driver()},
    {"nv_dlss_srmode", "nv_dlss_srmode", driver()},
    {"nv_photo", "nv_photo", driver()},
    {"nv_smooth", "nv_smooth", driver()},
    {"nv_bgfrl", "", driver()},
    {"nv_ao", "nv_ao", driver()},
    {"nv_fxaa", "nv_fxaa", driver()},
    {"nv_gamma", "nv_gamma", driver()},
    {"nv_trilin", "nv_trilin", driver()},
    {"nv_anisoopt", "nv_anisoopt", driver()},
    {"nv_oglgdi", "nv_oglgdi", driver()},
    {"nv_vkpresent", "nv_vkpresent", driver()},
    {"nv_cuda_sysmem", "nv_cuda_sysmem", driver()},
    {"bf6_usercfg", "bf6_usercfg", file("usercfg")},
    {"bf6:GstRender.FutureFrameRendering", "bf6:GstRender.FutureFrameRendering", file("profile")},
    {"bf6:GstRender.NvidiaLowLatency", "bf6:GstRender.NvidiaLowLatency", file("profile")},
    {"bf6:GstRender.AMDLowLatency", "bf6:GstRender.AMDLowLatency", file("profile")},
    {"bf6:GstRender.IntelLowLatency", "bf6:GstRender.IntelLowLatency", file("profile")},
    {"bf6:GstRender.VSyncMode", "bf6:GstRender.VSyncMode", file("profile")},
    {"bf6:GstRender.FrameGeneration", "bf6:GstRender.FrameGeneration", file("profile")},
    {"bf6:GstRender.NVIDIAFrameGenerationEnabled", "bf6:GstRender.NVIDIAFrameGenerationEnabled", file("profile")},
    {"bf6:GstRender.AMDFrameGenerationEnabled", "bf6:GstRender.AMDFrameGenerationEnabled", file("profile")},
    {"bf6:GstRender.IntelFrameGenerationEnabled", "bf6:GstRender.IntelFrameGenerationEnabled", file("profile")},
    {"bf6:GstRender.DRSEnabled", "bf6:GstRender.DRSEnabled", file("profile")},
    {"bf6:GstRender.MotionBlurWorld", "bf6:GstRender.MotionBlurWorld", file("profile")},
    {"bf6:GstRender.MotionBlurWeapon", "bf6:GstRender.MotionBlurWeapon", file("profile")},
    {"bf6:GstRender.WeaponDOF", "bf6:GstRender.WeaponDOF", file("profile")},
    {"bf6:GstRender.ChromaticAberration", "bf6:GstRender.ChromaticAberration", file("profile")},
    {"bf6:GstRender.FilmGrain", "bf6:GstRender.FilmGrain", file("profile")},
    {"bf6:GstRender.Vignette", "bf6:GstRender.Vignette", file("profile")},
    {"bf6:GstRender.LensDistortion", "bf6:GstRender.LensDistortion", file("profile")},
    {"bf6:GstRender.ShadowQuality", "bf6:GstRender.ShadowQuality", file("profile")},
    {"bf6:GstRender.SunShadowQuality", "bf6:GstRender.SunShadowQuality", file("profile")},
    {"bf6:GstRender.LocalLightShadowQuality", "bf6:GstRender.LocalLightShadowQuality", file("profile")},
    {"bf6:GstRender.ShadowFiltering", "bf6:GstRender.ShadowFiltering", file("profile")},
    {"bf6:GstRender.TransparentShadows", "bf6:GstRender.TransparentShadows", file("profile")},
    {"bf6:GstRender.EffectsQuality", "bf6:GstRender.EffectsQuality", file("profile")},
    {"bf6:GstRender.VolumetricQuality", "bf6:GstRender.VolumetricQuality", file("profile")},
    {"bf6:GstRender.LightingQuality", "bf6:GstRender.LightingQuality", file("profile")},
    {"bf6:GstRender.PostProcessQuality", "bf6:GstRender.PostProcessQuality", file("profile")},
    {"bf6:GstRender.ReflectionQuality", "bf6:GstRender.ReflectionQuality", file("profile")},
    {"bf6:GstRender.ScreenSpaceReflections", "bf6:GstRender.ScreenSpaceReflections", file("profile")},
    {"bf6:GstRender.AmbientOcclusion", "bf6:GstRender.AmbientOcclusion", file("profile")},
    {"bf6:GstRender.RaytracingAmbientOcclusion", "bf6:GstRender.RaytracingAmbientOcclusion", file("profile")},
    {"bf6:GstRender.UndergrowthQuality", "bf6:GstRender.UndergrowthQuality", file("profile")},
    {"bf6:GstRender.TerrainQuality", "bf6:GstRender.TerrainQuality", file("profile")},
    {"bf6:GstRender.MeshQuality", "bf6:GstRender.MeshQuality", file("profile")},
    {"bf6:GstAudio.Volume_Tinnitus", "bf6:GstAudio.Volume_Tinnitus", file("profile")},
};
// clang-format on

// The overlay's recording switches are hot keys sent to another program: nothing here can read them.
const std::set<std::string, std::less<>> kHotKeyIds{"nv_record_off", "nv_replay_off"};

// The replies that ask for a restart, keys in the order they are written; no other fix asks for one.
const std::map<std::string_view, std::string_view> kRebootReplyKeys{
    {"hags", "ok msg reboot"},     {"mpo_off", "ok reboot msg"},  {"mpo_on", "ok reboot msg"},
    {"msi_mode", "ok reboot msg"}, {"nic_tune", "ok reboot msg"},
};

std::string keys_of(const Json& reply) {
  std::string keys;
  // The parentheses are needed: without them " " + key would belong to the last branch of the
  // condition, and the first key would be lost. For a reply with ok, msg and reboot the result is
  // "ok msg reboot".
  for (const auto& [key, value] : reply.items()) keys += (keys.empty() ? "" : " ") + key;
  return keys;
}

// Every key a fix of the table writes under, each read with its sub-keys.
const std::pair<std::string_view, std::string_view> kWatchedKeys[] = {
    {"HKLM", "SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers"},
    {"HKCU", "Software\\Microsoft\\GameBar"},
    {"HKCU", "System\\GameConfigStore"},
    {"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\GameDVR"},
    {"HKLM", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile"},
    {"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization"},
    {"HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeliveryOptimization\\Config"},
    {"HKCU", "Control Panel\\Mouse"},
    {"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"},
    {"HKLM", kDwm},
    {"HKCU", kDirectX},
    {"HKLM", kAmdKey},
    {"HKLM", "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_8086&DEV_125C"},
    {"HKLM", "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_10DE&DEV_2786"},
    {"HKLM", kEthernet},
    {"HKLM", kWifi},
    {"HKLM", kQos},
    {"HKLM", kExclusions},
    {"HKCU", kEdgePolicy},
};

// Collects the text of a key and then, by recursion, of every key below it, so a change at any
// depth makes two calls differ. The text is meant for comparing, not for parsing.
std::string tree_state(std::string_view hive, const std::string& path) {
  std::string text = registry_state({{std::string(hive), path}});
  for (const std::string& sub : core::reg_enum_keys(hive, path)) text += tree_state(hive, path + "\\" + sub);
  return text;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as "(none)", which keeps a missing file apart from an empty
  // one. Binary mode makes line endings count.
  if (!in) return "(none)";
  return {std::istreambuf_iterator<char>(in), {}};
}

// This lies outside the fixture's folder, at a fixed path. SetUp makes powercfg write it, so the
// first comparison does not start from "(none)".
const fs::path kPlans = "C:\\ProgramData\\VQStandIns\\powercfg\\plans.txt";

Json row_in(const Json& rows, std::string_view id) {
  for (const Json& row : rows) {
    if (row.is_object() && row.value("id", "") == id) return row;
  }
  // Becomes a JSON null, which callers tell apart with is_object(). Where two rows share an id,
  // the first is the one returned.
  return nullptr;
}

std::string shown(const Json& row) {
  const Json value = row.value("value", Json());
  // Strings come without their quotes so that starts_with can be used against FixRow::shows: the
  // value "Apagado" must begin with A, not with a quotation mark. Other values are given as JSON
  // text.
  return value.is_string() ? value.get<std::string>() : base::json_compact(value);
}

std::string brief(const Json& row) {
  // value() throws on anything but an object, and this text is wanted above all when the row was
  // not found.
  if (!row.is_object()) return "(no row)";
  return row.value("status", "?") + " · " + base::json_compact(row.value("value", Json()));
}

// Builds a whole PC state that is wrong in every respect the table covers: app files, game
// settings, driver profile and AMD key. SetUp makes it, read() and pc_state() turn it into text,
// and rows_for() judges it. The tests must assign baseline_ themselves before they ask for rows or
// apply a fix.
class EveryFix : public FixTest {
 protected:
  void SetUp() override {
    FixTest::SetUp();
    root_ = folder();
    // Must come before the make_ steps, which overwrite these variables; saved later, TearDown
    // would put the fixture's own paths back.
    keep_env({"LOCALAPPDATA", "APPDATA", "USERPROFILE", "ProgramFiles(x86)", "VQ_NVAPI_STANDIN_FILE",
              "VQ_NVAPI_STANDIN", "VQ_POWERSHELL_STANDIN", "VQ_POWERSHELL_REFUSE", "VQ_POWERCFG_STANDIN"});
    make_apps();
    make_battlefield();
    make_driver_profile();
    make_amd_adapter();
    _putenv_s("VQ_POWERSHELL_STANDIN", "intel-nvidia");
    // powercfg writes its plans down on their first change.
    (void)core::run_program("powercfg", {"/setactive", "SCHEME_CURRENT"}, 10);
    // The DLSS state is shared by the whole process, so a preset picked in an earlier test would
    // otherwise still count as the player's choice.
    gamesettings::dlss_state().lock()->manual.reset();

    auto view = std::make_shared<common::LiveView>(root_ / "ajustes.json");
    common::publish_backend(
        std::make_shared<common::Backend>(Json::object(), view, root_ / "optimizacion.json", Json::object()));

    // Starts from the program's own wiring. Only the services assigned below are replaced, and the
    // rest run as they do in the program.
    FixServices services = program_fix_services();
    // Answers with an empty map whatever processes it is given, so what runs on the machine has no
    // influence.
    const tweaks::SuiteFilter no_suite = [](std::span<const core::ProcInfo>) {
      return std::map<std::uint32_t, std::string>{};
    };
    services.app_settings_file = [](std::string_view id) -> std::optional<std::string> {
      const auto found = tweaks::hwacc_targets(id);
      return found ? std::optional(found->string()) : std::nullopt;
    };
    // Fixed, as is is_game_running below, so an app that happens to be open cannot change a fix's
    // answer.
    services.app_running = [](std::string_view) { return false; };
    // Adapts a result that carries its own error to the service's form: on failure the text goes
    // into `error` and nothing is returned, while on success `error` is left untouched.
    services.backup_app_file = [](const std::string& path, std::string_view id,
                                  std::string& error) -> std::optional<std::string> {
      const auto copy = tweaks::backup_app_file(path, id);
      if (!copy) {
        error = copy.error();
        return std::nullopt;
      }
      return copy->string();
    };
    // The outcome holds one of several types. A failure fills `error`, a JSON item fills `item`,
    // and any other outcome leaves both as they were. `no_suite` is captured by copy because this
    // function outlives SetUp.
    services.edge_enable = [no_suite](const std::function<void(const Json&)>& before_write) {
      const tweaks::EdgeFixOutcome outcome = tweaks::hwacc_edge_enable(no_suite, before_write);
      EdgeEnableOutcome result;
      if (const auto* failed = std::get_if<base::Failure>(&outcome)) result.error = failed->message;
      if (const auto* item = std::get_if<Json>(&outcome)) result.item = *item;
      return result;
    };
    // Reads baseline_ when called, not now, so it sees the analysis that a test assigns after
    // SetUp. It holds `this` and is valid only as long as the fixture.
    services.analysis_info = [this] { return baseline_["info"]; };
    services.driver_blocked_file = root_ / "nv_bloqueados.json";
    services.is_game_running = [] { return false; };
    context().services = std::move(services);
  }

  void TearDown() override {
    // Registry values do not lie in the test's folder, so what make_apps and make_amd_adapter
    // wrote is deleted by name.
    core::reg_delete_value("HKCU", kEdgePolicy, "HardwareAccelerationModeEnabled");
    // These are the same six names that make_amd_adapter writes; a value added there has to be
    // added here as well.
    for (const char* name : {"ProviderName", "DriverDesc", "KMD_DeLagEnabled", "KMD_RadeonBoostEnabled",
                             "KMD_ChillEnabled", "KMD_FRTEnabled"}) {
      core::reg_delete_value("HKLM", kAmdKey, name);
    }
    // On Windows an empty value removes the variable, so one that was not set before the test is
    // unset again.
    for (const auto& [name, value] : env_) _putenv_s(name.c_str(), value.c_str());
    FixTest::TearDown();
  }

  void keep_env(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      // Copied into a string at once, since the pointer from getenv may not survive a later change
      // of the environment.
      env_.emplace_back(name, value ? value : "");
    }
  }

  static void write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next step reads it. An earlier file of that name is replaced.
    std::ofstream(path, std::ios::binary) << text;
  }

  // Four apps with their hardware acceleration on, as they come, and Edge with it switched off.
  void make_apps() {
    const fs::path local = root_ / "local";
    const fs::path roaming = root_ / "roaming";
    _putenv_s("LOCALAPPDATA", local.string().c_str());
    _putenv_s("APPDATA", roaming.string().c_str());
    fs::create_directories(local / "Activision");
    fs::create_directories(local / "D3DSCache");
    // The names used as keys are those that the table passes to file(), and read() looks them up.
    files_["chrome"] = local / "Google\\Chrome\\User Data\\Local State";
    files_["brave"] = local / "BraveSoftware\\Brave-Browser\\User Data\\Local State";
    files_["edge"] = local / "Microsoft\\Edge\\User Data\\Local State";
    files_["discord"] = roaming / "discord\\settings.json";
    files_["spotify"] = roaming / "Spotify\\prefs";
    // Chrome and Discord have no acceleration entry at all, while Brave and Spotify have one that
    // says on. The fixes thus meet both an entry to add and an entry to change.
    write(files_["chrome"], R"({"browser":{"enabled_labs_experiments":[]}})");
    write(files_["brave"], R"({"hardware_acceleration_mode":{"enabled":true}})");
    write(files_["edge"], R"({"hardware_acceleration_mode":{"enabled":false}})");
    write(files_["discord"], R"({"IS_MAXIMIZED":false})");
    write(files_["spotify"], "autologin.username=\"jugador\"\nui.hardware_acceleration=true\n");
    // An ASSERT in a helper leaves only that helper: SetUp goes on after a failed write, although
    // the test is marked as failed.
    ASSERT_FALSE(
        core::reg_write_value("HKCU", kEdgePolicy, "HardwareAccelerationModeEnabled", core::RegDword{0}));
  }

  // Battlefield 6 with every option away from the recommended one, and a user.cfg that holds the game
  // to four threads.
  void make_battlefield() {
    _putenv_s("USERPROFILE", (root_ / "home").string().c_str());
    _putenv_s("ProgramFiles(x86)", (root_ / "programs").string().c_str());
    std::string profile;
    for (const gamesettings::Bf6Option& option : gamesettings::bf6_options()) {
      // Picks a value that differs from the recommended one: where 0 is recommended it writes 1,
      // and for any other value, say 2, it writes 0.
      profile += std::string(option.key) + " " + (option.value == 0.0 ? "1" : "0") + "\r\n";
    }
    files_["profile"] = root_ / "home\\Documents\\Battlefield 6\\settings\\PROFSAVE_profile";
    files_["usercfg"] = root_ / "programs\\EA Games\\Battlefield 6\\user.cfg";
    write(files_["profile"], profile);
    write(files_["usercfg"], "Thread.ProcessorCount 4\r\nThread.MaxProcessorCount 4\r\n");
  }

  // The driver's global profile as a player leaves it after some tinkering: what the driver's defaults
  // already have right is set otherwise here.
  void make_driver_profile() {
    driver_file_ = root_ / "profiles.txt";
    _putenv_s("VQ_NVAPI_STANDIN_FILE", driver_file_.string().c_str());
    // Clears a refusal that may still be set, so the driver starts out accepting every change.
    _putenv_s("VQ_NVAPI_STANDIN", "");
    // In the order and form the driver keeps them.
    write(driver_file_,
          "global 0x0019BB68 1 0\n"    // negative LOD bias clamped
          "global 0x002ECAF2 1 0\n"    // trilinear optimisation off
          "global 0x00667329 1 0\n"    // ambient occlusion forced
          "global 0x0098C1AC 1 0\n"    // MFAA on
          "global 0x10111133 4 0\n"    // four frames rendered ahead for VR
          "global 0x104D6667 1 0\n"    // frame generation mode overridden
          "global 0x1074C972 1 0\n"    // FXAA on
          "global 0x107EFC5B 1 0\n"    // antialiasing forced
          "global 0x10835002 60 0\n"   // frames capped at 60
          "global 0x10A879CF 2 0\n"    // fixed refresh
          "global 0x10AFB768 1 0\n"    // super resolution mode forced
          "global 0x10D2BB16 1 0\n"    // anisotropic filtering forced
          "global 0x10D48A85 8 0\n"    // transparency supersampling
          "global 0x10E41DF7 2 0\n"    // and its preset chosen
          "global 0x10E41E02 1 0\n"    // ray reconstruction overridden
          "global 0x10E41E03 1 0\n"    // frame generation preset overridden
          "global 0x10ECECC9 1 0\n"    // CUDA sysmem fallback forced
          "global 0x2072C5A3 1 0\n"    // OpenGL GDI compatibility forced
          "global 0x20D690F8 0 0\n"    // Vulkan presenting on its own
          "global 0x20FDD1F9 1 0\n"    // triple buffering on
          "global 0xB0D384C0 1 0\n");  // smooth motion on
  }

  // A Radeon card's driver key with Anti-Lag off and Boost, Chill and the frame-rate target on.
  void make_amd_adapter() {
    // The first two values describe the card; the other four are each set against what the
    // matching amd_ fix wants, so every row has something to correct.
    const std::pair<const char*, core::RegValue> values[] = {
        {"ProviderName", core::RegSz{"Advanced Micro Devices, Inc."}},
        {"DriverDesc", core::RegSz{"AMD Radeon RX 7800 XT"}},
        {"KMD_DeLagEnabled", core::RegDword{0}},
        {"KMD_RadeonBoostEnabled", core::RegDword{1}},
        {"KMD_ChillEnabled", core::RegDword{1}},
        {"KMD_FRTEnabled", core::RegDword{1}},
    };
    for (const auto& [name, value] : values)
      ASSERT_FALSE(core::reg_write_value("HKLM", kAmdKey, name, value));
  }

  Json analysis_config() const {
    // Used for the baseline and for every later analysis, so two results differ only by the state
    // of the PC. The online BIOS check is off to keep runs independent of the network.
    return Json{{"bios_check_online", false}, {"game_dir", (root_ / "juego").string()}};
  }
  Json full_analysis() {
    // Runs the complete analysis and keeps only its rows. rows_for() uses it as the last resort,
    // because it would otherwise run twice for every table row.
    return checks::run_system_checks(analysis_config(), std::nullopt, nullptr)["checks"];
  }

  // The rows of the part of the analysis that judges this fix's row.
  Json rows_for(std::string_view id) {
    if (id.starts_with("nv_")) {
      checks::CheckRun run;
      // The driver checks take the machine's description from baseline_, so it has to be assigned
      // first. The settings themselves are read anew, which lets the row change after a fix.
      run.info = baseline_["info"];
      checks::run_nvidia_driver_checks(run);
      return run.rows;
    }
    if (id.starts_with("amd_")) {
      checks::CheckRun run;
      // Names the vendor by hand instead of using the baseline, so the AMD checks run whatever
      // card the analysis found.
      run.info = Json{{"gpu_vendor", "amd"}};
      checks::run_amd_driver_checks(run);
      return run.rows;
    }
    if (id == "win_vrr") {
      // Wine's display runs at 60 Hz; the row is judged for a 144 Hz monitor from the same registry.
      const auto value = core::reg_read_value("HKCU", kDirectX, "DirectXUserGlobalSettings");
      // A value that is missing or not of the string type is treated as empty text.
      const auto* sz = value ? std::get_if<core::RegSz>(&*value) : nullptr;
      const std::string text = sz ? sz->text : "";
      Json rows = Json::array();
      // No row may come back at all; the array then stays empty and row_in answers null.
      if (auto row = checks::windows_vrr_row(text, Json::array({{{"max_hz", 144}}}), std::nullopt))
        rows.push_back(*row);
      return rows;
    }
    if (id.starts_with("bf6")) {
      // A row of one vendor is judged as if that vendor's card were present; every other option
      // uses "nvidia".
      std::string vendor = "nvidia";
      for (const gamesettings::Bf6Option& option : gamesettings::bf6_options()) {
        // Cuts the four characters "bf6:" to get the option's key. For bf6_usercfg the rest is
        // "usercfg", and the vendor keeps its default.
        if (id.substr(4) == option.key && !option.vendor.empty()) vendor = option.vendor;
      }
      // A bare analysis with only what is set here; add_bf6_rows appends its rows to "checks".
      Json analysis{{"checks", Json::array()}, {"info", {{"gpu_vendor", vendor}}}};
      analysis::add_bf6_rows(analysis, analysis::machine_bf6_sources());
      return analysis["checks"];
    }
    return full_analysis();
  }

  std::string read(const Place& place) {
    switch (place.kind) {
      case Place::Kind::value: {
        const auto value = core::reg_read_value(place.hive, place.path, place.name);
        if (!value) return "(none)";
        // The type is added after the value, so a value put back with the same content but another
        // registry type still counts as different.
        return base::json_compact(core::reg_value_to_json(*value)) + ":" +
               std::to_string(core::reg_type_of(*value));
      }
      case Place::Kind::key:
        // The text covers the sub-keys too, so the test notices a change that lands below the key
        // named in the table.
        return tree_state(place.hive, std::string(place.path));
      case Place::Kind::power:
        return file_text(kPlans);
      case Place::Kind::driver:
        return file_text(driver_file_);
      case Place::Kind::file:
        // at() throws for a name that no make_ step registered. A lookup that gave an empty path
        // would compare "(none)" with "(none)" and hide the mistake.
        return file_text(files_.at(std::string(place.path)));
    }
    return {};
  }

  // Everything a fix of the table may change.
  std::string pc_state() {
    std::string text;
    // A fix that writes under a new key needs that key in kWatchedKeys, or its undo goes unchecked
    // there. The same holds for files_.
    for (const auto& [hive, path] : kWatchedKeys) text += tree_state(hive, std::string(path));
    text += file_text(kPlans) + file_text(driver_file_);
    for (const auto& [name, path] : files_) text += name + ":" + file_text(path) + "\n";
    return text;
  }

  fs::path root_;
  fs::path driver_file_;
  // Filled by make_apps and make_battlefield, with the table's file names as keys.
  std::map<std::string, fs::path> files_;
  std::vector<std::pair<std::string, std::string>> env_;
  // The analysis of the PC before any fix. Its "info" feeds both the driver checks and the
  // analysis_info service.
  Json baseline_;
};

TEST_F(EveryFix, ChangesItsValueTurnsItsRowGreenAndIsUndoneExactly) {
  std::set<std::string, std::less<>> tabled;
  for (const FixRow& row : kRows) tabled.emplace(row.id);
  // Guards the table itself: every id the program can fix needs a row, except the hot-key ids,
  // whose effect cannot be read here.
  for (const std::string& id : fix_ids()) {
    EXPECT_TRUE(tabled.contains(id) || kHotKeyIds.contains(id)) << id << " has no row in this table";
  }

  baseline_ = checks::run_system_checks(analysis_config(), std::nullopt, nullptr);
  // Compared again after the last row; before_pc below does the same for a single row.
  const std::string start = pc_state();

  for (const FixRow& row : kRows) {
    SCOPED_TRACE(std::string(row.id));
    // MPO can be put back on only where it was turned off.
    if (row.id == "mpo_on") {
      // Written before before_pc is taken, so the undo has to return to them. Without them the MPO
      // row would already show the state that mpo_on is to bring about.
      ASSERT_FALSE(core::reg_write_value("HKLM", kDwm, "OverlayTestMode", core::RegDword{5}));
      ASSERT_FALSE(core::reg_write_value("HKLM", kDwm, "DisableOverlays", core::RegDword{1}));
    }
    const std::string before_pc = pc_state();
    const std::string before = read(row.place);
    // The row is judged before the fix, since afterwards this state is gone. Without a check row
    // it stays null.
    const Json was = row.check.empty() ? Json() : row_in(rows_for(row.id), row.check);
    if (row.check.empty()) {
      // Offered by no row; only what it changes and its way back are looked at.
    } else if (row.shows.empty()) {
      // The row must start out wrong; one that was green already would pass the later check even
      // if the fix did nothing for it.
      EXPECT_TRUE(was.is_object() && (was["status"] == "yellow" || was["status"] == "red"))
          << "before: " << brief(was);
    } else {
      // For a choice the colour says nothing beforehand, so the value shown must not yet be the
      // one the fix brings.
      EXPECT_TRUE(was.is_object() && !shown(was).starts_with(row.shows)) << "before: " << brief(was);
    }

    const Json reply = fix_point(std::string(row.id));
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    // Works both ways. A reply with "reboot" from an id outside the map is compared with an empty
    // text and fails, and an id in the map whose reply lacks a key fails too.
    if (reply.contains("reboot") || kRebootReplyKeys.contains(row.id)) {
      const auto keys = kRebootReplyKeys.find(row.id);
      EXPECT_EQ(keys_of(reply), keys == kRebootReplyKeys.end() ? "" : keys->second);
    }
    EXPECT_NE(read(row.place), before) << "the fix changed nothing";
    // Judged again from the current registry and files, not taken from the earlier rows.
    const Json now = row.check.empty() ? Json() : row_in(rows_for(row.id), row.check);
    if (row.check.empty()) {
    } else if (row.shows.empty()) {
      EXPECT_TRUE(now.is_object() && now["status"] == "green") << "after: " << brief(now);
    } else {
      // Only the beginning is compared, so the row may add further text after the choice.
      EXPECT_TRUE(now.is_object() && now["status"] == "green" && shown(now).starts_with(row.shows))
          << "after: " << brief(now);
    }

    // Undone inside the loop, so each fix meets the fixture's starting state and a table row does
    // not depend on the one before.
    const Json reverted = revert_to(0);
    EXPECT_EQ(reverted["ok"], true) << reverted.dump();
    // Compares everything watched, not just the row's place, since a fix may write several values
    // and each of them has to come back.
    EXPECT_EQ(pc_state(), before_pc);
    // These two values are the test's own and were part of before_pc, so the revert keeps them.
    // Left in place, they would upset the following rows and the final comparison.
    if (row.id == "mpo_on") {
      core::reg_delete_value("HKLM", kDwm, "OverlayTestMode");
      core::reg_delete_value("HKLM", kDwm, "DisableOverlays");
    }
  }
  EXPECT_EQ(pc_state(), start);
}

// The fixes that go through Windows' own tools (powercfg, PowerShell, the driver's interface), with
// each tool refusing as it does without administrator rights: the reply says so and nothing changed.
TEST_F(EveryFix, WhatWindowsRefusesIsAnErrorAndChangesNothing) {
  // Taken while the tools still work, because the refusals set below would affect the analysis as
  // well.
  baseline_ = checks::run_system_checks(analysis_config(), std::nullopt, nullptr);
  _putenv_s("VQ_POWERCFG_STANDIN", "refuse");
  _putenv_s("VQ_POWERSHELL_REFUSE", "1");
  _putenv_s("VQ_NVAPI_STANDIN", "fail_save");
  const std::string start = pc_state();
  for (const FixRow& row : kRows) {
    // Power and driver rows are known by their kind. The QoS and Defender rows look like ordinary
    // registry places, so they are picked out by their path.
    const bool through_a_tool = row.place.kind == Place::Kind::power ||
                                row.place.kind == Place::Kind::driver || row.place.path == kQos ||
                                row.place.path == kExclusions;
    if (!through_a_tool) continue;
    SCOPED_TRACE(std::string(row.id));
    const Json reply = fix_point(std::string(row.id));
    EXPECT_EQ(reply["ok"], false) << reply.dump();
    EXPECT_FALSE(reply.value("msg", "").empty()) << reply.dump();
    // Always the same starting text: a refused fix needs no undo, so anything left by one row
    // would also show in the rows after it.
    EXPECT_EQ(pc_state(), start);
  }
  // The refusals are lifted before the revert, which may need the same tools.
  _putenv_s("VQ_POWERCFG_STANDIN", "");
  _putenv_s("VQ_POWERSHELL_REFUSE", "");
  _putenv_s("VQ_NVAPI_STANDIN", "");
  // Undoing after nothing but refused fixes must succeed and still leave the PC as it was.
  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(pc_state(), start);
}

}  // namespace
}  // namespace vq::fixes::testing
