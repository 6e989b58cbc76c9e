/*
 * Keeps PresentMon running for one capture target and feeds its CSV lines to a CsvRun until the
 * stop flag is set. The thread body works in passes: it tries argument lists in turn, and each run
 * launches a process, reads its CSV from the pipe or from a followed file, then ends the process.
 * The exit code travels through the handle's locked state to the choice of status text and pause
 * before the next pass. While a run lasts, the target's child slot shares the running process.
 */
#include "frames/presentmon_reader.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <fstream>
#include <thread>
#include <utility>

#include "base/clock.h"
#include "base/file_path.h"
#include "base/unicode.h"
#include "core/environment.h"
#include "core/topic_log.h"
#include "frames/csv_lines.h"
#include "frames/csv_run.h"
#include "frames/presentmon_sessions.h"

namespace vq::frames {
namespace {

constexpr std::size_t kReadBufferBytes = 64 * 1024;
constexpr double kTailPollSecs = 0.025;
constexpr double kGatherSecs = 0.025;
constexpr double kPauseStepSecs = 0.1;
constexpr std::uint32_t kFailuresBeforeAdmin = 3;
// PresentMon's exit code when the game's anticheat refuses a session started after the game.
constexpr std::int32_t kBlockedByAnticheat = 6;

bool flag_set(const std::atomic<bool>* flag) { return flag && flag->load(); }

// For the log alone: nothing is quoted, so an argument with a space looks like two. The launcher
// gets the list itself.
std::string joined(const ArgList& args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ' ';
    out += args[i];
  }
  return out;
}

// In file mode PresentMon writes its CSV to a file, which is followed like a pipe until PresentMon
// ends.
class CsvTailReader {
 public:
  CsvTailReader(std::filesystem::path path, const CaptureTarget& target, const ReaderServices& services)
      : path_(std::move(path)), target_(target), services_(services) {}

  // Blocks like a pipe read: an end of file only means "nothing yet" while PresentMon runs, so it
  // polls every 25 ms. The last read after the loop picks up rows written between the previous
  // read and the moment the process was seen to have ended.
  ReadOutcome read(std::span<char> buffer) {
    for (;;) {
      if (!file_) open();
      if (file_) {
        const ReadOutcome got = read_once(buffer);
        if (got.kind != ReadOutcome::Kind::end) return got;
      }
      if (target_.stop->load() || flag_set(services_.app_exiting)) break;
      if (!child_running()) break;
      services_.sleep(kTailPollSecs);
    }
    return file_ ? read_once(buffer) : ReadOutcome{ReadOutcome::Kind::end, 0};
  }

 private:
  // PresentMon may not have created the file yet. file_ is set only once an open succeeds, so
  // read() tries again after each poll.
  void open() {
    auto file = std::make_unique<std::ifstream>(path_, std::ios::binary);
    if (file->is_open()) file_ = std::move(file);
  }

  // A read that meets the end part-way sets the stream's fail bit but still delivers bytes, so the
  // count is looked at before any error.
  ReadOutcome read_once(std::span<char> buffer) {
    file_->clear();  // the file grows behind us: a reached end is not final
    file_->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(file_->gcount());
    if (count > 0) return {ReadOutcome::Kind::data, count};
    if (file_->bad()) return {ReadOutcome::Kind::error, 0};
    return {ReadOutcome::Kind::end, 0};
  }

  // An empty slot counts as ended, which lets the tail loop finish.
  bool child_running() {
    const auto process = target_.child->process.lock();
    return *process && !(*process)->has_ended();
  }

