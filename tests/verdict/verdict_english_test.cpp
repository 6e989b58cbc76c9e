/*
 * Builds a whole verdict in Spanish, passes it through the JSON translator and compares the
 * English result, so a sentence reworded on either side shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/translation.h"
#include "verdict/capture_verdict.h"
#include "verdict_fixture.h"

namespace vq::verdict {
namespace {

using base::Json;

TEST(VerdictEnglish, FindingsAndSummaryReadInEnglish) {
  Json capture = testing::steady_capture();
  // The loop plants 30 spikes. Consecutive ones end 194 × 10 + 60 = 2000 ms apart, which gives the
  // 2.0 s period, and 20 and 10 ms busy out of 60 puts them down to waiting.
  for (std::size_t i = 194; i < 6000; i += 195) testing::put_spike(capture, i, 60, 20, 10);
  capture["sensor_stats"]["srv_ping"] = {{"avg", 85}, {"max", 90}};
  // The cap is twice the 100 FPS average, so the remark must say that it was not reached.
  capture["context"]["fps_caps"] = {{"game", 200}};
  const Json english = common::translate_json(build_session_verdict(capture));
  EXPECT_EQ(
      english["text"],
      "Stuttery: 100 FPS on average with a 1% low of 90 (90 % of the average). Main things to address: 30 "
      "noticeable stutters (30.0 per minute); the stutters repeat every 2.0 s.");
  EXPECT_EQ(
      english["findings"][0]["detail"],
      "Frames of 50 ms or more (normal was 10.0 ms); the worst lasted 60 ms. By source: 30 from waiting.");
  EXPECT_EQ(english["findings"][3]["title"], "Unstable connection: ping of 85 ms to the server");
  EXPECT_EQ(english["findings"][3]["area"], "Network");
  EXPECT_EQ(english["good"][0],
            "There is a 200 FPS cap (the game), but the FPS did not reach it: the limit is the hardware or "
            "the game "
            "(see below).");
}

}  // namespace
}  // namespace vq::verdict
