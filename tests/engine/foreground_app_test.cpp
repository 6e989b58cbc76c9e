/*
 * Checks when the app in front becomes the one measured and when it is given up. foreground_moves
 * gets a fake desktop, a process list, the capture's timing and a clock value, and returns what to
 * take or drop. TargetState carries the pending app, the time of the last look and the apps
 * without frames from one call to the next, so the calls in a test must run in order of time. The
 * tests set and clear targets.foreground themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/foreground_choice.h"

namespace vq::engine {
namespace {

constexpr std::uint32_t kOwnPid = 1;

// The start time is derived from the pid so that a test can tell whose it got: pid 20 gives 520.
core::ProcInfo process(std::string name, std::uint32_t pid) {
  core::ProcInfo info;
  info.name = std::move(name);
  info.pid = pid;
  info.create_time = 500 + pid;
  return info;
}

// A desktop whose window in front and whose living processes the test sets.
struct FakeDesktop {
  std::optional<std::uint32_t> front;
  std::string title = "Untitled - Paint";
  std::set<std::uint32_t> dead;

  // The callbacks read the desktop through this, so later changes to front, title or dead show up
  // in them; the desktop must outlive the probe. A pid counts as alive unless it is in dead, even
  // one missing from the process list.
  DesktopProbe probe() {
    return DesktopProbe{
        .own_pid = kOwnPid,
        .foreground_pid = [this] { return front; },
        .foreground_title = [this] { return title; },
        .alive = [this](std::uint32_t pid) { return !dead.contains(pid); },
        .image_path = [](std::uint32_t) { return std::optional<std::string>("C:\\paint.exe"); }};
  }
};

const std::vector<core::ProcInfo> kProcesses{process("mspaint.exe", 20), process("Discord.exe", 21),
                                             process("vqcontrol.exe", kOwnPid), process("msedge.exe", 22),
                                             process("blender.exe", 23)};

TEST(ForegroundApp, AnAppInFrontForTwoLooksInARowIsTaken) {
  FakeDesktop desktop{.front = 20};
  TargetState targets;
  EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 100).take);
  EXPECT_TRUE(targets.foreground_pending);
  // Within two seconds nobody looks again.
  EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 101).take);

  // Two seconds after the look at 100 is exactly enough for a second look.
  const ForegroundMoves moves = foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 102);
  ASSERT_TRUE(moves.take);
  EXPECT_FALSE(moves.drop);
  EXPECT_EQ(moves.take->exe, "mspaint.exe");
  EXPECT_EQ(moves.take->pid, 20u);
  EXPECT_EQ(moves.take->path, "C:\\paint.exe");
  EXPECT_TRUE(moves.take->info.is_null());
  EXPECT_EQ(moves.take->create_time, 520);
  // The time of the look that took it, not of the first sighting at 100.
  EXPECT_EQ(moves.take->detected_at, 102);
  EXPECT_FALSE(targets.foreground_pending);
}

TEST(ForegroundApp, AnotherAppInBetweenStartsTheWaitAgain) {
  FakeDesktop desktop{.front = 20};
  TargetState targets;
  foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 100);
  desktop.front = 23;
  // The second look finds pid 23 instead of 20, so the count restarts: 102 is its first look and
  // 104 its second.
  EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 102).take);
  EXPECT_EQ(targets.foreground_pending_pid, 23u);
  EXPECT_TRUE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 104).take);
}

TEST(ForegroundApp, TheProgramItsWindowsAndTheExcludedAppsAreNeverMeasured) {
  struct Case {
    const char* what;
    std::optional<std::uint32_t> front;
    std::string title;
  };
  // Pid 23 is otherwise an acceptable app, so in its row the title alone rules it out.
  const std::vector<Case> cases{
      {"no window in front", std::nullopt, ""},
      {"the program itself", kOwnPid, ""},
      {"Discord", 21, "Discord"},
      {"the browser", 22, "News"},
      {"the program's page in any process", 23, "VQ Control - Inicio"},
      {"a process that left the list", 99, "Game"},
  };
  for (const Case& c : cases) {
    FakeDesktop desktop{.front = c.front, .title = c.title};
    TargetState targets;
    // Three looks, one more than an acceptable app needs; the check on pending below shows that
    // none of these even became a candidate.
    for (double now : {100.0, 102.0, 104.0}) {
      EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, now).take) << c.what;
    }
    EXPECT_FALSE(targets.foreground_pending) << c.what;
  }
}

TEST(ForegroundApp, AnAppThatDrawsNoFramesIsDroppedAndLeftAloneForTwoMinutes) {
  FakeDesktop desktop{.front = 20};
  TargetState targets;
  targets.foreground = CaptureTarget{.exe = "mspaint.exe", .pid = 20};
  targets.last_foreground_check = 100;
  // The last frame, at 90, is older than the capture's start at 100, so nothing was drawn since
  // and the silence is counted from 100.
  const CaptureTiming silent{.started_at = 100, .last_frame = 90};

  EXPECT_FALSE(
      foreground_moves(targets, desktop.probe(), kProcesses, silent, 108).drop);  // 8 s is not more than 8 s
  // Dropping does not wait for the two seconds between looks: this call comes half a second after
  // the previous one.
  const ForegroundMoves moves = foreground_moves(targets, desktop.probe(), kProcesses, silent, 108.5);
  EXPECT_TRUE(moves.drop);
  EXPECT_FALSE(moves.take);
  targets.foreground.reset();

  // Dropped at 108.5, the app is barred until 228.5, so 228 is still too early. The look at 230
  // makes it pending and the one at 232 takes it.
  for (double now : {110.0, 112.0, 200.0, 228.0}) {
    EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, now).take) << now;
  }
  EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 230).take);
  EXPECT_TRUE(foreground_moves(targets, desktop.probe(), kProcesses, std::nullopt, 232).take);
}

TEST(ForegroundApp, TheMeasuredAppIsKeptWhileItDrawsOrIsNotInFront) {
  FakeDesktop desktop{.front = 20};
  TargetState targets;
  targets.foreground = CaptureTarget{.exe = "mspaint.exe", .pid = 20};
  const CaptureTiming drawing{.started_at = 100, .last_frame = 130};
  // Ten seconds have passed since the frame at 130, but this capture has drawn since it started at
  // 100, so the app stays.
  EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, drawing, 140).drop);
  // Silent but behind another window: it may just be hidden.
  desktop.front = 22;
  EXPECT_FALSE(foreground_moves(targets, desktop.probe(), kProcesses, CaptureTiming{100, 90}, 150).drop);
  // It was not noted as an app without frames either, so no two-minute bar applies to it.
  EXPECT_TRUE(targets.no_frames.empty());
  // A process that ended is given up at once.
  desktop.dead.insert(20);
  // The end of the process outweighs the timing, which still says the app draws.
  EXPECT_TRUE(foreground_moves(targets, desktop.probe(), kProcesses, drawing, 151).drop);
}

}  // namespace
}  // namespace vq::engine
