// Presets applied on the test PC and put back: the PC ends exactly as it began.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "base/json_lookup.h"
#include "core/registry.h"
#include "core/state_files.h"
#include "eventually.h"
#include "test_pc.h"
#include "tweaks/slim_apply.h"
#include "tweaks/slim_status.h"

namespace vq::tweaks {
namespace {

using base::Json;
using test::Service;

constexpr std::string_view kStopsAtRestart = "Algunos servicios terminan de detenerse al reiniciar.";

const std::vector<Service> kServices{
    {"DiagTrack", "Experiencias del usuario y telemetría asociadas",
     "C:\\Windows\\System32\\svchost.exe -k utcsvc", true, 2, 0},
    {"WerSvc", "Informe de errores", "C:\\Windows\\System32\\svchost.exe -k WerSvcGroup", false, 3},
    {"Spooler", "Cola de impresión", "C:\\Windows\\System32\\spoolsv.exe", true, 2, 0},
    {"SysMain", "SysMain", "C:\\Windows\\system32\\svchost.exe -k LocalSystemNetworkRestricted", true, 2, 1},
    {"XboxGipSvc", "Xbox Accessory Management Service", "C:\\Windows\\System32\\svchost.exe -k netsvcs",
     false, 3},
    {"AdobeUpdateService", "Adobe Update Service",
     "\"C:\\Program Files (x86)\\Common Files\\Adobe\\upd.exe\"", true, 2, 1},
    {"FooSync", "Foo Sync", "\"C:\\Program Files\\Foo\\foosync.exe\"", true, 2},
};
const std::vector<test::Task> kTasks{
    {"\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator", true},
    {"\\Microsoft\\Windows\\Maintenance\\WinSAT", false},
};

constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kApprovedRun = std::string(kStartupApprovedPath) + "\\Run";

void clear_registry() {
  for (const PrivacyTweak& tweak : privacy_tweaks()) {
    for (const RegSetting& s : tweak.settings) core::reg_delete_value(s.hive, s.path, s.value);
  }
  for (const char* hive : {"HKCU", "HKLM"}) {
    for (const auto& [name, value] : core::reg_enum_values(hive, kRun))
      core::reg_delete_value(hive, kRun, name);
    for (const auto& [name, value] : core::reg_enum_values(hive, kApprovedRun)) {
      core::reg_delete_value(hive, kApprovedRun, name);
    }
  }
}

// Values of several types, so that putting them back shows it keeps the type as well.
void set_up_registry() {
  clear_registry();
  (void)core::reg_write_value("HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\AdvertisingInfo",
                              "Enabled", core::RegDword{1});
  (void)core::reg_write_value("HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection",
                              "AllowTelemetry", core::RegQword{3});
  (void)core::reg_write_value("HKLM", "SOFTWARE\\Policies\\Microsoft\\Edge", "StartupBoostEnabled",
                              core::RegSz{"1"});
  (void)core::reg_write_value("HKCU", kRun, "Spotify",
                              core::RegSz{"\"C:\\Spotify\\Spotify.exe\" /minimized"});
  (void)core::reg_write_value("HKCU", kRun, "Discord", core::RegSz{"C:\\Discord\\Update.exe --processStart"});
  (void)core::reg_write_value("HKLM", kRun, "RtkAudUService",
                              core::RegSz{"C:\\Windows\\RtkAudUService64.exe"});
  (void)core::reg_write_value(
      "HKCU", kApprovedRun, "Spotify",
      core::RegBinary{{0x06, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08}});
}

class SlimApplyOnPc : public ::testing::Test {
 protected:
  void SetUp() override {
    test::set_up_pc(kServices, kTasks);
    set_up_registry();
    state_ = std::make_unique<SlimState>(test::fresh_folder("apply") / "windows_ligero.json");
  }
  void TearDown() override { clear_registry(); }

  SlimState& state() { return *state_; }

