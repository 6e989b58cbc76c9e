/*
 * Checks the path from a process name to the application shown to the user: is_system_process
 * filters, background_app_rule looks up known names, and classify_process sorts each process into
 * a list of the AppContext. The context grows with every new application and the returned index
 * points into its list, so the order of the calls decides the indexes expected here.
 */
#include "verdict/background_apps.h"

#include <gtest/gtest.h>

namespace vq::verdict {
namespace {

TEST(BackgroundApps, SystemProcessesTheToolsAndPythonAreNeverBlamed) {
  // Letter case does not matter, as "PY.EXE" shows, but the whole name has to match: "svchost"
  // without its extension and "system.exe.bak" are not taken for system processes.
  for (const char* exe : {"svchost.exe", "System", "Memory Compression", "PresentMon-x64.exe", "pythonw.exe",
                          "PY.EXE", "LibreHardwareMonitor.exe", "dwm.exe"}) {
    EXPECT_TRUE(is_system_process(exe)) << exe;
  }
  for (const char* exe : {"svchost", "system.exe.bak", "pyw.exe", "chrome.exe"}) {
    EXPECT_FALSE(is_system_process(exe)) << exe;
  }
}

TEST(BackgroundApps, RulesNameTheApplicationInTableOrder) {
  struct Case {
    const char* exe;
    const char* name;
    AppKind kind;
  };
  for (const Case& c :
       {Case{"Chrome.EXE", "Google Chrome", AppKind::web},
        Case{"NVIDIA Share.exe", "NVIDIA App (grabación/overlay)", AppKind::rec},
        Case{"upc.exe", "Launcher de juegos", AppKind::app},
        Case{"steamwebhelper.exe", "Steam", AppKind::app}, Case{"obs64.exe", "OBS Studio", AppKind::stream},
        Case{"GameBarFTServer.exe", "Xbox Game Bar", AppKind::rec},
        Case{"MsMpEng.exe", "Antivirus (Windows Defender)", AppKind::sys}}) {
    const auto app = background_app_rule(c.exe);
    ASSERT_TRUE(app) << c.exe;
    EXPECT_EQ(app->name, c.name) << c.exe;
    EXPECT_EQ(app->kind, c.kind) << c.exe;
  }
  // Starting with "obs" like obs64.exe is not enough to match a rule, and a name without one gives
  // no value.
  EXPECT_FALSE(background_app_rule("obs-browser-page.exe"));
}

TEST(BackgroundApps, ProcessesOfOneApplicationShareOneEntry) {
  AppContext context;
  context.game_exe_lower = "cod.exe";
  // Process 40 is registered as belonging to the suite under a name of its own, which the checks
  // below set against the name derived from the executable.
  context.suite_processes = {{40, "VQ Control"}};
  for (const char* exe : {"chrome.exe", "chrome.exe", "CHROME.exe"}) {
    EXPECT_EQ(classify_process(context, exe, 1).index, 0u);
  }
  // A different application takes the next index, and its helper process joins it instead of
  // opening a third entry.
  EXPECT_EQ(classify_process(context, "steam.exe", 2).index, 1u);
  EXPECT_EQ(classify_process(context, "steamwebhelper.exe", 3).index, 1u);
  // The game itself and a process without a name are left out of both lists.
  EXPECT_EQ(classify_process(context, "COD.exe", 4).kind, AppClass::Kind::ignored);
  EXPECT_EQ(classify_process(context, "", 5).kind, AppClass::Kind::ignored);

  EXPECT_EQ(classify_process(context, "vqtessane.exe", 6).kind, AppClass::Kind::suite);
  // The same executable now gives another entry, because a registered process id takes precedence
  // over the file name: id 6 becomes "VQ Tessane" and id 40 "VQ Control".
  EXPECT_EQ(classify_process(context, "vqtessane.exe", 40).kind, AppClass::Kind::suite);
  ASSERT_EQ(context.suite.size(), 2u);
  EXPECT_EQ(context.suite[0].name, "VQ Tessane");
  EXPECT_EQ(context.suite[1].name, "VQ Control");
  EXPECT_EQ(context.suite[0].kind, "");

  // Only the last extension is dropped, so "Battle.net" keeps its inner dot. ".hidden" has nothing
  // before its dot and becomes "?", and the first letter is capitalised even when accented.
  classify_process(context, "Battle.net.exe", std::nullopt);
  classify_process(context, ".hidden", std::nullopt);
  classify_process(context, "éclair.exe", std::nullopt);
  // Chrome and Steam plus the three just added; ignored and suite processes do not count here.
  ASSERT_EQ(context.background.size(), 5u);
  EXPECT_EQ(context.background[0].name, "Google Chrome");
  EXPECT_EQ(context.background[0].kind, "web");
  EXPECT_EQ(context.background[2].name, "Battle.net");
  EXPECT_EQ(context.background[3].name, "?");
  EXPECT_EQ(context.background[4].name, "Éclair");
  EXPECT_EQ(context.background[4].kind, "app");
}

}  // namespace
}  // namespace vq::verdict
