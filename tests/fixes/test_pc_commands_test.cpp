// The QoS and Defender fixes against the test PC's own PowerShell: the policies and exclusions are
// where Windows keeps them, and after the revert the registry is as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/registry.h"
#include "fix_test_pc.h"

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
  EXPECT_EQ(added["msg"], "Listo: 2 carpeta(s) del juego y cachés de shaders excluidas en Windows Defender.");
  EXPECT_NE(registry_state({kExclusions}), excluded);

  EXPECT_EQ(revert_to(0)["ok"], true);
  EXPECT_EQ(policies_state(), policies);
  EXPECT_EQ(registry_state({kExclusions}), excluded);
}

TEST_F(TestPcCommandsTest, ARefusalIsReportedAsSuchAndChangesNothing) {
  const std::string excluded = registry_state({kExclusions});
  _putenv_s("VQ_POWERSHELL_REFUSE", "1");
  EXPECT_EQ(fix_point("qos_dscp")["msg"], "Sin permisos: abre VQ Control como administrador.");
  const Json refused = fix_point("defender_excl");
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(registry_state({kExclusions}), excluded);
  // Nothing was excluded, so nothing about Defender is in the history.
  for (const Json& point : history_->document().snapshot()["events"]) {
    for (const Json& item : point["items"]) EXPECT_NE(item["k"], "defender_excl");
  }
  _putenv_s("VQ_POWERSHELL_REFUSE", "");
  revert_to(0);
}

}  // namespace
}  // namespace vq::fixes::testing
