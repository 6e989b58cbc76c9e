// The fixes that go through powercfg and PowerShell, on a PC whose plans, QoS policies and Defender
// exclusions are plain values: each fix changes them and its revert puts them back exactly.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "fix_test_pc.h"
#include "fixes/defender_exclusions.h"
#include "fixes/power_fixes.h"
#include "fixes/qos_policies.h"
#include "fixes/run_fix.h"

namespace vq::fixes::testing {
namespace {

using base::Json;
namespace fs = std::filesystem;

constexpr const char* kBalanced = "381b4222-f694-41f0-9685-ff5bb260df2e";
constexpr const char* kHigh = "8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
constexpr const char* kUsb = "2a737441-1930-4402-8d77-b2bebba308a3/48e6b7a6-50f5-4782-a5d4-53bb8f07e226";

class PowerFixTest : public FixTest {
 protected:
  void SetUp() override {
    FixTest::SetUp();
    for (const char* plan : {kBalanced, kHigh}) {
      machine_.ac[plan] = {{"SUB_PROCESSOR/PERFBOOSTMODE", 0},
                           {"SUB_PCIEXPRESS/ASPM", 2},
                           {kUsb, 1},
                           {"SUB_DISK/DISKIDLE", 600},
                           {"SUB_PROCESSOR/PROCTHROTTLEMAX", 80},
                           {"19cbb8fa-5279-450e-9fac-8a3d5fedd0c1/12bbebe6-58d6-4636-95bb-3217ef867c1a", 3}};
    }
    FixServices& services = context().services;
    services.active_power_scheme = [this] {
      return std::optional(PowerScheme{machine_.active, machine_.names[machine_.active]});
    };
    services.processor_max_state = [this] {
      const std::int64_t ac =
          static_cast<std::int64_t>(machine_.ac[machine_.active]["SUB_PROCESSOR/PROCTHROTTLEMAX"]);
      return std::optional(std::pair<std::int64_t, std::int64_t>{ac, ac});
    };
    services.current_power_values = [this] {
      auto& plan = machine_.ac[machine_.active];
      return PowerValues{{"PERFBOOSTMODE", plan["SUB_PROCESSOR/PERFBOOSTMODE"]},
                         {"ASPM", plan["SUB_PCIEXPRESS/ASPM"]},
                         {"48e6b7a6-50f5-4782-a5d4-53bb8f07e226", plan[kUsb]},
                         {"DISKIDLE", plan["SUB_DISK/DISKIDLE"]}};
    };
  }
};

TEST_F(PowerFixTest, EachPowerFixChangesThePlanAndItsRevertPutsItBack) {
  struct Case {
    const char* id;
    const char* setting;  // in the plan that is active afterwards
    std::uint64_t after;
  };
  for (const Case& fix :
       {Case{"power_plan", "SUB_PCIEXPRESS/ASPM", 0},
        Case{"cpu_max_state", "SUB_PROCESSOR/PROCTHROTTLEMAX", 100}, Case{"usb_suspend", kUsb, 0},
        Case{"wifi_power", "19cbb8fa-5279-450e-9fac-8a3d5fedd0c1/12bbebe6-58d6-4636-95bb-3217ef867c1a", 0}}) {
    SCOPED_TRACE(fix.id);
    const std::string before = machine_.state();
    const Json reply = fix_point(fix.id);
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(machine_.ac[machine_.active][fix.setting], fix.after);
    const Json reverted = revert_to(0);
    EXPECT_EQ(reverted["ok"], true) << reverted.dump();
    EXPECT_EQ(machine_.state(), before);
  }
}

TEST_F(PowerFixTest, PowerPlanLeavesAHighPerformancePlanForBalancedAndTunesIt) {
  const Json reply = fix_point("power_plan");
  EXPECT_EQ(reply["msg"],
            "Plan cambiado a Equilibrado (compatible con Thread Director) y 4 opciones de turbo/PCIe/USB "
            "ajustadas.");
  EXPECT_EQ(machine_.active, kBalanced);
  EXPECT_EQ(machine_.ac[kBalanced]["SUB_PROCESSOR/PERFBOOSTMODE"], 2u);
  EXPECT_EQ(machine_.ac[kBalanced]["SUB_DISK/DISKIDLE"], 0u);
  const Json again = fix_point("power_plan");
  EXPECT_EQ(again["msg"], "Plan conservado; 0 opciones de turbo/PCIe/USB ajustadas.");
  // The plan kept the second time is recorded, as every run of the fix records the plan in force.
  const Json items = history_->document().snapshot()["events"].back().value("items", Json::array());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["k"], "power_scheme");
  // The backup keeps the plan from before the first change.
  EXPECT_EQ(backup_->lock()->document["power_scheme"], kHigh);
}

// A plan of the player's own, none of whose settings powercfg gave: the fix can change nothing, and
// says so rather than reporting the plan as tuned.
TEST_F(PowerFixTest, APlanWhoseSettingsCannotBeReadIsNotToldAsTuned) {
  machine_.active = kBalanced;
  context().services.current_power_values = [] { return PowerValues{}; };
  const std::string before = machine_.state();
  const Json backup_before = backup_->lock()->document;
  const Json reply = fix_point("power_plan");
  EXPECT_EQ(reply, (Json{{"ok", false},
                         {"msg",
                          "No se pudo leer ninguna opción de turbo, PCI Express ni USB de tu plan de energía "
                          "(powercfg no dio sus valores): no se cambió nada."}}));
  EXPECT_EQ(machine_.state(), before);
  EXPECT_TRUE(history_->document().snapshot().value("events", Json::array()).empty());
  EXPECT_EQ(backup_->lock()->document, backup_before);
}

// A device query Windows did not answer looked at nothing: the fix is not told as already done.
TEST_F(FixTest, ADeviceQueryWithoutAnswerChangesNothingAndSaysSo) {
  context().services.msi_devices = [] { return std::optional<std::vector<MsiCandidate>>(); };
  context().services.nic_changes = [] { return std::optional<std::vector<NicChange>>(); };
  for (const char* id : {"msi_mode", "nic_tune"}) {
    const Json reply = fix_point(id);
    EXPECT_EQ(reply["ok"], false) << id;
    EXPECT_NE(reply["msg"].get<std::string>().find("no se cambió nada"), std::string::npos) << reply;
  }
  EXPECT_TRUE(history_->document().snapshot().value("events", Json::array()).empty());
}

// The processor state goes back into the plan it was read from, even when another plan is active
// by the time of the revert.
TEST_F(PowerFixTest, CpuMaxStateGoesBackIntoItsOwnPlan) {
  machine_.active = kBalanced;
  fix_point("cpu_max_state");
  machine_.active = kHigh;
  machine_.ac[kHigh]["SUB_PROCESSOR/PROCTHROTTLEMAX"] = 90;
  revert_to(0);
  EXPECT_EQ(machine_.ac[kBalanced]["SUB_PROCESSOR/PROCTHROTTLEMAX"], 80u);
  EXPECT_EQ(machine_.ac[kHigh]["SUB_PROCESSOR/PROCTHROTTLEMAX"], 90u);
}

TEST_F(PowerFixTest, AFailingPowercfgIsNeverReportedAsDone) {
  machine_.refuse_setacvalueindex = true;
  EXPECT_EQ(fix_point("cpu_max_state")["ok"], false);
  EXPECT_EQ(fix_point("power_plan")["ok"], false);
  EXPECT_EQ(fix_point("usb_suspend")["msg"], "Error: Acceso denegado.");
  // The revert's powercfg fails too: its items fail with the reason.
  const Json reverted = revert_to(0);
  EXPECT_EQ(reverted["ok"], false);
  EXPECT_FALSE(reverted["errors"].empty());
}

TEST_F(FixTest, QosPoliciesAreMadeAfreshAndRemovedByTheRevert) {
  fix_point("qos_dscp");
  const Json reply = fix_point("qos_dscp");
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(machine_.qos, qos_policy_names());
  const Json item = history_->document().snapshot()["events"][1]["items"][0];
  EXPECT_EQ(item["k"], "qos_dscp");
  EXPECT_EQ(item["keys"].size(), 5u);
  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_TRUE(machine_.qos.empty());
}

TEST_F(FixTest, AQosScriptThatMadeNothingLeavesNoChangeAndOneStoppedPartWayIsUndone) {
  machine_.refuse_powershell = true;
  const Json reply = fix_point("qos_dscp");
  EXPECT_EQ(reply, Json({{"ok", false}, {"msg", "Sin permisos: abre VQ Control como administrador."}}));
  machine_.refuse_powershell = false;
  machine_.qos_allowed = 0;
  EXPECT_EQ(fix_point("qos_dscp")["ok"], false);
  EXPECT_TRUE(history_->document().snapshot()["events"].empty());

  machine_.qos_allowed = 2;
  EXPECT_EQ(
      fix_point("qos_dscp")["msg"],
      "Error: New-NetQosPolicy : The policy store is busy. Algunas políticas sí se crearon y quedan en el "
      "historial de cambios para deshacerlas.");
  EXPECT_EQ(machine_.qos.size(), 2u);
  const Json events = history_->document().snapshot()["events"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["items"][0]["keys"].size(), 5u);
  revert_to(0);
  EXPECT_TRUE(machine_.qos.empty());
}

TEST(QosText, FailuresAreNamedByWhatPowerShellSaid) {
  EXPECT_EQ(qos_failure_text("Acceso denegado."), "PERM");
  EXPECT_EQ(qos_failure_text("  \r\n"), "No se pudieron crear las políticas QoS de Windows.");
  EXPECT_EQ(qos_failure_text(std::string(500, 'x')).size(), 180u);
  EXPECT_EQ(qos_failure_text(std::string(200, 'x') + "ñ").size(), 180u);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "é";
  EXPECT_EQ(qos_failure_text(text).size(), 360u);
}

// The game's folder and three shader caches under a LOCALAPPDATA of the test's own, none excluded
// yet; the local folder.
fs::path make_game_folders(const fs::path& folder, FixServices& services) {
  const fs::path local = folder / "local";
  for (const char* sub : {"Activision", "NVIDIA\\DXCache", "D3DSCache"}) fs::create_directories(local / sub);
  fs::create_directories(folder / "Games" / "Call of Duty");
  _putenv_s("LOCALAPPDATA", local.string().c_str());
  const std::string install = (folder / "Games" / "Call of Duty").string();
  Json info = {{"installs", {{"cod", Json::array({{{"path", install}}, {{"path", install}}})}}}};
  services.analysis_info = [info] { return info; };
  return local;
}

class DefenderFixTest : public FixTest {
 protected:
  void SetUp() override {
    FixTest::SetUp();
    local_ = make_game_folders(folder(), context().services);
  }
  fs::path local_;
};

TEST_F(DefenderFixTest, MissingFoldersAreExcludedAndTheRevertRemovesThem) {
  machine_.exclusions = {(local_ / "ACTIVISION\\").string()};
  const Json reply = fix_point("defender_excl");
  EXPECT_EQ(reply["msg"], "Listo: 1 carpeta del juego y 2 cachés de shaders excluidas en Windows Defender.");
  EXPECT_EQ(machine_.exclusions.size(), 4u);
  EXPECT_EQ(fix_point("defender_excl")["msg"],
            "1 carpeta del juego y 3 cachés de shaders ya estaban excluidas en Windows Defender.");
  revert_to(0);
  EXPECT_EQ(machine_.exclusions, std::vector<std::string>{(local_ / "ACTIVISION\\").string()});
}

// The reply counts the game's folders and the shader caches each as what they are, also when the
// analysis found no install or the PC has none of the folders at all.
TEST_F(DefenderFixTest, TheReplyNamesTheKindsOfFolderItCounts) {
  const std::string install = (folder() / "Games" / "Call of Duty").string();
  struct Case {
    bool installs_known;
    std::vector<std::string> excluded;
    bool ok;
    std::string msg;
  };
  const std::vector<Case> cases{
      {false, {}, true, "Listo: 3 cachés de shaders excluidas en Windows Defender."},
      {false,
       {(local_ / "NVIDIA").string(), local_.string()},
       true,
       "3 cachés de shaders ya estaban excluidas en Windows Defender."},
      {true, {local_.string()}, true, "Listo: 1 carpeta del juego excluida en Windows Defender."},
      {true,
       {install, (local_ / "NVIDIA").string(), (local_ / "D3DSCache").string()},
       true,
       "Listo: 1 caché de shaders excluida en Windows Defender."},
  };
  const Json info = context().services.analysis_info();
  for (const Case& c : cases) {
    machine_.exclusions = c.excluded;
    context().services.analysis_info = [&] { return c.installs_known ? info : Json::object(); };
    const Json reply = fix_point("defender_excl");
    EXPECT_EQ(reply["ok"], c.ok) << c.msg;
    EXPECT_EQ(reply["msg"], c.msg);
  }

  // No game folder known and no shader cache on this PC: nothing is said to be excluded.
  fs::remove_all(local_);
  context().services.analysis_info = [] { return Json::object(); };
  const std::size_t points = history_->document().snapshot()["events"].size();
  EXPECT_EQ(fix_point("defender_excl"),
            Json({{"ok", false},
                  {"msg",
                   "No se encontró ninguna carpeta del juego ni caché de shaders en esta PC: no hay nada "
                   "que excluir en Windows Defender."}}));
  EXPECT_EQ(history_->document().snapshot()["events"].size(), points);
}

TEST_F(DefenderFixTest, AnUnreadableExclusionListIsSaidAndChangesNothing) {
  machine_.defender_unreadable = true;
  EXPECT_EQ(fix_point("defender_excl"),
            Json({{"ok", false}, {"msg", "No se pudo leer la lista de exclusiones de Windows Defender."}}));
  EXPECT_TRUE(machine_.exclusions.empty());
}

TEST_F(DefenderFixTest, ExclusionsMadeBeforeARefusalAreRecordedAndReverted) {
  machine_.adds_allowed = 1;
  const Json reply = fix_point("defender_excl");
  EXPECT_EQ(reply["ok"], false);
  EXPECT_NE(reply["msg"].get<std::string>().find("No se pudo excluir"), std::string::npos);
  EXPECT_TRUE(reply["msg"].get<std::string>().ends_with(
      " 1 carpeta sí quedó excluida y está en el historial de cambios para deshacerlo."))
      << reply["msg"];
  ASSERT_EQ(machine_.exclusions.size(), 1u);
  revert_to(0);
  EXPECT_TRUE(machine_.exclusions.empty());
}

// A kill lands between any two steps of a fix or of its revert: whatever the fix had done by then is
// in the history with its way back, and "undo everything" after the next start puts the PC back as
// it was, also when it finishes a revert that was cut off.
class KilledFixTest : public PowerFixTest {
 protected:
  void SetUp() override {
    PowerFixTest::SetUp();
    make_game_folders(folder(), context().services);
    pristine_ = machine_;
  }

