/*
 * Checks two edits made on text in memory: setting chosen options to their recommended values, and
 * commenting out thread lines. Both return the new text with a count of changed lines, and what
 * they do not change must come back byte for byte.
 */
#include "gamesettings/bf6_edits.h"

#include <gtest/gtest.h>

#include <vector>

namespace vq::gamesettings {
namespace {

TEST(Bf6Edits, OptionsTakeTheirRecommendedValuesAndKeepEveryOtherByte) {
  const std::string text =
      "GstRender.ShadowQuality 2\r\n"
      "  GstRender.OverallGraphicsQuality 3\r\n"
      "GstRender.MotionBlurWorld 0.500000\r\n"
      "GstRender.VSyncMode 0\r\n"
      "GstRender.EffectsQuality high\n"
      "\xff odd bytes stay\r\n"
      "GstRender.Other 1";
  // The first key is in lower case and still finds its line.
  const std::vector<std::string> keys{"gstrender.shadowquality", "GstRender.MotionBlurWorld",
                                      "GstRender.VSyncMode", "GstRender.EffectsQuality"};
  const Bf6TextEdit edit = edit_bf6_profile(text, keys);
  // Overall quality goes from 3 to 6 without being asked for, because ShadowQuality, a level
  // option, is among the keys. Its rewritten line loses the leading spaces. The value "high"
  // stays, although its key was given.
  EXPECT_EQ(edit.text,
            "GstRender.ShadowQuality 0\r\n"
            "GstRender.OverallGraphicsQuality 6\r\n"
            "GstRender.MotionBlurWorld 0.000000\r\n"
            "GstRender.VSyncMode 0\r\n"
            "GstRender.EffectsQuality high\n"
            "\xff odd bytes stay\r\n"
            "GstRender.Other 1");
  // Shadow quality, overall quality and motion blur count; VSyncMode already was 0.
  EXPECT_EQ(edit.changed, 3u);

  // Overall quality above the presets stays; without a level option it is not touched at all.
  EXPECT_EQ(edit_bf6_profile("GstRender.OverallGraphicsQuality 5\n",
                             std::vector<std::string>{"GstRender.ShadowQuality"})
                .changed,
            0u);
  EXPECT_EQ(
      edit_bf6_profile("GstRender.OverallGraphicsQuality 3", std::vector<std::string>{"GstRender.VSyncMode"})
          .changed,
      0u);
  EXPECT_EQ(edit_bf6_profile("x 1\n", std::vector<std::string>{"NotAnOption"}).text, "x 1\n");
}

TEST(Bf6Edits, ThreadLinesOfUserCfgBecomeComments) {
  const std::string text = "Thread.ProcessorCount 6\r\nRender.DrawScreenInfo 1\n  thread.jobthreadpriority 0";
  const Bf6TextEdit edit = switch_off_thread_lines(text);
  // The mark goes in front of the line's own leading spaces, which are kept.
  EXPECT_EQ(edit.text,
            "# (desactivado por VQ Control) Thread.ProcessorCount 6\r\nRender.DrawScreenInfo 1\n"
            "# (desactivado por VQ Control)   thread.jobthreadpriority 0");
  EXPECT_EQ(edit.changed, 2u);
  // A marked line is not matched again, so a second run adds no second mark.
  const Bf6TextEdit again = switch_off_thread_lines(edit.text);
  EXPECT_EQ(again.changed, 0u);
  EXPECT_EQ(again.text, edit.text);
}

}  // namespace
}  // namespace vq::gamesettings
