/*
 * Checks the list of running monitoring apps built from a process list, and the micro-spike block
 * built from a frame hub. For the latter, push_frames fills the hub, newest_frames_spanning copies
 * the newest frames that cover a time span into a window owned by the caller, and micro_spikes
 * fills that window itself before judging it.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/micro_spikes.h"
#include "engine/poller_apps.h"

namespace vq::engine {
namespace {

core::ProcInfo process(std::string name, std::uint32_t pid) {
  core::ProcInfo info;
  info.name = std::move(name);
  info.pid = pid;
  return info;
}

TEST(PollerApps, OneItemPerAppInListOrderWithoutTheProgramsOwnProcesses) {
  const std::vector<core::ProcInfo> processes{
      process("explorer.exe", 10),   process("HWiNFO64.EXE", 11),  process("LibreHardwareMonitor.exe", 12),
      process("hwinfo32.exe", 13),   process("Core Temp.exe", 14), process("librehardwaremonitor.exe", 15),
      process("wallpaper64.exe", 16)};
  // Pid 12 is the program's own, so LibreHardwareMonitor first counts at pid 15 and lands after
  // Core Temp at pid 14. Pids 11 and 13 merge into one HWiNFO, whatever the letter case.
  const base::Json apps = running_poller_apps(processes, {12});
  const base::Json expected = base::Json::array({
      {{"name", "HWiNFO"}, {"kind", "sensores"}},
      {{"name", "Core Temp"}, {"kind", "sensores"}},
      {{"name", "LibreHardwareMonitor"}, {"kind", "sensores"}},
      {{"name", "Wallpaper Engine"}, {"kind", "fondo animado (usa la GPU)"}},
  });
  EXPECT_EQ(apps, expected);
  EXPECT_FALSE(known_poller_app("presentmon-x64.exe"));
  EXPECT_EQ(known_poller_app("presentmon.exe")->name, "PresentMon (otro)");
}

void push_frames(frames::FrameHub& hub, std::size_t count, double ft) {
  frames::ParsedRow row;
  row.ft = ft;
  // The time stamps lie one second apart whatever `ft` is, so the window sizes expected below
  // follow from the sum of frame times, not from the stamps.
  for (std::size_t i = 0; i < count; ++i) frames::push_frame(hub, row, 1000.0 + static_cast<double>(i));
}

TEST(MicroSpikes, TheWindowEndsWithTheFrameThatReachesTwentySeconds) {
  frames::FrameHub hub;
  frames::FrameSeries window;
  // The window takes 50 of them, since 50 x 400 ms is exactly 20,000 ms.
  push_frames(hub, 100, 400);  // 40 s of frames at 2.5 FPS
  newest_frames_spanning(hub, 20'000, window);
  EXPECT_EQ(window.ft.size(), 50u);
  EXPECT_EQ(window.gb.size(), 50u);
  EXPECT_TRUE(micro_spikes(hub, window).is_null()) << "fewer than 60 frames in 20 s";

  // 2000 x 10 ms fills the window exactly, which leaves the slow frames outside it.
  push_frames(hub, 2000, 10);  // 20 s at 100 FPS
  newest_frames_spanning(hub, 20'000, window);
  EXPECT_EQ(window.ft.size(), 2000u);
  EXPECT_TRUE(micro_spikes(hub, window).is_object());
}

TEST(MicroSpikes, AllKeptFramesWhenTheyNeverReachTheWindow) {
  frames::FrameHub hub;
  frames::FrameSeries window;
  // Only 1.12 s of play, but 70 frames are enough for a result.
  push_frames(hub, 70, 16);
  newest_frames_spanning(hub, 20'000, window);
  EXPECT_EQ(window.ft.size(), 70u);
  EXPECT_TRUE(micro_spikes(hub, window).is_object());
}

// Each tick refills the same storage: a window taken afresh every second made the resident size swing.
TEST(MicroSpikes, ATickRefillsTheStorageOfTheLastOne) {
  frames::FrameHub hub;
  frames::FrameSeries window;
  push_frames(hub, 3000, 10);
  ASSERT_TRUE(micro_spikes(hub, window).is_object());
  // The addresses are taken while the window holds 2000 frames; refilling it with 50 fits that
  // capacity and must not move them.
  const double* ft_storage = window.ft.data();
  const std::optional<double>* cw_storage = window.cw.data();

  push_frames(hub, 100, 400);  // slower frames: the 20 s now hold 50 of them
  newest_frames_spanning(hub, 20'000, window);
  EXPECT_EQ(window.ft.data(), ft_storage);
  EXPECT_EQ(window.cw.data(), cw_storage);
  ASSERT_EQ(window.ft.size(), 50u);
  EXPECT_EQ(window.ft.front(), 400);

  frames::FrameHub shorter;
  push_frames(shorter, 70, 16);
  frames::FrameSeries fresh;
  EXPECT_EQ(micro_spikes(shorter, window), micro_spikes(shorter, fresh))
      << "a reused window gives what a new one gives";
}

}  // namespace
}  // namespace vq::engine
