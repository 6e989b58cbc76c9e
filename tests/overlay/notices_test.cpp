/*
 * Checks the rules behind the notices without opening a window: how long a queued notice stays and
 * how many may wait, what the progress card writes, and when the capture's notice appears or goes.
 * Time is passed in as plain seconds, so no test waits.
 */
#include "overlay/notices.h"

#include <gtest/gtest.h>

namespace vq::overlay {
namespace {

TEST(NoticeQueue, ShowsEachForItsTimeAndDropsAFifthWaiting) {
  NoticeQueue queue;
  EXPECT_TRUE(queue.push({"A", {}, 0, 0}));
  EXPECT_TRUE(queue.push({"B", {}, 0, 2}));
  // A length of 0 or below means the default five seconds. Time runs from when a notice is first
  // shown, not from its push: A 100 to 105, B to 107, C to 112.
  EXPECT_TRUE(queue.push({"C", {}, 0, -1}));
  EXPECT_TRUE(queue.push({"D", {}, 0, 0}));
  EXPECT_FALSE(queue.push({"E", {}, 0, 0}));

  EXPECT_EQ(queue.current(100)->title, "A");
  EXPECT_EQ(queue.current(104.9)->title, "A");  // the default five seconds
  EXPECT_EQ(queue.current(105)->title, "B");
  EXPECT_TRUE(queue.push({"E", {}, 0, 0}));  // room again once one is on screen
  EXPECT_EQ(queue.current(107)->title, "C");
  EXPECT_EQ(queue.current(112)->title, "D");
  EXPECT_EQ(queue.current(117)->title, "E");
  EXPECT_FALSE(queue.current(122).has_value());
}

TEST(ProgressNotice, LineAndBarFollowTheActivity) {
  EXPECT_EQ(progress_line(90, 45, false, 3), "45 / 90 s");
  EXPECT_EQ(progress_line(90, 120, false, 3), "90 / 90 s");
  EXPECT_EQ(progress_line(0, 12, true, 3), "12 s");
  // Without a planned length or a running activity the last argument is shown, cut down to whole
  // seconds.
  EXPECT_EQ(progress_line(0, 0, false, 7.9), "7 s");
  EXPECT_FLOAT_EQ(*progress_share(90, 45), 0.5F);
  EXPECT_FLOAT_EQ(*progress_share(90, 900), 1.0F);
  EXPECT_FALSE(progress_share(0, 5).has_value());
}

TEST(ProgressNotice, TheCaptureNoticeIsShownOnceAndHiddenWhenTheCaptureEnds) {
  bool shown = false;
  EXPECT_EQ(capture_notice_change(shown, false), CaptureNoticeChange::none);
  EXPECT_EQ(capture_notice_change(shown, true), CaptureNoticeChange::show);
  EXPECT_EQ(capture_notice_change(shown, true), CaptureNoticeChange::none);
  EXPECT_EQ(capture_notice_change(shown, false), CaptureNoticeChange::hide);
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace vq::overlay