  std::filesystem::path path_;
  const CaptureTarget& target_;
  const ReaderServices& services_;
  std::unique_ptr<std::ifstream> file_;
};

// Runs after reading stops for whatever reason, so the process may still be alive: it is
// terminated first, since waiting alone could last as long as the game. The slot stays locked
// until the exit code is stored in the state, where pause_after_pass gets it.
void end_run(const CaptureTarget& target) {
  std::optional<int> code;
  {
    auto slot = target.child->process.lock();
    std::shared_ptr<PresentMonProcess> process = std::move(*slot);
    slot->reset();
    if (process) {
      process->terminate();
      code = process->wait();
    }
    core::append_log_line(target.presentmon_log,
                          code ? fmt::format("PresentMon terminó (código Some({}))", *code)
                               : std::string("PresentMon terminó (código None)"));
    target.handle->state.lock()->exit_code = code;
  }
  target.handle->state.lock()->presentmon_pid.reset();
}

// `read` is any callable that fills a buffer and returns a ReadOutcome, so pipe and file share
// this loop. `start` is the clock value that line times are counted from.
template <class Source>
void read_csv(Source&& read, CsvRun& run, const CaptureTarget& target, const ReaderServices& services,
              double start) {
  std::vector<char> buffer(kReadBufferBytes);
  LineAssembler lines;
  // Returning false makes the loop below give up at once, so a stop takes effect between two lines
  // of the same buffer.
  auto take = [&](std::string_view line) {
    if (target.stop->load()) return false;
    const double now = services.now();
    run.take_line(line, now - start, now);
    return true;
  };
  for (;;) {
    if (target.stop->load()) return;
    // An interrupted read goes round again, past the stop check; an error, an end or zero bytes
    // all finish the run. With the 65536-byte buffer, a read of 4000 bytes is followed by the
    // gathering pause, while one of 40000 is followed directly by the next read, as more is
    // probably waiting.
    const ReadOutcome got = read(std::span<char>(buffer));
    if (got.kind == ReadOutcome::Kind::interrupted) continue;
    if (got.kind != ReadOutcome::Kind::data || got.bytes == 0) break;
    if (!lines.feed(std::string_view(buffer.data(), got.bytes), take)) return;
    // PresentMon writes a row per frame: letting the rows gather before the next read takes a game's
    // frames a few dozen at a time instead of waking for each, and a read is dear under Wine.
    if (services.gather_secs > 0 && got.bytes < buffer.size() / 2) services.sleep(services.gather_secs);
  }
  // The output may end without a line break, so the text still held is handed over as a last line.
  take(lines.flush());
}

}  // namespace

// The variable is looked up once, here, so the mode stays fixed for the life of the returned
// services.
ReaderServices default_reader_services(PresentMonLauncher launch, const std::atomic<bool>* app_exiting) {
  const bool csv_to_file = core::env_var("VQ_PM_FILE").has_value();
  return ReaderServices{std::move(launch),
                        app_exiting,
                        csv_to_file,
                        [] { return base::now_unix_secs(); },
                        [](double secs) { std::this_thread::sleep_for(std::chrono::duration<double>(secs)); },
                        kGatherSecs,
                        [](const std::string& presentmon, const std::string& session) {
                          stop_presentmon_session(presentmon, session);
                        }};
}

