// Each registry fix applied and reverted on the test PC: the value changes, and after the revert
// every value and type of the keys it touched is as it was.
#include "fixes/registry_fixes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <tuple>

#include "core/registry.h"
#include "core/state_files.h"
#include "fix_test_pc.h"
#include "fixes/registry_backup.h"
#include "fixes/run_fix.h"

namespace vq::fixes::testing {
namespace {

using base::Json;
using Keys = std::vector<std::pair<std::string, std::string>>;

struct RegistryFixCase {
  std::string id;
  Keys keys;
  std::string hive, key, name;  // one value the fix changes
  Json after;
};

const std::string kDwm = "SOFTWARE\\Microsoft\\Windows\\Dwm";
const std::string kDirectX = "Software\\Microsoft\\DirectX\\UserGpuPreferences";
const std::string kGames =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile\\Tasks\\Games";
const std::string kProfile = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Multimedia\\SystemProfile";

std::vector<RegistryFixCase> cases() {
  return {
      {"hags",
       {{"HKLM", "SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers"}},
       "HKLM",
       "SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers",
       "HwSchMode",
       2},
      {"mmcss", {{"HKLM", kProfile}, {"HKLM", kGames}}, "HKLM", kGames, "Scheduling Category", "High"},
      {"game_mode",
       {{"HKCU", "Software\\Microsoft\\GameBar"}},
       "HKCU",
       "Software\\Microsoft\\GameBar",
       "AutoGameModeEnabled",
       1},
      {"game_dvr",
       {{"HKCU", "System\\GameConfigStore"},
        {"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\GameDVR"}},
       "HKCU",
       "System\\GameConfigStore",
       "GameDVR_Enabled",
       0},
      {"wu_p2p",
       {{"HKLM", "SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization"},
        {"HKLM", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\DeliveryOptimization\\Config"}},
       "HKLM",
       "SOFTWARE\\Policies\\Microsoft\\Windows\\DeliveryOptimization",
       "DODownloadMode",
       0},
      {"mouse_raw",
       {{"HKCU", "Control Panel\\Mouse"}},
       "HKCU",
       "Control Panel\\Mouse",
       "MouseThreshold1",
       "0"},
      {"mpo_off", {{"HKLM", kDwm}}, "HKLM", kDwm, "OverlayTestMode", 5},
      {"win_transp",
       {{"HKCU", "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"}},
       "HKCU",
       "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
       "EnableTransparency",
       0},
      {"auto_hdr",
       {{"HKCU", kDirectX}},
       "HKCU",
       kDirectX,
       "DirectXUserGlobalSettings",
       "SwapEffectUpgradeEnable=1;AutoHDREnable=0;"},
      {"win_vrr",
       {{"HKCU", kDirectX}},
       "HKCU",
       kDirectX,
       "DirectXUserGlobalSettings",
       "SwapEffectUpgradeEnable=1;AutoHDREnable=1;VRROptimizeEnable=1;"},
  };
}

class RegistryFixTest : public FixTest {
 protected:
  // The values these tests set by hand, put back as the test PC had them once each test is done.
  struct KeptValue {
    std::string hive, key, name;
    std::optional<core::RegValue> value;
  };

  void SetUp() override {
    FixTest::SetUp();
    for (const auto& [hive, key, name] :
         {std::tuple{"HKCU", kDirectX, "DirectXUserGlobalSettings"},
          std::tuple{"HKCU", std::string("Control Panel\\Mouse"), "MouseThreshold1"},
          std::tuple{"HKLM", kGames, "Priority"}, std::tuple{"HKLM", kDwm, "OverlayTestMode"},
          std::tuple{"HKCU", std::string("Software\\Microsoft\\GameBar"), "AllowAutoGameMode"}}) {
      kept_.push_back({hive, key, name, core::reg_read_value(hive, key, name)});
    }
    // The PC starts with a few values the fixes replace, of other types than theirs too.
    ASSERT_FALSE(core::reg_write_value("HKCU", kDirectX, "DirectXUserGlobalSettings",
                                       core::RegSz{"SwapEffectUpgradeEnable=1;AutoHDREnable=1;"}));
    ASSERT_FALSE(core::reg_write_value("HKCU", "Control Panel\\Mouse", "MouseThreshold1", core::RegSz{"6"}));
    ASSERT_FALSE(core::reg_write_value("HKLM", kGames, "Priority", core::RegDword{2}));
    ASSERT_FALSE(core::reg_write_value("HKLM", kDwm, "OverlayTestMode", core::RegQword{7}));
  }

  void TearDown() override {
    revert_to(0);
    for (const KeptValue& kept : kept_) {
      if (kept.value) {
        EXPECT_FALSE(core::reg_write_value(kept.hive, kept.key, kept.name, *kept.value));
      } else {
        core::reg_delete_value(kept.hive, kept.key, kept.name);
      }
    }
    FixTest::TearDown();
  }

  std::vector<KeptValue> kept_;
};

TEST_F(RegistryFixTest, EachFixChangesItsValueAndTheRevertPutsTheKeysBack) {
  for (const RegistryFixCase& fix : cases()) {
    SCOPED_TRACE(fix.id);
    const std::string before = registry_state(fix.keys);
    const Json reply = fix_point(fix.id);
    EXPECT_EQ(reply["ok"], true) << reply.dump();
    const auto value = core::reg_read_value(fix.hive, fix.key, fix.name);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(core::reg_value_to_json(*value), fix.after);

    const Json reverted = revert_to(0);
    EXPECT_EQ(reverted["ok"], true) << reverted.dump();
    EXPECT_EQ(registry_state(fix.keys), before);
  }
}

TEST_F(RegistryFixTest, MpoOnDeletesBothValuesAndItsRevertBringsThemBack) {
  const std::string before = registry_state({{"HKLM", kDwm}});
  EXPECT_EQ(fix_point("mpo_on")["reboot"], true);
  EXPECT_FALSE(core::reg_read_value("HKLM", kDwm, "OverlayTestMode"));
  revert_to(0);
  EXPECT_EQ(registry_state({{"HKLM", kDwm}}), before);
}

TEST_F(RegistryFixTest, TheBackupKeepsTheFirstValueAndEachPointItsOwn) {
  ASSERT_FALSE(
      core::reg_write_value("HKCU", "Software\\Microsoft\\GameBar", "AllowAutoGameMode", core::RegDword{0}));
  fix_point("game_mode");
  ASSERT_FALSE(
      core::reg_write_value("HKCU", "Software\\Microsoft\\GameBar", "AllowAutoGameMode", core::RegDword{3}));
  fix_point("game_mode");

  const Json& kept =
      backup_->lock()->document["reg"]["HKCU\\Software\\Microsoft\\GameBar\\AllowAutoGameMode"];
  EXPECT_EQ(kept["value"], 0);
  const Json events = history_->document().snapshot()["events"];
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["items"][1]["value"], 0);
  EXPECT_EQ(events[1]["items"][1]["value"], 3);
  EXPECT_EQ(events[1]["items"][1]["k"], "reg");
}

TEST_F(RegistryFixTest, AFailedWriteKeepsTheWritesBeforeItRecordedAndStopsTheRest) {
  const std::string too_long(300, 'k');
  const std::vector<RegWrite> writes{{"HKCU", "Software\\VQTest", "uno", core::RegDword{1}},
                                     {"HKCU", "Software\\VQTest", "dos", core::RegDword{2}},
                                     {"HKCU", too_long, "tres", core::RegDword{3}},
                                     {"HKCU", "Software\\VQTest", "cuatro", core::RegDword{4}}};
  history_->begin("Prueba", "correccion");
  const auto error = apply_reg_list(context(), writes);
  history_->commit();
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->starts_with("error ")) << *error;
  EXPECT_TRUE(core::reg_read_value("HKCU", "Software\\VQTest", "dos"));
  EXPECT_FALSE(core::reg_read_value("HKCU", "Software\\VQTest", "cuatro"));
  EXPECT_EQ(history_->document().snapshot()["events"][0]["items"].size(), 2u);
  const auto saved = core::read_json_file(folder() / "respaldo_cambios.json");
  ASSERT_TRUE(saved);
  EXPECT_TRUE((*saved)["reg"].contains("HKCU\\Software\\VQTest\\dos"));

  revert_to(0);
  EXPECT_EQ(registry_state({{"HKCU", "Software\\VQTest"}}), "");
}

// A key whose access list lets everyone read it and nobody write it, as Windows keeps keys an
// ordinary user may not change.
std::string read_only_key() {
  const std::string key = "Software\\VQTest\\Cerrada" + std::to_string(GetTickCount64());
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS) {
    return {};
  }
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  alignas(ACL) unsigned char buffer[256];
  auto* acl = reinterpret_cast<PACL>(buffer);
  InitializeAcl(acl, sizeof buffer, ACL_REVISION);
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
  AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone);
  SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
  RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, &descriptor);
  FreeSid(everyone);
  RegCloseKey(handle);
  return key;
}

