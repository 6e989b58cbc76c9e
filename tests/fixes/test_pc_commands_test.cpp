// The QoS and Defender fixes against the test PC's own PowerShell: the policies and exclusions are
// where Windows keeps them, and after the revert the registry is as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/registry.h"
#include "fix_test_pc.h"
#include "fixes/defender_exclusions.h"
#include "fixes/program_services.h"

namespace vq::fixes::testing {
namespace {

using base::Json;
namespace fs = std::filesystem;

const std::pair<std::string, std::string> kQos{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\QoS"};
const std::pair<std::string, std::string> kExclusions{
    "HKLM", "SOFTWARE\\Microsoft\\Windows Defender\\Exclusions\\Paths"};

std::string policies_state() {
  std::string text;
  for (const std::string& name : core::reg_enum_keys(kQos.first, kQos.second)) {
    text += name + "\n" + registry_state({{kQos.first, kQos.second + "\\" + name}});
  }
  return text;
}

class TestPcCommandsTest : public FixTest {
 protected:
  void SetUp() override {
    FixTest::SetUp();
    context().services.run = core::run_program;
    _putenv_s("VQ_POWERSHELL_REFUSE", "");
    local_ = folder() / "local";
    fs::create_directories(local_ / "Activision");
    fs::create_directories(local_ / "D3DSCache");
    _putenv_s("LOCALAPPDATA", local_.string().c_str());
  }
  void TearDown() override {
    _putenv_s("VQ_POWERSHELL_REFUSE", "");
    FixTest::TearDown();
  }
  fs::path local_;
};

TEST_F(TestPcCommandsTest, QosAndDefenderFixesAreUndoneExactly) {
  const std::string policies = policies_state();
  const std::string excluded = registry_state({kExclusions});
  EXPECT_EQ(fix_point("qos_dscp")["ok"], true);
  EXPECT_EQ(core::reg_enum_keys(kQos.first, kQos.second).size(), 5u);
  const auto exe = core::reg_read_value("HKLM", kQos.second + "\\VQControl_BF6", "Application Name");
  ASSERT_TRUE(exe);
  EXPECT_EQ(*exe, core::RegValue(core::RegSz{"bf6.exe"}));

  const Json added = fix_point("defender_excl");
  EXPECT_EQ(added["msg"], "Listo: 2 cachés de shaders excluidas en Windows Defender.");
  EXPECT_NE(registry_state({kExclusions}), excluded);

  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(policies_state(), policies);
  EXPECT_EQ(registry_state({kExclusions}), excluded);
}

// PowerShell prints to a pipe in the console's code page unless asked for UTF-8, and on a Spanish
// Windows the user's folder often has an accent: the exclusions read back must match those made.
TEST_F(TestPcCommandsTest, ExclusionsOfAFolderWithAccentsAreReadBackAsMade) {
  const fs::path accented = folder() / L"Jos\u00e9 Mu\u00f1oz";
  fs::create_directories(accented / "Activision");
  _wputenv_s(L"LOCALAPPDATA", accented.wstring().c_str());
  const std::string excluded = registry_state({kExclusions});
  EXPECT_EQ(fix_point("defender_excl")["ok"], true);
  const auto plan = defender_exclusion_candidates(context(), Json::object());
  ASSERT_TRUE(plan);
  EXPECT_FALSE(plan->candidates.empty());
  EXPECT_TRUE(plan->missing.empty()) << plan->missing.front();
  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(registry_state({kExclusions}), excluded);
}

TEST_F(TestPcCommandsTest, ARefusalIsReportedAsSuchAndChangesNothing) {
  const std::string excluded = registry_state({kExclusions});
  _putenv_s("VQ_POWERSHELL_REFUSE", "1");
  EXPECT_EQ(fix_point("qos_dscp")["msg"], "Sin permisos: abre VQ Control como administrador.");
  const Json refused = fix_point("defender_excl");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(registry_state({kExclusions}), excluded);
  // Nothing was made or excluded, so the history holds no change.
  EXPECT_TRUE(history_->document().snapshot()["events"].empty());
  _putenv_s("VQ_POWERSHELL_REFUSE", "");
  revert_to(0);
}

}  // namespace
}  // namespace vq::fixes::testing

namespace vq::fixes::testing {
namespace {

// The plans and settings of the test PC's powercfg as it prints them.
std::string power_state() {
  std::string text = core::run_program("powercfg", {"/getactivescheme"}, 10).text;
  const char* plans[] = {"381b4222-f694-41f0-9685-ff5bb260df2e", "8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c",
                         "a1841308-3541-4fab-bc81-f71556f20b4a"};
  const std::pair<const char*, const char*> settings[] = {
      {"SUB_PROCESSOR", "PERFBOOSTMODE"},
      {"SUB_PROCESSOR", "PROCTHROTTLEMAX"},
      {"SUB_PCIEXPRESS", "ASPM"},
      {"SUB_DISK", "DISKIDLE"},
      {"2a737441-1930-4402-8d77-b2bebba308a3", "48e6b7a6-50f5-4782-a5d4-53bb8f07e226"},
      {"19cbb8fa-5279-450e-9fac-8a3d5fedd0c1", "12bbebe6-58d6-4636-95bb-3217ef867c1a"}};
  for (const char* plan : plans) {
    for (const auto& [sub, setting] : settings)
      text += core::run_program("powercfg", {"/q", plan, sub, setting}, 10).text;
  }
  return text;
}

class TestPcPowerTest : public FixTest {
 protected:
  void SetUp() override {
    FixTest::SetUp();
    FixServices services = program_fix_services();
    services.is_game_running = [] { return false; };
    context().services = std::move(services);
  }
};

TEST_F(TestPcPowerTest, EachPowerAndDeviceFixIsUndoneExactly) {
  for (const char* id :
       {"power_plan", "cpu_max_state", "usb_suspend", "wifi_power", "msi_mode", "nic_tune"}) {
    SCOPED_TRACE(id);
    const std::string before = power_state();
    const Json reply = fix_point(id);
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    const Json reverted = revert_to(0);
    EXPECT_EQ(reverted["ok"], true) << reverted.dump();
    EXPECT_EQ(power_state(), before);
  }
}

TEST_F(TestPcPowerTest, PowerPlanChangesThePlanOfThisPc) {
  const std::string before = power_state();
  const Json reply = fix_point("power_plan");
  EXPECT_NE(reply["msg"].get<std::string>().find("Plan cambiado a Equilibrado"), std::string::npos)
      << reply.dump();
  EXPECT_NE(power_state(), before);
  revert_to(0);
  EXPECT_EQ(power_state(), before);
}

}  // namespace
}  // namespace vq::fixes::testing
