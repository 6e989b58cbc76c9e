// The test PC's PresentMon read the way the capture reads it: its scenarios must come out as the
// verdicts they stand for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/child_process.h"
#include "frames/csv_lines.h"
#include "frames/csv_run.h"
#include "frames/frames_snapshot.h"

namespace vq::frames {
namespace {

// Runs the stand-in for `secs` seconds and reads what it printed into a fresh hub. `speed` seconds of
// play stream each second, so that a start a busy machine makes slow still leaves frames enough.
base::Json snapshot_of(const char* scenario, std::uint64_t secs, FrameHub& hub, const char* speed = "1") {
  _putenv_s("VQ_PM_SCENARIO", scenario);
  _putenv_s("VQ_PM_SPEED", speed);
  const core::CmdOutput out =
      core::run_program(VQ_STANDIN_PRESENTMON,
                        {"--process_name", "cod25-cod.exe", "--output_stdout", "--no_console_stats"}, secs);
  _putenv_s("VQ_PM_SCENARIO", "");
  _putenv_s("VQ_PM_SPEED", "");
  const auto log = std::filesystem::temp_directory_path() / "vq-frames-standin.log";
  CaptureHandle handle(0);
  CsvRun run(hub, handle, log);
  LineAssembler lines;
  double now = 1'000;
  lines.feed(out.text, [&](std::string_view line) {
    now += 0.001;
    run.take_line(line, now - 1'000, now);
    return true;
  });
  std::filesystem::remove(log);
  // The frames' own times stand for their arrival.
  return frames_snapshot(hub, now);
}

TEST(PresentMonStandin, ScenariosGiveTheirVerdicts) {
  FrameHub cpu;
  const base::Json cpu_bound = snapshot_of("cpu", 2, cpu, "20");
  EXPECT_GT(frame_count_total(cpu), 100u);
  EXPECT_EQ(cpu_bound["bottleneck"]["who"], "cpu");
  EXPECT_EQ(cpu_bound["present_mode"]["level"], "green");

  FrameHub capped;
  capped.cap_hints.lock()->push_back(base::Json{{"fps", 141}, {"src", "el límite del juego"}});
  const base::Json cap = snapshot_of("capped", 5, capped);
  EXPECT_EQ(cap["bottleneck"]["who"], "cap");
}

TEST(PresentMonStandin, EndsAtOnceWhenAskedToEndASession) {
  const core::CmdOutput out = core::run_program(
      VQ_STANDIN_PRESENTMON, {"--terminate_existing_session", "--session_name", "VQControlPM"}, 5);
  EXPECT_EQ(out.code, 0);
}

}  // namespace
}  // namespace vq::frames