TEST_F(RegistryFixTest, AWriteWindowsRefusesIsPermAndLeavesNoRecord) {
  const std::string locked = read_only_key();
  ASSERT_FALSE(locked.empty());
  const std::vector<RegWrite> writes{{"HKCU", "Software\\VQTest", "antes", core::RegDword{1}},
                                     {"HKCU", locked, "valor", core::RegDword{2}}};
  history_->begin("Prueba", "correccion");
  EXPECT_EQ(apply_reg_list(context(), writes), "PERM");
  history_->commit();
  const Json items = history_->document().snapshot()["events"][0]["items"];
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["name"], "antes");
  EXPECT_FALSE(backup_->lock()->document["reg"].contains("HKCU\\" + locked + "\\valor"));
  revert_to(0);
}

TEST(RegistryFixText, DirectXSettingsKeepOtherPiecesAndPutTheNewOneLast) {
  EXPECT_EQ(directx_settings_with("AutoHDREnable=1;;X=2", "AutoHDREnable", "0"), "X=2;AutoHDREnable=0;");
  EXPECT_EQ(directx_settings_with("autohdrenable=1;", "AutoHDREnable", "0"),
            "autohdrenable=1;AutoHDREnable=0;");
  EXPECT_EQ(directx_settings_with("", "VRROptimizeEnable", "1"), "VRROptimizeEnable=1;");
}

TEST(RegistryFixText, RefusalsAreNamedByKind) {
  EXPECT_EQ(reg_write_error_text(core::reg_write_error(5)), "PERM");
  EXPECT_EQ(reg_write_error_text(core::reg_write_error(87)), "error 87");
}

}  // namespace
}  // namespace vq::fixes::testing
