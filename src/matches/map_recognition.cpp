/*
 * Runs the reading of the map's name in the background and stores a confirmed label with the
 * current time. A request passes a time gate and then an atomic flag before a detached thread is
 * made. The thread builds the system's screen access, hands it to recognise_map and clears the
 * flag at the end. Gate and flag are function statics, so they hold for the whole process.
 */
#include "matches/map_recognition.h"

#include <fmt/format.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "base/clock.h"
#include "core/program_log.h"
#include "core/thread.h"
#include "matches/ocr_map_table.h"

namespace vq::matches {
namespace {

std::atomic<bool>& run_active() {
  static std::atomic<bool> active{false};
  return active;
}

struct LastStart {
  std::mutex mutex;
  double when = 0;
};

LastStart& last_start() {
  static LastStart last;
  return last;
}

// The calls have an order: recogniser_max_dimension and read_lines need a successful
// open_recogniser, and next_frame a successful start_capture, because those fill the pointers used
// here.
class SystemScreenAccess : public ScreenAccess {
 public:
  explicit SystemScreenAccess(std::function<bool()> game_running) : game_running_(std::move(game_running)) {}

  bool capture_supported() override { return sys::screen_capture_supported(); }
  bool open_recogniser() override {
    recogniser_ = sys::TextRecogniser::create();
    return recogniser_ != nullptr;
  }
  std::optional<std::uint32_t> recogniser_max_dimension() override {
    return recogniser_->max_image_dimension();
  }
  std::optional<std::vector<std::string>> read_lines(const Picture& picture) override {
    return recogniser_->read_lines(picture.pixels, picture.width, picture.height);
  }
  std::optional<std::uintptr_t> foreground_monitor(std::uint32_t pid) override {
    return sys::foreground_monitor_of(pid);
  }
  std::optional<std::uintptr_t> capture_monitor() override {
    if (!capture_) return std::nullopt;
    return capture_->monitor();
  }
  bool start_capture(std::uintptr_t monitor) override {
    // Lets go of the old capture before the new one starts, so this object never holds two; after
    // a failed start capture_monitor reports none.
    capture_.reset();
    capture_ = sys::MonitorCapture::start(monitor);
    return capture_ != nullptr;
  }
  sys::MonitorCapture::Outcome next_frame(std::chrono::milliseconds wait,
                                          sys::CapturedFrame& frame) override {
    return capture_->next_frame(wait, frame);
  }
  // An empty function counts as a game that is not running, which ends the run.
  bool game_running() override { return game_running_ && game_running_(); }
  void sleep(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }

 private:
  std::function<bool()> game_running_;
  std::unique_ptr<sys::TextRecogniser> recogniser_;
  std::unique_ptr<sys::MonitorCapture> capture_;
};

}  // namespace

std::unique_ptr<ScreenAccess> system_screen_access(std::function<bool()> game_running) {
  return std::make_unique<SystemScreenAccess>(std::move(game_running));
}

void map_ocr_thread(std::uint32_t game_pid, std::function<bool()> game_running) {
  try {
    const std::unique_ptr<ScreenAccess> screen = system_screen_access(std::move(game_running));
    if (const std::optional<std::string> label = recognise_map(*screen, game_pid)) {
      core::log_line(fmt::format("Mapa reconocido: {}", *label));
      store_recognised_map(*label, base::now_unix_secs());
    }
  } catch (...) {
    core::log_line("Reconocimiento del mapa: error inesperado");
  }
  // Placed after the try block so that a found map, no map and a caught exception all let the next
  // run start.
  run_active().store(false);
}

void start_map_recognition(std::optional<std::uint32_t> game_pid, std::function<bool()> game_running,
                           double now) {
  if (!game_pid) return;
  {
    LastStart& last = last_start();
    std::lock_guard guard(last.mutex);
    // With a start at 100, a request at 120 is refused and leaves the time at 100; one at 130
    // passes and moves it to 130, even if the flag below then refuses it.
    if (now - last.when < kLeastSecsBetweenRuns) return;
    last.when = now;
  }
  // exchange tests and sets in one step, so of two simultaneous requests only one sees false and
  // goes on.
  if (run_active().exchange(true)) return;
  const bool started = core::start_detached_thread(
      "vqc-mapa", [pid = *game_pid, running = std::move(game_running)] { map_ocr_thread(pid, running); });
  // Without a thread nobody else would clear the flag, and later requests would all be refused.
  if (!started) run_active().store(false);
}

}  // namespace vq::matches
