#include <gtest/gtest.h>

#include "app/side_task_rules.h"

namespace vq::app {
namespace {

constexpr std::string_view kTask =
    "<Task><Actions><Exec><Command>C:\\Apps\\Prog\\old.exe</Command><Arguments>--startup</Arguments>"
    "<WorkingDirectory>C:\\Apps\\Prog</WorkingDirectory></Exec></Actions></Task>";

TEST(StartupSideTasks, StaleTaskOfThisFolderIsRegisteredAgain) {
  EXPECT_EQ(judge_startup_task(kTask, "C:\\Apps\\Prog", "C:\\Apps\\Prog\\new.exe"), TaskVerdict::stale);
  EXPECT_EQ(judge_startup_task(kTask, "C:\\Apps\\Prog\\", "C:\\Apps\\Prog\\new.exe"), TaskVerdict::stale);
  EXPECT_EQ(judge_startup_task(kTask, "C:\\Apps\\Prog", "C:\\APPS\\prog\\OLD.exe"), TaskVerdict::current);
  EXPECT_EQ(judge_startup_task(kTask, "D:\\Other", "D:\\Other\\prog.exe"), TaskVerdict::other_installation);
}

TEST(StartupSideTasks, FolderAsWholeElementCounts) {
  const std::string_view xml = "<WorkingDirectory>C:\\Apps\\Prog</WorkingDirectory><Command>x.exe</Command>";
  EXPECT_EQ(judge_startup_task(xml, "c:\\apps\\prog", "C:\\Apps\\Prog\\new.exe"), TaskVerdict::stale);
  EXPECT_EQ(judge_startup_task(xml, "C:\\Apps\\Pro", "C:\\Apps\\Pro\\new.exe"),
            TaskVerdict::other_installation);
}

TEST(StartupSideTasks, WideOutputNoiseIsIgnored) {
  std::string xml;
  for (const char c : std::string_view("<Command>C:\\P\\a.exe</Command>")) {
    xml.push_back(c);
    xml.push_back('\0');
  }
  xml.insert(0, "\xEF\xBF\xBD");
  EXPECT_EQ(judge_startup_task(xml, "C:\\P", "C:\\P\\a.exe"), TaskVerdict::current);
}

TEST(StartupSideTasks, ShortcutStamp) {
  EXPECT_TRUE(shortcut_stamp_current("vqcontrol_v2.ico|exe"));
  EXPECT_TRUE(shortcut_stamp_current("vqcontrol_v2.ico|exe\r\n"));
  EXPECT_FALSE(shortcut_stamp_current("vqcontrol.ico|exe"));
  EXPECT_FALSE(shortcut_stamp_current(""));
}

TEST(StartupSideTasks, LegacyUpdateEntries) {
  EXPECT_TRUE(is_legacy_update_entry("paquete.zip"));
  EXPECT_TRUE(is_legacy_update_entry("Main.PY"));
  EXPECT_TRUE(is_legacy_update_entry("__pycache__"));
  EXPECT_FALSE(is_legacy_update_entry("nuevo"));
  EXPECT_FALSE(is_legacy_update_entry("a.pyc"));
}

}  // namespace
}  // namespace vq::app
