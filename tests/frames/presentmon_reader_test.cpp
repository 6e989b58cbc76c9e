/*
 * Drives the PresentMon reader without a real PresentMon. A fake launcher hands out
 * ScriptedProcess objects from a queue of Launch entries, and a fake clock moves only when the
 * reader sleeps, so pauses are measured without waiting. Some tests make a single run through
 * run_presentmon_csv; others run the whole presentmon_reader loop, which tries argument lists,
 * remembers the one that worked and pauses between passes. The loop returns only once the stop
 * flag is set, so its tests must see to that themselves. Results are read from the hub, the
 * handle, the child slot and the log.
 */
#include "frames/presentmon_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>

#include "frames/capture_handle.h"
#include "frames/presentmon_sessions.h"

namespace vq::frames {
namespace {

// A PresentMon that prints a script of output and ends with an exit code.
class ScriptedProcess : public PresentMonProcess {
 public:
  ScriptedProcess(std::string output, std::optional<int> code) : output_(std::move(output)), code_(code) {}
  std::uint32_t pid() const override { return 4242; }
  ReadOutcome read(std::span<char> buffer) override {
    // Termination ends the stream even with text left over, as a killed process would.
    if (terminated_ || sent_ >= output_.size()) return {ReadOutcome::Kind::end, 0};
    // Small reads, so lines arrive cut across reads.
    const std::size_t n = std::min<std::size_t>({buffer.size(), output_.size() - sent_, 7});
    std::copy_n(output_.data() + sent_, n, buffer.data());
    sent_ += n;
    return {ReadOutcome::Kind::data, n};
  }
  void terminate() override { terminated_ = true; }
  // True as soon as the last byte is handed out, so the reader sees an ended process without a
  // separate step in the script.
  bool has_ended() override { return terminated_ || sent_ >= output_.size(); }
  std::optional<int> wait() override { return code_; }

