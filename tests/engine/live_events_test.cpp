/*
 * Checks how alerts enter the live feed and which of them may sound. take_live_event stores the
 * event in the FeedState it is given and returns whether to beep; the moment of the last beep is
 * kept in that state too, so calls on one state affect each other and separate states do not.
 * Times are passed in, so no test has to wait.
 */
#include "engine/live_events.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/live_feeds.h"

namespace vq::engine {
namespace {

using base::Json;

constexpr double kT0 = 1'700'000'000;
const BeepWish kPlaying{.beep_on = true, .game_watched = true, .cooldown = 4};

TEST(LiveEvents, CooldownSeparatesBeeps) {
  FeedState two_seconds, five_seconds;
  EXPECT_TRUE(take_live_event(two_seconds, "hitch", "red", "a", kT0, kPlaying));
  // Two seconds are less than the cooldown of 4. This refused event must not restart the wait, or
  // the next one, only 2 s later, would be silent as well.
  EXPECT_FALSE(take_live_event(two_seconds, "hitch", "red", "b", kT0 + 2, kPlaying));
  EXPECT_TRUE(
      take_live_event(two_seconds, "hitch", "red", "c", kT0 + 4, kPlaying));  // measured from the last beep

  EXPECT_TRUE(take_live_event(five_seconds, "hitch", "red", "a", kT0, kPlaying));
  EXPECT_TRUE(take_live_event(five_seconds, "lag", "yellow", "b", kT0 + 5, kPlaying));
}

TEST(LiveEvents, NotesNeverBeepAndNothingBeepsWithoutTheWishOrAGame) {
  FeedState feeds;
  EXPECT_FALSE(take_live_event(feeds, "info", "info", "GPU medida", kT0, kPlaying));
  EXPECT_FALSE(take_live_event(feeds, "hitch", "red", "x", kT0, {.beep_on = true, .game_watched = false}));
  EXPECT_FALSE(take_live_event(feeds, "hitch", "red", "x", kT0, {.beep_on = false, .game_watched = true}));
  // Silent events do not start the cooldown.
  EXPECT_TRUE(take_live_event(feeds, "lag", "red", "x", kT0 + 1, kPlaying));
  // All four events are stored, including the three that made no sound.
  EXPECT_EQ(feeds.live_events.size(), 4u);
  EXPECT_EQ(feeds.live_events[0],
            (Json{{"t", kT0}, {"kind", "info"}, {"level", "info"}, {"text", "GPU medida"}}));
}

TEST(LiveEvents, KeepsTheNewestThirty) {
  FeedState feeds;
  // One event more than the list holds: "0" is dropped and "1" becomes the oldest.
  for (int i = 0; i < 31; ++i) take_live_event(feeds, "hitch", "red", std::to_string(i), kT0 + i, {});
  ASSERT_EQ(feeds.live_events.size(), kMaxLiveEvents);
  EXPECT_EQ(feeds.live_events.front()["text"], "1");
  EXPECT_EQ(feeds.live_events.back()["text"], "30");

  // JSON text has no NaN, so such a time is stored as null and the event itself is kept.
  take_live_event(feeds, "hitch", "red", "late", std::numeric_limits<double>::quiet_NaN(), {});
  EXPECT_TRUE(feeds.live_events.back()["t"].is_null());
}

TEST(LiveEvents, CooldownComesFromTheConfigurationWhenANumber) {
  EXPECT_EQ(beep_cooldown(Json{{"alert_beep_cooldown", 10}}), 10);
  EXPECT_EQ(beep_cooldown(Json{{"alert_beep_cooldown", 1.5}}), 1.5);
  // Text is not converted, even when it spells a number.
  EXPECT_EQ(beep_cooldown(Json{{"alert_beep_cooldown", "10"}}), kDefaultBeepCooldownSecs);
  EXPECT_EQ(beep_cooldown(Json::object()), kDefaultBeepCooldownSecs);
}

}  // namespace
}  // namespace vq::engine
