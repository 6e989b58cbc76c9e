// Registry values Windows refuses: a key name longer than the registry allows is refused here as a
// protected value would be on Windows.
#include <gtest/gtest.h>

#include "core/registry.h"
#include "tweaks/slim_apply.h"

namespace vq::tweaks {
namespace {

const std::string kRefusedPath = "SOFTWARE\\" + std::string(300, 'k');
constexpr const char* kWritable = "Software\\VQ Tweaks Test";

TEST(RegTweakApply, OnlyWhatWindowsItselfRefusedIsRememberedAsRefused) {
  const std::vector<RegSetting> refused{{"HKLM", kRefusedPath, "Value", 1}};
  const std::string text = "HKLM\\" + kRefusedPath + "\\Value";

  // Without administrator rights a machine value is refused for that alone: not remembered.
  std::vector<std::string> denied;
  const base::Result<void> unelevated = reg_tweak_apply("telemetry", refused, denied, false);
  EXPECT_EQ(unelevated.error(), "VQ Control no está abierta como administrador.");
  EXPECT_TRUE(denied.empty());

  const base::Result<void> elevated = reg_tweak_apply("widgets", refused, denied, true);
  EXPECT_EQ(
      elevated.error(),
      "Windows protege esa configuración en esta PC; apágalo a mano en Configuración › Personalización › "
      "Barra de tareas › Widgets.");
  EXPECT_EQ(denied, std::vector<std::string>{text});
  (void)reg_tweak_apply("widgets", refused, denied, true);
  EXPECT_EQ(denied.size(), 1u);  // each text at most once

  // One value written is a success; a value written again leaves the refused list.
  std::vector<RegSetting> mixed{{"HKCU", kWritable, "Value", 1}, {"HKLM", kRefusedPath, "Value", 1}};
  EXPECT_TRUE(reg_tweak_apply("copilot", mixed, denied, true).ok());
  std::vector<std::string> written_before{"HKCU\\" + std::string(kWritable) + "\\Value"};
  EXPECT_TRUE(reg_tweak_apply("copilot", {mixed[0]}, written_before, true).ok());
  EXPECT_TRUE(written_before.empty());
  core::reg_delete_value("HKCU", kWritable, "Value");
}

}  // namespace
}  // namespace vq::tweaks
