/*
 * Checks how Windows facts that have already been read become rows with a status, a value and an
 * action. Most row builders take plain registry values, probe JSON or small structs, so each case
 * is written out by hand, and a missing optional stands for a value that is absent or could not be
 * read. Reading app files and matching Defender exclusions are tested apart from the rows that
 * show them. The expected texts are the Spanish ones the player sees, so a change of wording has
 * to be made here too.
 */
#include "checks/windows_checks.h"

#include <gtest/gtest.h>

#include <set>

#include "checks/defender_exclusions.h"

namespace vq::checks {
namespace {

using base::Json;
using core::RegDword;
using core::RegSz;

// Only a numeric zero turns Game Mode off. A missing value keeps the default, which is on, and the
// text "0" has the wrong registry type and is not taken as off.
TEST(WindowsChecks, GameModeAndGameBar) {
  EXPECT_EQ(game_mode_row(std::nullopt)["status"], "green");
  EXPECT_EQ(game_mode_row(RegSz{"0"})["status"], "green");
  const Json off = game_mode_row(RegDword{0});
  EXPECT_EQ(off["status"], "red");
  EXPECT_EQ(off["action"]["type"], "fix");

  // The row changes its name with what it finds: a 1 in the first value reports background
  // recording in red, while a 1 in the third alone reports captures in yellow. The 2 in the last
  // case does not count as on, so that row is green.
  const Json recording = game_dvr_row(RegDword{1}, RegDword{0}, RegDword{0});
  EXPECT_EQ(recording["name"], "Grabación en segundo plano (Game Bar)");
  EXPECT_EQ(recording["status"], "red");
  const Json captures = game_dvr_row(std::nullopt, std::nullopt, RegDword{1});
  EXPECT_EQ(captures["name"], "Capturas de Game Bar");
  EXPECT_EQ(captures["status"], "yellow");
  EXPECT_EQ(game_dvr_row(RegDword{2}, RegDword{0}, std::nullopt)["status"], "green");
}

// Each app id selects its own file format and key. A missing key or one of the wrong kind means
// on, as with the text "off" for Brave, while a file that cannot be parsed gives no answer at all.
TEST(WindowsChecks, AppAccelerationFromEachAppsFile) {
  struct Case {
    const char* id;
    const char* text;
    std::optional<bool> on;
  };
  // The first Spotify text shows that only the acceleration line counts: the "off" of the
  // autostart line is ignored, and the spaces and the carriage return around the other line are
  // trimmed.
  const Case cases[] = {
      {"hwacc_chrome", R"({"browser":{}})", true},
      {"hwacc_chrome", R"({"hardware_acceleration_mode":{"enabled":false}})", false},
      {"hwacc_brave", R"({"hardware_acceleration_mode":"off"})", true},
      {"hwacc_discord", R"({"enableHardwareAcceleration":false})", false},
      {"hwacc_discord", "no es json", std::nullopt},
      {"hwacc_spotify", "app.autostart-mode=\"off\"\n  ui.hardware_acceleration=false  \r\n", false},
      {"hwacc_spotify", "ui.hardware_acceleration=true\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(app_acceleration_on(c.id, c.text), c.on) << c.id << " " << c.text;

  // What is good depends on the app, so the entries are picked by index: acceleration on is yellow
  // for entry 4, acceleration off is yellow for entry 2, and off is green for entry 0. Reordering
  // kAccelerationApps breaks these lines.
  const Json spotify = app_acceleration_row(kAccelerationApps[4], true);
  EXPECT_EQ(spotify["status"], "yellow");
  EXPECT_EQ(spotify["detail"].get<std::string>().find("  "), std::string::npos);
  const Json edge_off = app_acceleration_row(kAccelerationApps[2], false);
  EXPECT_EQ(edge_off["status"], "yellow");
  EXPECT_EQ(edge_off["action"]["label"], "Activar");
  EXPECT_EQ(app_acceleration_row(kAccelerationApps[2], true)["status"], "green");
  EXPECT_EQ(app_acceleration_row(kAccelerationApps[0], false)["status"], "green");
}

TEST(WindowsChecks, MpoOffersTheOtherStateAndCredits) {
  // Either value can switch MPO off: a 5 in the first one here, or a 1 in the second one in the
  // last case. With both missing it is on, as from the factory. The action always offers the
  // opposite state.
  const Json off = mpo_row(RegDword{5}, std::nullopt);
  EXPECT_EQ(off["value"], "Apagado");
  EXPECT_EQ(off["action"]["items"],
            (Json::array({Json{{"id", "mpo_on"}, {"label", "Encender MPO (de fábrica)"}, {"confirm", ""}}})));
  // Stepping back from the end gives the last key, so the credit must be added after all other
  // keys.
  EXPECT_EQ((--off.end()).key(), "credit");
  const Json on = mpo_row(std::nullopt, std::nullopt);
  EXPECT_EQ(on["value"], "Encendido (de fábrica)");
  EXPECT_EQ(on["action"]["items"][0]["id"], "mpo_off");
  EXPECT_EQ(on["status"], "green");
  EXPECT_EQ(mpo_row(RegDword{0}, RegDword{1})["value"], "Apagado");
}

TEST(WindowsChecks, MmcssListsWhatIsNotOptimised) {
  // These six values are the goal. 4294967295 is the largest 32-bit number, so the field has to
  // stay unsigned, and the two texts match in any letter case: "high" here, "High" below.
  const Json optimised = mmcss_row(MmcssFacts{RegDword{10}, RegDword{4294967295u}, RegDword{8}, RegDword{6},
                                              RegSz{"high"}, RegSz{"high"}});
  EXPECT_EQ(optimised["status"], "green");
  EXPECT_EQ(optimised["value"], "Optimizado (reserva 10 %, GPU prio 8)");

  // A missing reserve counts as the default of 20, so it is listed as one thing to improve, and
  // the text uses the singular.
  const Json reserve_missing = mmcss_row(MmcssFacts{std::nullopt, RegDword{4294967295u}, RegDword{8},
                                                    RegDword{6}, RegSz{"High"}, RegSz{"High"}});
  EXPECT_EQ(reserve_missing["value"], "De fábrica (1 ajuste por mejorar)");
  EXPECT_NE(reserve_missing["detail"].get<std::string>().find("Por ajustar: reserva 20 % → 10 %."),
            std::string::npos);

  // All six values miss the goal, which gives the plural and the count 6. The two missing
  // priorities are shown with their defaults, 0 and 2, as the starting point.
  const Json factory = mmcss_row(
      MmcssFacts{RegDword{20}, RegDword{10}, std::nullopt, std::nullopt, RegSz{"Medium"}, RegSz{"Highest"}});
  EXPECT_EQ(factory["value"], "De fábrica (6 ajustes por mejorar)");
  EXPECT_NE(factory["detail"].get<std::string>().find("GPU Priority 0 → 8 · Priority 2 → 6"),
            std::string::npos);
}

TEST(WindowsChecks, PointerTransparencyAndUsb) {
  // Pointer values are stored as text, and a missing second value does not spoil a row whose other
  // two are "0". The two cases below, with padded, empty, numeric or missing values, stay yellow.
  EXPECT_EQ(mouse_row(RegSz{"0"}, std::nullopt, RegSz{"0"})["status"], "green");
  EXPECT_EQ(mouse_row(RegSz{" 0 "}, RegSz{""}, RegSz{"0"})["status"], "yellow");
  EXPECT_EQ(mouse_row(RegDword{0}, std::nullopt, std::nullopt)["status"], "yellow");
  EXPECT_EQ(transparency_row(RegDword{0})["status"], "green");
  EXPECT_EQ(transparency_row(std::nullopt)["status"], "yellow");
  using Read = PlanSetting::Read;
  // Both reads without a value are gray but must say different things: this plan lacks the
  // setting, while a failed read knows nothing about the plan and therefore offers no action
  // either.
  const Json lacking = usb_suspend_row({Read::not_in_plan});
  EXPECT_EQ(lacking["status"], "gray");
  EXPECT_EQ(lacking["value"], "No disponible en este plan");
  // A plan never read is not said to lack the setting.
  const Json unread = usb_suspend_row({Read::failed});
  EXPECT_EQ(unread["status"], "gray");
  EXPECT_EQ(unread["value"], "No se pudo leer");
  EXPECT_EQ(unread["detail"].get<std::string>().find("no expone"), std::string::npos);
  EXPECT_TRUE(unread["action"].is_null());
  // Once the value has been read, 1 means suspension is on and earns a yellow, and 0 is the wanted
  // state.
  EXPECT_EQ(usb_suspend_row({Read::value, 1})["status"], "yellow");
  EXPECT_EQ(usb_suspend_row({Read::value, 0})["status"], "green");
}

TEST(WindowsChecks, DefenderExclusions) {
  const std::set<std::string> existing{"C:\\Juegos\\COD", "C:\\Users\\pc\\AppData\\Local\\NVIDIA\\DXCache",
                                       "C:\\Users\\pc\\AppData\\Local\\D3DSCache"};
  // The same folder appears twice in different letter case, followed by an empty path; only the
  // first spelling may survive.
  const Json info{
      {"installs", Json{{"cod", Json::array({Json{{"path", "C:\\Juegos\\COD"}},
                                             Json{{"path", "c:\\juegos\\cod"}}, Json{{"path", ""}}})}}}};
  // Accepts the lower-case spelling too, as a Windows disk would. The duplicate must therefore be
  // dropped by comparing paths without regard to case, not because it seems not to exist.
  const auto exists = [&](const std::string& path) {
    return existing.contains(path) || path == "c:\\juegos\\cod";
  };
  const auto wanted = exclusion_candidates(info, std::string("C:\\Users\\pc\\AppData\\Local"), exists);
  EXPECT_EQ(wanted,
            (std::vector<std::string>{"C:\\Juegos\\COD", "C:\\Users\\pc\\AppData\\Local\\NVIDIA\\DXCache",
                                      "C:\\Users\\pc\\AppData\\Local\\D3DSCache"}));
  // A relative LOCALAPPDATA or install path names no folder, even where the working folder holds one.
  for (const std::string_view relative : {"loose", "C:Users\\pc\\AppData\\Local", ""}) {
    const Json relative_install{{"installs", Json{{"cod", Json::array({Json{{"path", "Juegos\\COD"}}})}}}};
    // Every folder exists for this lambda, so only the rule that a path must be absolute can empty
    // the list. "C:Users" names a drive but still depends on that drive's current folder.
    EXPECT_TRUE(
        exclusion_candidates(relative_install, std::string(relative), [](const std::string&) { return true; })
            .empty())
        << relative;
  }
  // Spaces, letter case and trailing backslashes are ignored when matching, so the game folder is
  // covered and two of the three wanted folders remain.
  const auto missing = missing_exclusions(wanted, {" c:\\juegos\\cod\\\\ ", "C:\\Otro"});
  EXPECT_EQ(missing.size(), 2u);

  const Json yellow = defender_row(DefenderState{wanted, missing});
  EXPECT_EQ(yellow["value"], "Faltan 2 carpetas");
  // Only the last part of each missing path is named, in the order of the wanted list.
  EXPECT_NE(yellow["detail"].get<std::string>().find("Por excluir: DXCache, D3DSCache."), std::string::npos);
  EXPECT_EQ(defender_row(DefenderState{wanted, {}})["value"], "Excluidas (3 carpetas)");
  // An empty state means that there was nothing to exclude, while the missing state below means
  // that the exclusions are unknown and gives gray.
  EXPECT_EQ(defender_row(DefenderState{})["value"], "Sin carpetas detectadas");
  EXPECT_EQ(defender_row(std::nullopt)["status"], "gray");
}

// A folder inside an excluded one is excluded: the check says so, as the fix does before it adds
// anything, so a whole games folder excluded turns the row green.
TEST(WindowsChecks, AnExclusionCoversItsFolderAndWhatLiesInIt) {
  const std::vector<std::string> exclusions{"C:\\Games\\", "d:\\cache"};
  EXPECT_TRUE(exclusion_covers(exclusions, "c:\\games"));
  EXPECT_TRUE(exclusion_covers(exclusions, "C:\\Games\\Call of Duty"));
  // A match must end at a folder boundary: C:\Games is the start of the text C:\GamesX but does
  // not contain it. The next line checks the same with C:\Game and C:\Games.
  EXPECT_FALSE(exclusion_covers(exclusions, "C:\\GamesX\\Call of Duty"));
  EXPECT_FALSE(exclusion_covers({"C:\\Game"}, "C:\\Games\\Call of Duty"));

  const std::vector<std::string> wanted{"C:\\Games\\Call of Duty", "D:\\Cache\\DXCache", "E:\\Otro"};
  EXPECT_EQ(missing_exclusions(wanted, exclusions), std::vector<std::string>{"E:\\Otro"});
  EXPECT_EQ(defender_row(DefenderState{wanted, missing_exclusions(wanted, {"c:\\games", "D:\\"})})["status"],
            "yellow");
  EXPECT_EQ(
      defender_row(DefenderState{wanted, missing_exclusions(wanted, {"C:\\", "D:\\", "E:\\"})})["status"],
      "green");
}

TEST(WindowsChecks, InterruptModeListsLegacyDevices) {
  const Json none = msi_row(std::vector<MsiDevice>{});
  EXPECT_EQ(none["status"], "gray");
  EXPECT_EQ(none["value"], "No disponible");
  // A query that failed looked at nothing: it is not told as no device found.
  const Json unread = msi_row(std::nullopt);
  EXPECT_EQ(unread["status"], "gray");
  EXPECT_EQ(unread["value"], "No se pudo leer");
  EXPECT_EQ(unread["detail"].get<std::string>().find("No se encontraron"), std::string::npos);
  // One device without the mode is enough to change the value, and only that device is named. The
  // change needs a restart, which the action has to announce.
  const Json legacy = msi_row(
      std::vector<MsiDevice>{MsiDevice{"RTX (GPU)", "k1", true}, MsiDevice{"I226-V (Red)", "k2", false}});
  EXPECT_EQ(legacy["cat"], "Gráficos y pantalla");
  EXPECT_EQ(legacy["value"], "Apagado en I226-V (Red)");
  EXPECT_EQ(legacy["action"]["reboot"], true);
  EXPECT_EQ(msi_row(std::vector<MsiDevice>{MsiDevice{"RTX (GPU)", "k1", true}})["value"],
            "Activado (1 dispositivo)");
}

TEST(WindowsChecks, CoreIsolationVbsAndHypervisor) {
  // Either source is enough for yellow: the registry value, or a 2 among the running services.
  EXPECT_EQ(core_isolation_row(RegDword{1}, Json::object())["status"], "yellow");
  // The probe may deliver a single number instead of a list, and it must count like a list of one.
  // In the next case the list holds just a 1, so the row is green.
  EXPECT_EQ(core_isolation_row(std::nullopt, Json{{"devguard", Json{{"Running", 2}}}})["status"], "yellow");
  EXPECT_EQ(
      core_isolation_row(RegDword{0}, Json{{"devguard", Json{{"Running", Json::array({1})}}}})["status"],
      "green");

  // While VBS is running, its own row already explains the hypervisor, so no second row is given.
  // The hypervisor gets its yellow row once VBS is off and one is still present.
  const Json running{{"devguard", Json{{"VirtualizationBasedSecurityStatus", 2}}},
                     {"cs", Json{{"HypervisorPresent", true}}}};
  EXPECT_EQ((*vbs_row(running))["value"], "En ejecución");
  EXPECT_FALSE(hypervisor_row(running));
  const Json off{{"devguard", Json{{"VirtualizationBasedSecurityStatus", 0}}},
                 {"cs", Json{{"HypervisorPresent", true}}}};
  EXPECT_EQ((*vbs_row(off))["value"], "Apagada");
  EXPECT_EQ((*hypervisor_row(off))["status"], "yellow");
  // A failed probe: no VBS and no hypervisor rows at all.
  EXPECT_FALSE(vbs_row(Json::object()));
  EXPECT_FALSE(hypervisor_row(Json::object()));
}

}  // namespace
}  // namespace vq::checks