  std::unique_ptr<SlimState> state_;
};

const Json* find_item(const Json& status, std::string_view id) {
  for (const Json& item : base::json_get_array(status, "items")) {
    if (item["id"] == id) return &item;
  }
  return nullptr;
}

TEST_F(SlimApplyOnPc, EveryPresetThenRestaurarLeavesThePcAsItWas) {
  const Json before = test::read_pc(kServices);
  const Json status = slim_status(state(), true, false);
  ASSERT_NE(find_item(status, "svc:DiagTrack"), nullptr);
  ASSERT_NE(find_item(status, "svc3:AdobeUpdateService"), nullptr);
  EXPECT_EQ((*find_item(status, "run:HKCU:Run:Spotify"))["state"], "on");  // an even first byte
  EXPECT_EQ((*find_item(status, "run:HKLM:Run:RtkAudUService"))["level"], "vital");

  for (const char* preset : {"recomendado", "maximo"}) {
    const std::size_t planned = slim_status(state(), false, false)["presets"][preset].get<std::size_t>();
    const Json applied = api_slim_apply(state(), Json{{"preset", preset}}, false);
    EXPECT_EQ(applied["ok"], true) << base::json_compact(applied["errors"]);
    EXPECT_EQ(applied["done"].size(), planned) << preset;
    EXPECT_EQ(applied["presets"][preset], 0) << preset;  // nothing left to switch off
    // The updater goes to manual and runs on until Windows restarts.
    EXPECT_NE(applied["msg"].get<std::string>().find(kStopsAtRestart), std::string::npos) << preset;
    EXPECT_EQ(applied["presets"]["restaurar"], planned) << preset;
    EXPECT_EQ((*find_item(applied, "svc:DiagTrack"))["state"], "off");

    const Json off = test::read_pc(kServices);
    const std::string key = std::string(kServicesKey);
    EXPECT_EQ(off[key + "DiagTrack\\Start"], Json::array({4, 4}));
    EXPECT_EQ(off[key + "AdobeUpdateService\\Start"], Json::array({3, 4}));  // an updater goes to manual
    EXPECT_EQ(off[key + "FooSync\\Start"], Json::array({2, 4}));     // other services are the user's call
    EXPECT_EQ(off[key + "XboxGipSvc\\Start"], Json::array({3, 4}));  // kept for the Xbox controller
    EXPECT_NE(off["services.txt"].get<std::string>().find(
                  "DiagTrack\tExperiencias del usuario y telemetría asociadas\t"
                  "C:\\Windows\\System32\\svchost.exe -k utcsvc\tSTOPPED"),
              std::string::npos);
    EXPECT_NE(off["tasks.txt"].get<std::string>().find("Consolidator\tDisabled"), std::string::npos);
    EXPECT_EQ(off["HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\AdvertisingInfo\\Enabled"],
              Json::array({0, 4}));
    EXPECT_EQ(off["HKCU\\" + kApprovedRun + "\\Spotify"][0][0], 3);
    EXPECT_FALSE(off.contains("HKLM\\" + kApprovedRun + "\\RtkAudUService"));  // vital: never switched off

    const Json restored = api_slim_apply(state(), Json{{"preset", "restaurar"}}, false);
    EXPECT_EQ(restored["ok"], true) << base::json_compact(restored["errors"]);
    EXPECT_EQ(restored["done"].size(), planned) << preset;
    EXPECT_EQ(restored["msg"].get<std::string>().find(kStopsAtRestart), std::string::npos) << preset;
    // Everything is as its backup: nothing is left to restore, and no item says it was changed.
    EXPECT_EQ(restored["presets"]["restaurar"], 0) << preset;
    for (const Json& item : restored["items"]) EXPECT_EQ(item["changed"], false) << item["id"];
    EXPECT_EQ(api_slim_apply(state(), Json{{"preset", "restaurar"}}, false)["msg"], "0 cambios aplicados.");
    Json after = test::read_pc(kServices);
    // A switch that was absent now says enabled, which Windows reads the same.
    if (after.contains("HKCU\\" + kApprovedRun + "\\Discord")) {
      EXPECT_EQ(after["HKCU\\" + kApprovedRun + "\\Discord"],
                Json::array({Json::array({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 3}));
      after.erase("HKCU\\" + kApprovedRun + "\\Discord");
    }
    EXPECT_EQ(after, before) << preset;
  }
}

// Windows that did not list its services gives a status without them: a preset then tells that it
// left them as they are, instead of reading as done.
TEST_F(SlimApplyOnPc, APresetWithoutTheServicesSaysItLeftThem) {
  state().build_status = [](const Json& doc) {
    Json status = build_winslim_state(doc);
    Json kept = Json::array();
    for (const Json& item : status["items"]) {
      if (item["kind"] != "svc" && item["kind"] != "svc3" && item["kind"] != "task") kept.push_back(item);
    }
    status["items"] = kept;
    status["services_read"] = false;
    return status;
  };
  const Json before = test::read_pc(kServices);
  const Json reply = api_slim_apply(state(), Json{{"preset", "recomendado"}}, false);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_NE(
      reply["msg"].get<std::string>().find("No se pudieron leer los servicios ni las tareas de Windows"),
      std::string::npos)
      << reply["msg"];
  const std::string key = std::string(kServicesKey);
  EXPECT_EQ(test::read_pc(kServices)[key + "DiagTrack\\Start"], before[key + "DiagTrack\\Start"]);
  EXPECT_EQ(test::read_pc(kServices)["tasks.txt"], before["tasks.txt"]);
  (void)api_slim_apply(state(), Json{{"preset", "restaurar"}}, false);
}

TEST_F(SlimApplyOnPc, ASecondSwitchOffKeepsTheFirstBackupAndSetIgnoresOtherValues) {
  (void)slim_status(state(), true, false);
  const Json set =
      Json{{"set", Json{{"svc:SysMain", "off"}, {"svc:WerSvc", "apagado"}, {"svc:Nadie", "off"}}}};
  const Json first = api_slim_apply(state(), set, false);
  EXPECT_EQ(first["done"], Json::array({"SysMain"}));
  // SysMain stopped at once; a service this PC does not list is told as not changed.
  EXPECT_EQ(first["msg"], "1 cambio aplicado. 1 no se pudo.");
  EXPECT_EQ(first["errors"],
            Json::array({"Windows no mostró este elemento esta vez, así que no se cambió: vuelve a leer "
                         "Windows ligero."}));
  const Json again = api_slim_apply(state(), set, false);
  EXPECT_EQ(again["done"], Json::array({"SysMain"}));  // applied again, and counted
  EXPECT_EQ(state().doc.snapshot()["backup"]["svc:SysMain"],
            (Json{{"start", 2}, {"delayed", 1}, {"running", true}}));

  const Json none = api_slim_apply(state(), Json{{"preset", "restaurar"}}, false);
  EXPECT_EQ(none["done"], Json::array({"SysMain"}));
  const Json nothing = api_slim_apply(state(), Json{{"preset", "restaurar"}}, false);
  EXPECT_EQ(nothing["done"], Json::array());
  EXPECT_EQ(nothing["msg"], "0 cambios aplicados.");
}

// An item put back by hand is as its backup again: it is no longer counted as changed nor restored.
TEST_F(SlimApplyOnPc, OnlyWhatDiffersFromItsBackupIsRestored) {
  (void)slim_status(state(), true, false);
  const Json off = api_slim_apply(
      state(),
      Json{{"set", Json{{"reg:adid", "off"},
                        {"run:HKCU:Run:Spotify", "off"},
                        {"task:\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator",
                         "off"}}}},
      false);
  EXPECT_EQ(off["ok"], true) << base::json_compact(off["errors"]);
  EXPECT_EQ(off["msg"], "3 cambios aplicados.");  // no service: nothing to finish stopping
  EXPECT_EQ(off["presets"]["restaurar"], 3);

  (void)core::reg_write_value("HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\AdvertisingInfo",
                              "Enabled", core::RegDword{1});
  (void)core::reg_write_value(
      "HKCU", kApprovedRun, "Spotify",
      core::RegBinary{{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});  // enabled again, as Task Manager does
  const Json status = slim_status(state(), true, false);
  EXPECT_EQ((*find_item(status, "reg:adid"))["changed"], false);
  EXPECT_EQ((*find_item(status, "run:HKCU:Run:Spotify"))["changed"], false);
  EXPECT_EQ(status["presets"]["restaurar"], 1);
  const Json restored = api_slim_apply(state(), Json{{"preset", "restaurar"}}, false);
  EXPECT_EQ(restored["done"], Json::array({"Consolidator"}));
  EXPECT_EQ(restored["presets"]["restaurar"], 0);
}

// What Windows refuses is an error of the reply, and it is not recorded as applied.
TEST_F(SlimApplyOnPc, RefusalsAreReported) {
  test::refuse({"\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator", "DiagTrack"});
  (void)slim_status(state(), true, false);
  const Json reply = api_slim_apply(
      state(),
      Json{{"set",
            Json{{"task:\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator", "off"},
                 {"svc:DiagTrack", "off"},
                 {"reg:widgets", "off"}}}},
      false);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["errors"],
            Json::array({"Consolidator: ERROR: Access is denied.",
                         "Widgets y noticias: Solo informativo: hazlo a mano en Configuración de Windows."}));
  // sc.exe refused DiagTrack, and its registry key took the change instead.
  EXPECT_EQ(reply["done"], Json::array({"Experiencias del usuario y telemetría asociadas"}));
  EXPECT_EQ(reply["msg"], "1 cambio aplicado. 2 no se pudieron.");  // DiagTrack stopped all the same
  EXPECT_EQ(test::read_pc(kServices)[std::string(kServicesKey) + "DiagTrack\\Start"], Json::array({4, 4}));

  // A registry restore Windows refuses: a backup whose key cannot be written.
  (*state().doc.lock())["backup"]["reg:adid"] = Json::array({Json{{"h", "HKCU"},
                                                                  {"p", "Software\\" + std::string(300, 'k')},
                                                                  {"n", "Enabled"},
                                                                  {"old", Json::array({1, 4})}}});
  const base::Result<void> restore =
      slim_apply_item(state(), *find_item(slim_status(state(), false, false), "reg:adid"), "on");
  EXPECT_FALSE(restore.ok());
}

// A long refusal is cut at 160 characters, never inside one: the 160th here takes two bytes.
TEST_F(SlimApplyOnPc, ALongTaskRefusalIsCutAtAWholeCharacter) {
  const std::string task = "\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator";
  const std::string kept = "ERROR: " + std::string(152, 'x') + "ó";
  test::refuse({task + "\t  " + kept + " y más texto de Windows"});
  (void)slim_status(state(), true, false);
  const Json reply = api_slim_apply(state(), Json{{"set", Json{{"task:" + task, "off"}}}}, false);
  EXPECT_EQ(reply["errors"], Json::array({"Consolidator: " + kept}));
}

// A change whose way back the disk does not take is not made: the item stays as it is and is told.
TEST_F(SlimApplyOnPc, AnItemWhoseBackupCannotBeSavedIsNotChanged) {
  const std::string task = "\\Microsoft\\Windows\\Customer Experience Improvement Program\\Consolidator";
  (void)slim_status(state(), true, false);
  std::filesystem::create_directories(core::staging_path(state().path) / "x");
  const Json reply = api_slim_apply(state(), Json{{"set", Json{{"task:" + task, "off"}}}}, false);
  std::filesystem::remove_all(core::staging_path(state().path));
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["done"], Json::array());
  EXPECT_EQ(reply["errors"],
            Json::array({"Consolidator: No se pudo guardar cómo deshacerlo, así que no se cambió."}));
  EXPECT_NE(test::read_pc(kServices)["tasks.txt"].get<std::string>().find("Consolidator\tReady"),
            std::string::npos);
}

// A request that comes while another builds the status waits for that build and applies.
TEST_F(SlimApplyOnPc, ApplyDuringAStatusBuildWaitsForIt) {
  (void)slim_status(state(), true, false);
  *state().building.lock() = true;
  EXPECT_EQ(slim_status(state(), true, false), (Json{{"pending", true}}));
  auto applying = std::async(std::launch::async, [this] {
    return api_slim_apply(state(), Json{{"preset", "recomendado"}}, false);
  });
  EXPECT_EQ(applying.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout);
  *state().building.lock() = false;
  const Json reply = applying.get();
  EXPECT_EQ(reply["ok"], true);
  EXPECT_FALSE(reply["done"].empty());
  (void)api_slim_apply(state(), Json{{"preset", "restaurar"}}, false);
}

// A page opened while a change waits on a service is told that it runs, and told when it ends.
TEST_F(SlimApplyOnPc, AChangeUnderWayIsInEveryStatusUntilItEnds) {
  EXPECT_EQ(slim_status(state(), true, false)["working"], nullptr);
  test::hold({"SysMain"});
  auto applying = std::async(std::launch::async, [this] {
    return api_slim_apply(state(), Json{{"set", {{"svc:SysMain", "off"}}}}, false);
  });
  ASSERT_TRUE(vq::test::eventually([] {
    for (const std::string& call : test::stand_in_calls()) {
      if (call.find("config SysMain") != std::string::npos) return true;
    }
    return false;
  }));
  EXPECT_EQ(slim_status(state(), false, false)["working"], "apply");
  test::hold({});
  const Json reply = applying.get();
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["working"], nullptr);
  EXPECT_EQ(slim_status(state(), false, false)["working"], nullptr);
  (void)api_slim_apply(state(), Json{{"preset", "restaurar"}}, false);
}

// While a game runs the engine reads the pause settings on every tick; an undo waiting on sc.exe
// (up to 20 s a call) must not hold that up, nor a save.
TEST_F(SlimApplyOnPc, AChangeWaitingOnAServiceHoldsUpNeitherTheTickNorASave) {
  const Json status = slim_status(state(), true, false);
  const Json* found = find_item(status, "svc:SysMain");
  ASSERT_NE(found, nullptr);
  const Json sysmain = *found;
  test::hold({"SysMain"});
  auto changing = std::async(std::launch::async, [&] { return slim_apply_item(state(), sysmain, "on"); });
  ASSERT_TRUE(vq::test::eventually([] {
    for (const std::string& call : test::stand_in_calls()) {
      if (call.find("config SysMain") != std::string::npos) return true;
    }
    return false;
  }));

  auto reading = std::async(std::launch::async, [this] {
    const bool pause_on = slim_pause_state(state()).first;
    const bool close_on = slim_close_on(state());
    const std::string mode = slim_pause_mode(state());
    slim_state_save(state());
    return pause_on && close_on && mode == "standard";
  });
  constexpr auto kOneTick = std::chrono::seconds(1);
  const bool answered = reading.wait_for(kOneTick) == std::future_status::ready;
  test::hold({});
  EXPECT_TRUE(answered) << "the readers waited for the change";
  EXPECT_TRUE(reading.get());
  EXPECT_TRUE(changing.get().ok());
  EXPECT_EQ(test::read_pc(kServices)[std::string(kServicesKey) + "SysMain\\Start"], Json::array({3, 4}));
}

}  // namespace
}  // namespace vq::tweaks
