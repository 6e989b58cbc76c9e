// The whole analysis run on the test PC: its registry, its powercfg and the PowerShell stand-in beside
// this program, which answers the probe with a gaming PC (or with nothing, for the "silent" PC).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/pattern.h"
#include "checks/check_categories.h"
#include "checks/run_frame.h"
#include "checks/system_checks.h"
#include "common/backend.h"
#include "common/translation.h"
#include "embedded/check_probe.h"
#include "embedded/check_probe_pci.h"

namespace vq::checks {
namespace {

using base::Json;

class SystemChecksOnThePc : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_dir_ = std::filesystem::temp_directory_path() / "vq-checks-game";
    std::filesystem::create_directories(game_dir_);
    auto view = std::make_shared<common::LiveView>(game_dir_ / "ajustes.json");
    common::publish_backend(std::make_shared<common::Backend>(
        Json::object(), view, game_dir_ / "optimizacion.json", Json::object()));
  }

  static Json run(std::string_view pc, std::vector<std::string>* stages = nullptr) {
    _putenv_s("VQ_POWERSHELL_STANDIN", std::string(pc).c_str());
    const Json config{{"bios_check_online", false}, {"game_dir", game_dir_.string()}};
    return run_system_checks(config, std::nullopt, [stages](std::string_view stage) {
      if (stages != nullptr) stages->emplace_back(stage);
    });
  }

  static std::vector<std::string> ids(const Json& result) {
    std::vector<std::string> list;
    for (const Json& row : result["checks"]) list.push_back(row["id"].get<std::string>());
    return list;
  }

  static Json row(const Json& result, std::string_view id) {
    for (const Json& check : result["checks"]) {
      if (check["id"] == id) return check;
    }
    return nullptr;
  }

  static inline std::filesystem::path game_dir_;
};

TEST_F(SystemChecksOnThePc, AGamingPcGivesEveryCategoryItsRowsInTheTablesOrder) {
  // Chrome with its hardware acceleration on, as it comes.
  const std::filesystem::path chrome =
      std::filesystem::path(std::getenv("LOCALAPPDATA")) / "Google" / "Chrome" / "User Data";
  std::filesystem::create_directories(chrome);
  { std::ofstream(chrome / "Local State") << R"({"browser":{"enabled_labs_experiments":[]}})"; }
  std::vector<std::string> stages;
  const Json result = run("intel-nvidia", &stages);
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result["categories"], category_list());
  for (const Json& check : result["checks"]) {
    const std::string cat = check["cat"].get<std::string>();
    EXPECT_NE(std::find(kCategories.begin(), kCategories.end(), cat), kCategories.end()) << check["id"];
  }

  // One row of each section, in the order of the sections.
  const std::vector<std::string> order = ids(result);
  const std::vector<std::string> anchors{
      "board",     "secure_boot",    "tpm",       "game_mode",  "mpo",        "defender_excl",
      "msi_mode",  "core_isolation", "vbs",       "power_plan", "reboot",     "hags",
      "auto_hdr",  "gpu_driver",     "ram_total", "ram_speed",  "cpu",        "pagefile",
      "game_disk", "net_type",       "qos_dscp",  "net_bloat",  "wifi_power", "render_workers",
      "cfg_file"};
  std::size_t last = 0;
  for (const std::string& anchor : anchors) {
    const auto at = std::find(order.begin(), order.end(), anchor);
    ASSERT_NE(at, order.end()) << anchor;
    const auto index = static_cast<std::size_t>(at - order.begin());
    EXPECT_GE(index, last) << anchor;
    last = index;
  }
  EXPECT_EQ(row(result, "tpm")["status"], "green");
  // The probe's disk of the game's drive, its memory below the modules' rating, its adapters' drivers.
  EXPECT_EQ(row(result, "game_disk")["value"], "NVMe");
  EXPECT_EQ(row(result, "ram_speed")["rec"], "6000 MT/s (XMP/EXPO)");
  EXPECT_EQ(row(result, "ram_speed")["status"], "yellow");
  EXPECT_EQ(row(result, "msi_mode")["value"], "Apagado en Intel(R) Ethernet Controller I226-V (Red)");
  EXPECT_EQ(row(result, "nic_tune")["value"], "4 ajustes en Ethernet, Wi-Fi");
  EXPECT_EQ(row(result, "net_type")["value"], "Wi-Fi (Wi-Fi)");
  EXPECT_EQ(row(result, "pagefile")["value"], "Manual (4096 MB)");
  EXPECT_EQ(row(result, "hwacc_chrome")["status"], "yellow");
  EXPECT_TRUE(row(result, "hwacc_discord").is_null());
  EXPECT_EQ(row(result, "board")["value"], "ASUS ROG STRIX Z790-F GAMING WIFI");

  const Json& info = result["info"];
  EXPECT_EQ(info["cpu"], "13th Gen Intel(R) Core(TM) i7-13700K");
  EXPECT_EQ(info["board"]["Product"], "ROG STRIX Z790-F GAMING WIFI");
  EXPECT_TRUE(info["balance"].is_object());
  EXPECT_EQ((--info.end()).key(), "power_scheme");
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.front(), "inicio");
  EXPECT_NE(std::find(stages.begin(), stages.end(), "versión de la BIOS (consulta en internet)"),
            stages.end());
  // The game's settings file of the test PC is read, and its driver's category is filled.
  EXPECT_NE(std::find(stages.begin(), stages.end(), "archivo de configuración del juego"), stages.end());
  EXPECT_EQ(row(result, "cfg_file")["status"], "green");
  EXPECT_TRUE(info["fps_caps"].is_object());

  // An unchanged machine gives the same rows in the same order.
  EXPECT_EQ(ids(run("intel-nvidia")), order);
  // Only what this test made goes: folders that hold anything else stay.
  std::error_code ignored;
  std::filesystem::remove(chrome / "Local State", ignored);
  for (const std::filesystem::path& folder :
       {chrome, chrome.parent_path(), chrome.parent_path().parent_path()}) {
    std::filesystem::remove(folder, ignored);
  }
}

