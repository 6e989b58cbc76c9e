#include "tweaks/slim_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vq::tweaks {
namespace {

TEST(SlimCatalog, HoldsEveryRowOnce) {
  EXPECT_EQ(windows_services().size(), 61u);
  EXPECT_EQ(pause_services().size(), 35u);
  EXPECT_EQ(telemetry_tasks().size(), 29u);
  EXPECT_EQ(privacy_tweaks().size(), 14u);
  EXPECT_EQ(slim_use_questions().size(), 14u);
  EXPECT_EQ(clean_rows().size(), 8u);
  EXPECT_EQ(slim_groups().size(), 7u);
  EXPECT_EQ(slim_subgroups().size(), 11u);

  std::set<std::string_view> names;
  for (const ServiceRow& row : windows_services()) names.insert(row.name);
  EXPECT_EQ(names.size(), 61u);
  std::set<std::string_view> uses;
  for (const LabelRow& row : slim_use_questions()) uses.insert(row.id);
  for (const ServiceRow& row : windows_services()) {
    EXPECT_TRUE(row.uses.empty() || uses.contains(row.uses)) << row.name;
  }
  const auto pause = pause_service_names();
  EXPECT_EQ(std::vector<std::string_view>(pause.begin(), pause.begin() + 3),
            (std::vector<std::string_view>{"wuauserv", "BITS", "DoSvc"}));
  const PrivacyTweak* telemetry = find_privacy_tweak("telemetry");
  ASSERT_NE(telemetry, nullptr);
  EXPECT_EQ(telemetry->settings.size(), 2u);
  EXPECT_EQ(find_privacy_tweak("ads")->settings.size(), 9u);
}

// Every path holds "Program Files" or "ProgramData": words that only sit inside them must not
// exclude a service or call a start-up entry vital.
TEST(SlimCatalog, PatternsMatchWordsNotPartsOfPaths) {
  struct Case {
    std::string text;
    bool excluded;
  };
  const Case cases[] = {
      {"FooSync Foo Sync c:\\program files\\foo\\foosync.exe", false},
      {"DataAgent Data Agent c:\\programdata\\agent\\agent.exe", false},
      {"AMD External Events Utility c:\\windows\\amdfendr.exe", true},
      {"ROG Live Service c:\\program files\\asus\\rog live service\\rog.exe", true},
      {"NVDisplay.ContainerLocalSystem NVIDIA Display Container LS c:\\x.exe", true},
      {"VQControlHelper VQ Control c:\\vq\\vq.exe", true},
  };
  for (const Case& c : cases) EXPECT_EQ(excluded_service_pattern().found_in(c.text), c.excluded) << c.text;

  struct StartupCase {
    std::string text;
    std::string_view rec;
  };
  const StartupCase startup[] = {
      {"Toolbox C:\\ProgramData\\Tool\\tool.exe", "optional"},
      {"AMDNoiseSuppression C:\\Program Files\\AMD\\ns.exe", "keep"},
      {"NvBackend discord", "keep"},  // the first pattern that matches decides
      {"Discord C:\\Users\\x\\AppData\\Local\\Discord\\Update.exe", "optional"},
      {"Spotify C:\\Users\\x\\AppData\\Roaming\\Spotify\\Spotify.exe", "off"},
      {"RtkAudUService C:\\Windows\\System32\\RtkAudUService64.exe", "keep"},
  };
  for (const StartupCase& c : startup) EXPECT_EQ(judge_startup_entry(c.text).rec, c.rec) << c.text;

  EXPECT_TRUE(per_user_service_pattern().found_in("CDPUserSvc_4f8a1"));
  EXPECT_FALSE(per_user_service_pattern().found_in("Service_12"));
  EXPECT_TRUE(updater_service_pattern().found_in("GoogleUpdaterService128.0"));
  EXPECT_FALSE(updater_service_pattern().found_in("MyGoogleUpdater"));
}

}  // namespace
}  // namespace vq::tweaks