bool run_presentmon_csv(const CaptureTarget& target, const ArgList& args, const ReaderServices& services) {
  if (flag_set(services.app_exiting)) return false;
  // The exchange empties the slot as it reads it, so a stale session is ended once and not again
  // before each retry.
  if (std::optional<std::string> stale = std::exchange(*target.child->session_to_end.lock(), std::nullopt)) {
    if (services.end_session) services.end_session(target.presentmon_path, *stale);
  }
  core::append_log_line(target.presentmon_log, fmt::format("--- {}", joined(args)));
  const std::optional<std::string> csv_file = output_file_of(args);
  // A file left by an earlier run would be opened by the tail and read as this run's frames, so it
  // goes before the launch.
  if (csv_file) {
    std::error_code ignored;
    std::filesystem::remove(base::path_from_utf8(*csv_file), ignored);
  }

  // Noted before the launch: end_leftover_session spares the names on record, and a later note
  // would leave a gap in which it could end the session just started.
  if (const std::optional<std::string> session = session_name_of(args)) note_started_session(*session);
  LaunchRequest request{target.presentmon_path, args, !csv_file, target.presentmon_log};
  base::Result<std::shared_ptr<PresentMonProcess>> started = services.launch(request);
  if (!started) {
    target.handle->state.lock()->status = fmt::format("No se pudo iniciar PresentMon: {}", started.error());
    return false;
  }
  const std::shared_ptr<PresentMonProcess> process = *started;
  target.handle->state.lock()->presentmon_pid = process->pid();
  *target.child->process.lock() = process;

  CsvRun run(*target.hub, *target.handle, target.presentmon_log);
  const double start = services.now();
  if (csv_file) {
    CsvTailReader tail(base::path_from_utf8(*csv_file), target, services);
    read_csv([&](std::span<char> buffer) { return tail.read(buffer); }, run, target, services, start);
  } else {
    read_csv([&](std::span<char> buffer) { return process->read(buffer); }, run, target, services, start);
  }
  end_run(target);
  // Success means a usable header was seen, whatever the exit code: a run that measured for an
  // hour and then ended still counts.
  return run.has_header();
}

// File mode needs a process name as well; a target known only by pid is read through the pipe even
// when csv_to_file is set.
std::vector<ArgList> reader_arg_variants(const CaptureTarget& target, bool csv_to_file) {
  ArgTarget args{target.pid, target.process_name, target.session_name, std::nullopt};
  if (target.process_name && csv_to_file) {
    args.csv_file = presentmon_csv_path(target.presentmon_log, target.session_name);
  }
  return presentmon_arg_variants(args);
}

PassPause pause_after_pass(const CaptureTarget& target, std::uint32_t failures,
                           std::optional<std::int32_t> exit_code) {
  // Only Battlefield 6's anticheat gives this code its meaning; for other games it says nothing.
  const bool bf6 = target.process_name && base::ascii_lower(*target.process_name) == "bf6.exe";
  // Tested ahead of the failure count, so a blocked first pass already shows the Battlefield 6
  // text and waits 5 s. Otherwise failures 1 and 2 wait 2 s, and from the third on the wait is 15
  // s with the administrator hint.
  if (bf6 && exit_code == kBlockedByAnticheat) return {kStatusBf6Blocked, 5};
  if (failures < kFailuresBeforeAdmin) return {kStatusReconnecting, 2};
  return {kStatusNeedsAdmin, 15};
}

void presentmon_reader(const CaptureTarget& target, const ReaderServices& services) {
  std::optional<ArgList> remembered;
  std::uint32_t failures = 0;
  if (target.stop->load()) return;
  for (;;) {
    // Once a list has worked, later passes try it alone instead of climbing the whole ladder
    // again.
    const std::vector<ArgList> lists =
        remembered ? std::vector<ArgList>{*remembered} : reader_arg_variants(target, services.csv_to_file);
    bool success = false;
    for (const ArgList& args : lists) {
      if (target.stop->load()) return;
      target.handle->state.lock()->started_at = services.now();
      if (run_presentmon_csv(target, args, services)) {
        remembered = args;
        success = true;
        break;
      }
    }
    // Counts whole passes, not single runs: a pass fails only when none of its lists brought a
    // header.
    failures = success ? 0 : failures + 1;

    PassPause pause{};
    {
      auto state = target.handle->state.lock();
      state->has_output = false;
      pause = pause_after_pass(target, failures, state->exit_code);
      state->status = pause.status;
    }
    // The pause is slept in 0.1 s steps so that a stop is noticed quickly. Adding 0.5 rounds to
    // the nearest step, as the division may fall just under a whole number: 2 s gives 20 steps, 15
    // s gives 150.
    const auto steps = static_cast<int>(pause.secs / kPauseStepSecs + 0.5);
    for (int i = 0; i < steps; ++i) {
      if (target.stop->load()) return;
      services.sleep(kPauseStepSecs);
    }
  }
}

}  // namespace vq::frames