// The script as it is sent: its second part in place and the game's drives given to the disk loop.
TEST(CheckProbeScript, TheShippedPartsFitTogether) {
  const std::string script =
      check_probe_script(embedded::check_probe(), embedded::check_probe_pci(), {'C', 'D'});
  EXPECT_EQ(script.find("__PCI__"), std::string::npos);
  EXPECT_NE(script.find("$o.gpulink="), std::string::npos);
  const std::size_t letters = script.find("$letters=@('C','D')\nforeach ($L in $letters)");
  ASSERT_NE(letters, std::string::npos);
  EXPECT_LT(letters, script.find("$o | ConvertTo-Json -Depth 5 -Compress"));
  EXPECT_LT(script.find("$o.gpulink="), script.find("ConvertTo-Json"));
}

TEST_F(SystemChecksOnThePc, AFailedProbeStillFinishesWithGrayRows) {
  const Json result = run("silent");
  EXPECT_EQ(result["categories"].size(), kCategories.size());
  EXPECT_TRUE(row(result, "board").is_null());
  EXPECT_EQ(row(result, "tpm")["status"], "gray");
  EXPECT_EQ(result["info"]["cpu"], "");
  EXPECT_EQ(result["info"]["board"], Json::object());
  EXPECT_EQ(row(result, "pagefile")["status"], "gray");
  EXPECT_EQ(row(result, "net_type")["status"], "gray");
  EXPECT_TRUE(row(result, "vbs").is_null());
  EXPECT_TRUE(row(result, "ram_total").is_null());
  EXPECT_EQ(result["info"]["gateway"], nullptr);
}

// No NVIDIA library is loaded in this program, and the driver's settings interface refuses to start:
// the NVIDIA card's driver category is one gray row that says to look by hand.
TEST_F(SystemChecksOnThePc, WithoutTheDriverInterfaceTheDriverCategoryIsGray) {
  _putenv_s("VQ_NVAPI_STANDIN", "init=-2");
  const Json result = run("intel-nvidia");
  _putenv_s("VQ_NVAPI_STANDIN", "");
  EXPECT_EQ(result["categories"].size(), kCategories.size());
  EXPECT_EQ(result["info"]["gpu_vendor"], "nvidia");
  const Json drs = row(result, "nv_drs");
  ASSERT_TRUE(drs.is_object());
  EXPECT_EQ(drs["status"], "gray");
  EXPECT_EQ(drs["value"], "No se pudo leer");
  for (const Json& check : result["checks"]) {
    const std::string id = check["id"].get<std::string>();
    if (id.starts_with("nv_") && id != "nv_drs") EXPECT_NE(check["cat"], drs["cat"]) << id;
  }
}