 private:
  std::string output_;
  std::optional<int> code_;
  std::size_t sent_ = 0;
  bool terminated_ = false;
};

// One scripted start: either it fails, or it yields a process with this output and exit code. An
// empty code stands for a wait that gave none.
struct Launch {
  bool fails = false;
  std::string output;
  std::optional<int> code = 0;
};

// Holds the target, the services and the script for a test. The lambdas in the services capture
// this, so they read the members as they are at the time of the call, and a test can fill script_
// after SetUp.
class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vq-frames-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    target_.presentmon_path = "PresentMon.exe";
    target_.session_name = "VQControlPM_cod";
    target_.presentmon_log = dir_ / "presentmon.log";
    target_.pid = 77;
    target_.hub = std::make_shared<FrameHub>();
    target_.handle = std::make_shared<CaptureHandle>(0);
    target_.stop = std::make_shared<CaptureStopFlag>(false);
    target_.child = std::make_shared<CaptureChild>();
    services_.app_exiting = &exiting_;
    services_.now = [this] { return clock_; };
    // Each pause step moves the clock; the reader stops after a number of passes.
    services_.sleep = [this](double secs) {
      // Both advance together: clock_ is the time the reader sees, slept_ the sum a test checks.
      clock_ += secs;
      slept_ += secs;
    };
    services_.launch =
        [this](const LaunchRequest& request) -> base::Result<std::shared_ptr<PresentMonProcess>> {
      // Recorded before the outcome is known, so failed starts count in requests_ too.
      requests_.push_back(request);
      // Past the end of the script the capture is stopped.
      if (script_.empty()) target_.stop->store(true);
      // An exhausted script gives a failed start on top of the stop flag, so the loop ends there
      // and the test sees one request more than it scripted.
      const Launch next = script_.empty() ? Launch{true} : script_.front();
      if (!script_.empty()) script_.pop_front();
      if (next.fails) return base::failure("Acceso denegado.");
      return std::shared_ptr<PresentMonProcess>(std::make_shared<ScriptedProcess>(next.output, next.code));
    };
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string log_text() const {
    std::ifstream in(target_.presentmon_log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
  CaptureTarget target_;
  ReaderServices services_;
  std::atomic<bool> exiting_{false};
  double clock_ = 1'000;
  double slept_ = 0;
  std::deque<Launch> script_;
  std::vector<LaunchRequest> requests_;
};

// Three frames after a line of other output. The last row lacks both its GPU field and its line
// feed, so it counts only if the rest of the buffer is taken at the end of the stream.
constexpr std::string_view kCsv =
    "Started capture\r\nApplication,ProcessID,SwapChainAddress,MsBetweenPresents,MsGPUBusy\r\n"
    "cod.exe,77,0x1,10.0,8.0\r\ncod.exe,77,0x1,11.0,8.5\r\ncod.exe,77,0x1,12.0";

TEST_F(ReaderTest, ARunReadsTheCsvAndRecordsTheExit) {
  script_.push_back({false, std::string(kCsv), 3});
  const ArgList args{"--process_id", "77"};
  EXPECT_TRUE(run_presentmon_csv(target_, args, services_));
  EXPECT_EQ(frame_count_total(*target_.hub), 3u);  // the last line ends without a line feed
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_TRUE(requests_[0].pipe_stdout);
  EXPECT_EQ(requests_[0].stderr_log, target_.presentmon_log);
  const CaptureStatus status = target_.handle->state.snapshot();
  EXPECT_EQ(status.exit_code, 3);
  // The process id and the child slot are cleared once the run is over, while the exit code stays
  // readable.
  EXPECT_FALSE(status.presentmon_pid);
  EXPECT_TRUE(status.has_output);
  EXPECT_FALSE(*target_.child->process.lock());
  const std::string log = log_text();
  EXPECT_NE(log.find("--- --process_id 77\n"), std::string::npos);
  EXPECT_NE(log.find("PresentMon terminó (código Some(3))"), std::string::npos);
}

// A session outlives the PresentMon that opened it, so every run's session is remembered for the exit,
// also when PresentMon could not start (it may have opened the session before failing).
// A session left by an ended run is ended before the next launch, once, and never after it starts.
TEST_F(ReaderTest, ASessionLeftBehindIsEndedBeforeTheNextRunOnly) {
  std::vector<std::string> events;
  services_.end_session = [&](const std::string& presentmon, const std::string& session) {
    events.push_back("end " + session + " with " + presentmon);
  };
  // The fixture's launcher is copied out first: calling services_.launch from inside its own
  // replacement would recurse without end.
  const PresentMonLauncher launch = services_.launch;
  services_.launch = [&](const LaunchRequest& request) {
    events.emplace_back("launch");
    return launch(request);
  };
  // The note lives in the child, which both runs share. The first run uses it up, so the list
  // below holds one end, before the first launch.
  end_session_before_next_run(*target_.child, "VQControlPM");
  script_.push_back({false, std::string(kCsv), 0});
  script_.push_back({false, std::string(kCsv), 0});
  EXPECT_TRUE(run_presentmon_csv(target_, {"--process_id", "77"}, services_));
  EXPECT_TRUE(run_presentmon_csv(target_, {"--process_id", "77"}, services_));
  EXPECT_EQ(events, (std::vector<std::string>{"end VQControlPM with " + target_.presentmon_path, "launch",
                                              "launch"}));
}

TEST_F(ReaderTest, EverySessionARunUsesIsRemembered) {
  // The second start fails, yet its session must appear below as well.
  script_ = {{false, std::string(kCsv), 0}, {true}};
  EXPECT_TRUE(run_presentmon_csv(
      target_, {"--process_name", "arena.exe", "--session_name", "VQControlPM_arena"}, services_));
  EXPECT_FALSE(
      run_presentmon_csv(target_, {"--process_id", "77", "--session_name", "VQControlPM"}, services_));
  const std::vector<std::string> started = started_sessions();
  for (const std::string_view session : {"VQControlPM_arena", "VQControlPM"}) {
    // A count of exactly 1 also rules out a session being listed twice.
    EXPECT_EQ(std::count(started.begin(), started.end(), session), 1) << session;
  }
}

TEST_F(ReaderTest, RowsGatherBetweenShortReadsAndAreAllTaken) {
  // The script hands out 7 bytes a read: each read is short, so each is followed by the pause, and
  // the clock the rows are stamped with moves with it.
  services_.gather_secs = 0.025;
  script_.push_back({false, std::string(kCsv), 0});
  EXPECT_TRUE(run_presentmon_csv(target_, {"x"}, services_));
  EXPECT_EQ(frame_count_total(*target_.hub), 3u);
  // The text is 154 bytes, so 22 reads of 7 and 22 pauses, 0.55 s in all. The read that reports
  // the end adds no pause.
  const double reads = std::ceil(static_cast<double>(kCsv.size()) / 7);
  EXPECT_NEAR(slept_, reads * 0.025, 1e-9);
}

TEST_F(ReaderTest, AHeaderAloneIsASuccessAndAFailedWaitLogsNone) {
  // The missing exit code leaves the status field empty and is logged as None. The run still
  // succeeds, because success needs a recognised header and not a frame.
  script_.push_back({false, "Application,MsBetweenPresents\n", std::nullopt});
  EXPECT_TRUE(run_presentmon_csv(target_, {"x"}, services_));
  EXPECT_FALSE(target_.handle->state.snapshot().exit_code);
  EXPECT_NE(log_text().find("PresentMon terminó (código None)"), std::string::npos);
}

TEST_F(ReaderTest, AStartFailureShowsTheSystemText) {
  script_.push_back({true});
  EXPECT_FALSE(run_presentmon_csv(target_, {"x"}, services_));
  EXPECT_EQ(capture_status_text(*target_.handle), "No se pudo iniciar PresentMon: Acceso denegado.");
  // With the exit flag set the run gives up before launching, so the request count stays at the
  // one from above.
  exiting_ = true;
  EXPECT_FALSE(run_presentmon_csv(target_, {"x"}, services_));
  EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(ReaderTest, TheLadderIsClimbedOnceAndTheWorkingListKept) {
  // Pass 1: the first two lists fail, the third works. Pass 2 tries only the remembered list.
  script_ = {{true}, {false, "garbage\n"}, {false, std::string(kCsv)}, {false, std::string(kCsv)}};
  presentmon_reader(target_, services_);
  // Three requests in pass 1, one in pass 2, and a fifth that finds the script empty and sets the
  // stop flag.
  ASSERT_EQ(requests_.size(), 5u);
  const std::vector<ArgList> ladder = reader_arg_variants(target_, false);
  EXPECT_EQ(requests_[2].args, ladder[2]);
  EXPECT_EQ(requests_[3].args, ladder[2]);
  // Two good runs of three frames each: the hub keeps its total across relaunches.
  EXPECT_EQ(frame_count_total(*target_.hub), 6u);
  EXPECT_EQ(capture_status_text(*target_.handle), "Reconectando captura de cuadros…");
  EXPECT_FALSE(capture_has_output(*target_.handle));
  EXPECT_DOUBLE_EQ(slept_, 4.0);  // two pauses of 2 s; the third pass met the stop
}

TEST_F(ReaderTest, ThreeFailedPassesAskForAdministratorRights) {
  // Six lists per pass for four passes, one pass more than needed, so the script cannot run dry
  // and stop the loop before the status does.
  for (int i = 0; i < 6 * 4; ++i) script_.push_back({false, "nothing\n"});
  std::vector<std::string> statuses;
  // Replaces the fixture's sleep, so the clock stands still here. A status is noted only when it
  // changes, which folds the first two pauses into one entry; the third brings the administrator
  // text and stops the loop after 3 * 6 = 18 launches.
  services_.sleep = [&](double) {
    const std::string status = capture_status_text(*target_.handle);
    if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    if (status == kStatusNeedsAdmin) target_.stop->store(true);
  };
  presentmon_reader(target_, services_);
  EXPECT_EQ(requests_.size(), 18u);
  EXPECT_EQ(statuses,
            (std::vector<std::string>{std::string(kStatusReconnecting), std::string(kStatusNeedsAdmin)}));
}

TEST(PauseAfterPass, TheAnticheatTextOnlyForBattlefield) {
  CaptureTarget bf6;
  bf6.process_name = "BF6.exe";
  CaptureTarget cod;
  cod.process_name = "cod.exe";
  // The name is matched although it is written in capitals here.
  EXPECT_EQ(pause_after_pass(bf6, 0, 6).status, kStatusBf6Blocked);
  EXPECT_EQ(pause_after_pass(bf6, 0, 6).secs, 5);
  EXPECT_EQ(pause_after_pass(cod, 1, 6).status, kStatusReconnecting);
  // With 3 as the second argument the pause grows to 15 s; with 2, as in the next line, it is
  // still 2 s.
  EXPECT_EQ(pause_after_pass(cod, 3, 6).secs, 15);
  EXPECT_EQ(pause_after_pass(CaptureTarget{}, 2, 6).secs, 2);
}

TEST_F(ReaderTest, FileModeFollowsTheCsvFile) {
  target_.process_name = "cod.exe";
  // The path is derived from the log path and the session name, so the fake launcher can write
  // where the reader will look.
  const std::filesystem::path csv = presentmon_csv_path(target_.presentmon_log, target_.session_name);
  services_.launch = [&](const LaunchRequest& request) -> base::Result<std::shared_ptr<PresentMonProcess>> {
    requests_.push_back(request);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // launcher returns.
    std::ofstream(csv, std::ios::binary) << kCsv << "\n";
    // With no output this process counts as ended from the start, so the rows must still be read
    // from the file after the process is gone.
    return std::shared_ptr<PresentMonProcess>(std::make_shared<ScriptedProcess>("", 0));
  };
  const std::vector<ArgList> lists = reader_arg_variants(target_, true);
  // The fixture does not set csv_to_file, so here the argument list itself puts the run in file
  // mode.
  EXPECT_TRUE(run_presentmon_csv(target_, lists[0], services_));
  EXPECT_FALSE(requests_[0].pipe_stdout);
  EXPECT_EQ(frame_count_total(*target_.hub), 3u);
  // A target without a process name gets the standard output list even when file mode is asked
  // for.
  EXPECT_TRUE(reader_arg_variants(CaptureTarget{}, true)[0][2] == "--output_stdout");
}

TEST(CaptureControls, KillAndRestart) {
  CaptureHandle handle(5);
  CaptureChild child;
  kill_capture_process(child);  // an empty slot: nothing to do
  EXPECT_EQ(capture_started_at(handle), 5);
  EXPECT_EQ(capture_status_text(handle), "Iniciando captura de cuadros…");
  EXPECT_FALSE(capture_presentmon_pid(handle));

  auto process = std::make_shared<ScriptedProcess>("line\n", 0);
  *child.process.lock() = process;
  const auto log = std::filesystem::temp_directory_path() / "vq-frames-restart.log";
  // Removes what an earlier run may have left, so the text found below comes from this restart.
  std::filesystem::remove(log);
  restart_capture(handle, child, "sin respuesta de PresentMon en 12 s", log);
  // Its one line was not read, so only terminate can have ended it.
  EXPECT_TRUE(process->has_ended());
  EXPECT_TRUE(*child.process.lock());  // the reader takes it out
  EXPECT_EQ(capture_status_text(handle), "Reconectando captura de cuadros…");
  std::ifstream in(log, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find(" reinicio: sin respuesta de PresentMon en 12 s\n"), std::string::npos);
  // Windows refuses to delete a file that is open without delete sharing, so the stream is closed
  // first.
  in.close();
  std::filesystem::remove(log);
}

}  // namespace
}  // namespace vq::frames

namespace vq::frames {
namespace {

TEST(DefaultReaderServices, FileModeFollowsTheEnvironment) {
  // An empty value removes the variable in the Microsoft runtime, so this is the unset case. The
  // null launcher and flag do no harm, since the services are built but not run.
  _putenv_s("VQ_PM_FILE", "");
  EXPECT_FALSE(default_reader_services(nullptr, nullptr).csv_to_file);
  _putenv_s("VQ_PM_FILE", "1");
  EXPECT_TRUE(default_reader_services(nullptr, nullptr).csv_to_file);
  // The environment belongs to the whole process, so the variable is removed again for the tests
  // that follow.
  _putenv_s("VQ_PM_FILE", "");
}

}  // namespace
}  // namespace vq::frames