  // The PC as it was, with no history and no backup.
  void start_afresh() {
    machine_ = pristine_;
    fs::remove(folder() / "historial_cambios.json");
    fs::remove(folder() / "respaldo_cambios.json");
    restart();
  }

  // The work, ended at its `step`th step: whether the kill came before it was done.
  bool killed_during(int step, const std::function<void()>& work) {
    kill_at(step);
    bool killed = false;
    try {
      work();
    } catch (const Killed&) {
      killed = true;
    }
    restart();
    return killed;
  }

  FakeMachine pristine_;
};

TEST_F(KilledFixTest, AFixOrItsRevertEndedAtAnyStepIsUndoneExactly) {
  for (const char* id : {"power_plan", "cpu_max_state", "usb_suspend", "qos_dscp", "defender_excl"}) {
    for (const bool during_revert : {false, true}) {
      bool killed = true;
      for (int step = 1; killed; ++step) {
        SCOPED_TRACE(
            fmt::format("{}, killed at step {} of the {}", id, step, during_revert ? "revert" : "fix"));
        start_afresh();
        const std::string before = machine_.state();
        if (during_revert) {
          fix_point(id);
          killed = killed_during(step, [this] { revert_to(0); });
        } else {
          killed = killed_during(step, [this, id] { fix_point(id); });
        }
        const Json undone = revert_to(0);
        EXPECT_EQ(undone["ok"], true) << undone.dump();
        EXPECT_EQ(machine_.state(), before);
      }
    }
  }
}

TEST(DefenderText, TheAddLineQuotesTheFolder) {
  EXPECT_EQ(defender_add_command("C:\\It's"),
            "Add-MpPreference -ExclusionPath 'C:\\It''s' -ErrorAction Stop");
}

}  // namespace
}  // namespace vq::fixes::testing