TEST_F(SystemChecksOnThePc, AnAmdPcGetsTheRadeonRowsAndItsOwnNetwork) {
  const Json result = run("amd-radeon");
  const Json& info = result["info"];
  EXPECT_EQ(info["cpu"], "AMD Ryzen 7 7800X3D 8-Core Processor");
  if (info["gpu_vendor"] == "amd") {  // a PC whose NVIDIA library answers keeps its NVIDIA rows
    EXPECT_EQ(info["gpu_name"], "AMD Radeon RX 7800 XT");
    EXPECT_EQ(info["vram_gb"], 16.0);
    EXPECT_EQ(row(result, "gpu_driver")["name"], "Driver AMD");
    EXPECT_EQ(row(result, "rebar")["status"], "manual");
    EXPECT_EQ(row(result, "amd_antilag")["cat"], "AMD Software: Adrenalin (configuración global)");
    EXPECT_TRUE(row(result, "nv_drs").is_null());
  }
  EXPECT_TRUE(row(result, "x3d_driver").is_null());
  EXPECT_EQ(row(result, "secure_boot")["value"], "No soportado / BIOS Legacy");
  EXPECT_EQ(row(result, "net_speed")["status"], "yellow");
  EXPECT_EQ(row(result, "qos_dscp")["status"], "yellow");
  EXPECT_TRUE(row(result, "wifi_power").is_null());
  EXPECT_EQ(info["gateway"], "192.168.0.1");
  EXPECT_EQ(info["ddr"], "DDR5");
}

// Every Spanish text of the machine's rows is in the English table, so the page in English shows no
// Spanish. Names of hardware, numbers and units read the same in both; a text that comes back unchanged
// while it holds a Spanish letter or word ending is one the table lacks.
bool looks_spanish(const std::string& text) {
  static const base::Pattern spanish(R"(á|é|í|ó|ú|ñ|¿|«|\b\w+(ado|ada|ados|adas)\b)");
  return spanish.found_in(text);
}

TEST_F(SystemChecksOnThePc, TheMachinesRowsHaveTheirEnglish) {
  for (const char* pc : {"intel-nvidia", "amd-radeon", "silent"}) {
    const Json result = run(pc);
    for (const Json& check : result["checks"]) {
      const std::string id = check["id"].get<std::string>();
      // The game and driver sections' rows, and the BIOS and PCIe verdicts made elsewhere.
      if (id.starts_with("cfg_") || id.starts_with("nv_") || id.starts_with("amd_") ||
          id.starts_with("manual_") || id == "render_workers" || id == "stutter" || id == "mw4_focus" ||
          id == "pcie" || id == "bios_ver") {
        continue;
      }
      for (const char* key : {"name", "value", "rec", "detail"}) {
        if (!check[key].is_string()) continue;
        const std::string text = check[key].get<std::string>();
        const std::string english = common::translate_text(text);
        EXPECT_FALSE(english == text && looks_spanish(text)) << pc << " " << id << "." << key << ": " << text;
      }
    }
  }
}

// Members of unexpected kinds count as absent; nothing stops the run.
TEST_F(SystemChecksOnThePc, AProbeOfTheWrongKindsIsReadAsAbsent) {
  const Json result = run("mistyped");
  EXPECT_EQ(result["categories"].size(), kCategories.size());
  EXPECT_EQ(result["info"]["cpu"], "");
  EXPECT_EQ(result["info"]["bios"], Json::object());
  EXPECT_EQ(row(result, "board")["status"], "gray");
  EXPECT_EQ(row(result, "tpm")["value"], "No detectado");
  EXPECT_EQ(row(result, "secure_boot")["status"], "red");
  EXPECT_EQ(row(result, "pagefile")["status"], "red");
  EXPECT_EQ(row(result, "net_type")["status"], "gray");
  EXPECT_EQ(row(result, "core_isolation")["status"], "green");
}

}  // namespace
}  // namespace vq::checks
