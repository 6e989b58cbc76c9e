// The reader thread with the real launcher, against the test PC's PresentMon: frames flow while it
// runs, a kill is followed by a relaunch, and the stop flag ends the thread.
#include "frames/presentmon_launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/own_process.h"
#include "eventually.h"
#include "frames/presentmon_reader.h"
#include "frames/presentmon_sessions.h"
#include "test_folder.h"

namespace vq::frames {
namespace {

using namespace std::chrono_literals;

TEST(PresentMonLaunch, TheReaderCapturesRelaunchesAndStops) {
  const auto dir = test::fresh_test_folder("vq-presentmon-launch");
  CaptureTarget target;
  target.presentmon_path = VQ_STANDIN_PRESENTMON;
  target.session_name = std::string(kOwnSessionName);
  target.presentmon_log = dir / "presentmon.log";
  target.pid = core::current_process_id();  // process-id mode, following this test
  target.hub = std::make_shared<FrameHub>();
  target.handle = std::make_shared<CaptureHandle>(0);
  target.stop = std::make_shared<CaptureStopFlag>(false);
  target.child = std::make_shared<CaptureChild>();
  std::atomic<bool> exiting{false};
  const ReaderServices services = default_reader_services(presentmon_launcher(), &exiting);

  std::thread reader([&] { presentmon_reader(target, services); });
  EXPECT_TRUE(test::eventually([&] { return frame_count_total(*target.hub) > 100; }));
  const std::optional<std::uint32_t> first_pid = capture_presentmon_pid(*target.handle);
  EXPECT_TRUE(first_pid);
  EXPECT_TRUE(capture_has_output(*target.handle));

  // A killed PresentMon is started again after the reader's pause, with the same arguments.
  kill_capture_process(*target.child);
  EXPECT_TRUE(test::eventually([&] {
    const auto pid = capture_presentmon_pid(*target.handle);
    return pid && pid != first_pid && capture_has_output(*target.handle);
  }));

  target.stop->store(true);
  kill_capture_process(*target.child);
  reader.join();
  EXPECT_FALSE(capture_presentmon_pid(*target.handle));

  std::string log;
  {
    std::ifstream in(target.presentmon_log, std::ios::binary);
    log.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(log.find("columnas: Application,"), std::string::npos) << log;
  EXPECT_NE(log.find("PresentMon terminó (código Some("), std::string::npos) << log;
  // The killed PresentMon may still hold its log for a moment: what it leaves, the next run empties.
  std::error_code left;
  std::filesystem::remove_all(dir, left);
}

}  // namespace
}  // namespace vq::frames
