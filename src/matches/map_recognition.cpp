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

constexpr auto kLongestRun = std::chrono::seconds(240);
constexpr auto kBetweenAttempts = std::chrono::seconds(2);
constexpr auto kFrameWait = std::chrono::milliseconds(1500);
constexpr std::uint32_t kLargestCrop = 2000;
constexpr std::uint32_t kLargestWholeFrame = 1600;
constexpr int kCaptureFailuresPerRun = 2;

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
    capture_.reset();
    capture_ = sys::MonitorCapture::start(monitor);
    return capture_ != nullptr;
  }
  sys::MonitorCapture::Outcome next_frame(std::chrono::milliseconds wait,
                                          sys::CapturedFrame& frame) override {
    return capture_->next_frame(wait, frame);
  }
  bool game_running() override { return game_running_ && game_running_(); }
  void sleep(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }

 private:
  std::function<bool()> game_running_;
  std::unique_ptr<sys::TextRecogniser> recogniser_;
  std::unique_ptr<sys::MonitorCapture> capture_;
};

struct SizeLimits {
  std::uint32_t crop;
  std::uint32_t whole;
};

SizeLimits size_limits(ScreenAccess& screen) {
  const std::optional<std::uint32_t> engine = screen.recogniser_max_dimension();
  const std::uint32_t crop = engine && *engine < kLargestCrop ? *engine : kLargestCrop;
  return {crop, std::min(crop, kLargestWholeFrame)};
}

// Whether the capture follows the monitor of the game's window; false when set-up failed.
bool follow_monitor(ScreenAccess& screen, std::uintptr_t monitor) {
  if (screen.capture_monitor() == monitor) return true;
  return screen.start_capture(monitor);
}

}  // namespace

std::unique_ptr<ScreenAccess> system_screen_access(std::function<bool()> game_running) {
  return std::make_unique<SystemScreenAccess>(std::move(game_running));
}

std::optional<std::string> recognise_map(ScreenAccess& screen, std::uint32_t game_pid) {
  if (!screen.capture_supported() || !screen.open_recogniser()) return std::nullopt;
  const SizeLimits limits = size_limits(screen);
  const auto began = screen.now();
  std::uint64_t frames_read = 0;
  int capture_failures = 0;
  MapVotes votes;
  while (screen.now() - began < kLongestRun) {
    screen.sleep(kBetweenAttempts);
    if (!screen.game_running()) return std::nullopt;
    const std::optional<std::uintptr_t> monitor = screen.foreground_monitor(game_pid);
    if (!monitor) continue;
    if (!follow_monitor(screen, *monitor)) {
      if (++capture_failures >= kCaptureFailuresPerRun) return std::nullopt;
      continue;
    }
    sys::CapturedFrame frame;
    if (screen.next_frame(kFrameWait, frame) != sys::MonitorCapture::Outcome::read || frame.width == 0 ||
        frame.height == 0)
      continue;
    const FrameCut cut = frame_cut(++frames_read, frame.width, frame.height, limits.crop, limits.whole);
    const Picture picture = downscale_frame(frame.pixels, frame.width, cut.width, cut.height, cut.limit);
    const std::optional<std::vector<std::string>> lines = screen.read_lines(picture);
    if (!lines) continue;
    if (std::optional<std::string> label = votes.add(*lines)) return label;
  }
  return std::nullopt;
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
  run_active().store(false);
}

void start_map_recognition(std::optional<std::uint32_t> game_pid, std::function<bool()> game_running,
                           double now) {
  if (!game_pid) return;
  {
    LastStart& last = last_start();
    std::lock_guard guard(last.mutex);
    if (now - last.when < kLeastSecsBetweenRuns) return;
    last.when = now;
  }
  if (run_active().exchange(true)) return;
  const bool started = core::start_detached_thread(
      "vqc-mapa", [pid = *game_pid, running = std::move(game_running)] { map_ocr_thread(pid, running); });
  if (!started) run_active().store(false);
}

}  // namespace vq::matches
