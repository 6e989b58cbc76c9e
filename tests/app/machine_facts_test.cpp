/*
 * Tests small pure helpers that turn raw machine data into facts: file names, processor text,
 * clock bytes and display lists. Unusable input gives no value.
 */
#include "app/machine_facts.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::app {
namespace {

using base::Json;

TEST(MachineFacts, PresentMonIsChosenByNameThenBuild) {
  using Names = std::vector<std::string>;
  // The exact name wins whatever its case or place in the list; next comes the x64 build, even
  // when an arm64 one is listed first.
  EXPECT_EQ(choose_presentmon(Names{"PresentMon-2.3.0-x64.exe", "PRESENTMON.EXE"}), "PRESENTMON.EXE");
  EXPECT_EQ(choose_presentmon(Names{"presentmon-arm64.exe", "PresentMon-2.3.0-x64.exe"}),
            "PresentMon-2.3.0-x64.exe");
  EXPECT_EQ(choose_presentmon(Names{"readme.txt", "PresentMon-1.9.exe"}), "PresentMon-1.9.exe");
  EXPECT_EQ(choose_presentmon(Names{"PresentMon.zip", "LibreHardwareMonitor"}), std::nullopt);
}

TEST(MachineFacts, ProcessorNameClockAndRefreshRate) {
  // `\xE3\x80\x80` is the ideographic space U+3000. The literal is split because the `8` after it
  // would otherwise join the hex escape.
  EXPECT_EQ(collapse_white_space("  AMD Ryzen 7\t 7800X3D\xE3\x80\x80"
                                 "8-Core  "),
            "AMD Ryzen 7 7800X3D 8-Core");
  // Little-endian: A0 0F 00 00 is 0x0FA0, or 4000.
  EXPECT_EQ(clock_of_raw(std::string("\xA0\x0F\x00\x00", 4)), 4000u);
  EXPECT_EQ(clock_of_raw(std::string("\xA0\x0F\x00\x00\x00\x00\x00\x00", 8)), 4000u);
  EXPECT_EQ(clock_of_raw("ab"), std::nullopt);

  const Json displays =
      Json::array({Json{{"primary", false}, {"max_hz", 60}}, Json{{"primary", true}, {"max_hz", 165}}});
  EXPECT_EQ(primary_max_hz(displays), 165.0);
  EXPECT_EQ(primary_max_hz(Json::array({Json{{"primary", false}, {"max_hz", 60}}})), std::nullopt);
}

}  // namespace
}  // namespace vq::app
