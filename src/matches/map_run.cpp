// One recognition run: attempts every 2 s for up to 4 minutes while the game is in front.
#include <algorithm>

#include "matches/map_recognition.h"

namespace vq::matches {
namespace {

constexpr auto kLongestRun = std::chrono::seconds(240);
constexpr auto kBetweenAttempts = std::chrono::seconds(2);
constexpr auto kFrameWait = std::chrono::milliseconds(1500);
constexpr std::uint32_t kLargestCrop = 2000;
constexpr std::uint32_t kLargestWholeFrame = 1600;
constexpr int kCaptureFailuresPerRun = 2;

struct SizeLimits {
  std::uint32_t crop;
  std::uint32_t whole;
};

// The recogniser's own maximum lowers both limits: 1800 gives 1800 for crops and 1600 for whole
// frames, 1200 gives 1200 for both, and no stated maximum gives 2000 and 1600.
SizeLimits size_limits(ScreenAccess& screen) {
  const std::optional<std::uint32_t> engine = screen.recogniser_max_dimension();
  const std::uint32_t crop = engine && *engine < kLargestCrop ? *engine : kLargestCrop;
  return {crop, std::min(crop, kLargestWholeFrame)};
}

// Whether the capture follows the monitor of the game's window; false when set-up failed.
bool follow_monitor(ScreenAccess& screen, std::uintptr_t monitor) {
  // An empty optional equals no monitor, so the first call, and the one after a failed start,
  // begins a capture.
  if (screen.capture_monitor() == monitor) return true;
  return screen.start_capture(monitor);
}

}  // namespace

std::optional<std::string> recognise_map(ScreenAccess& screen, std::uint32_t game_pid) {
  if (!screen.capture_supported() || !screen.open_recogniser()) return std::nullopt;
  const SizeLimits limits = size_limits(screen);
  const auto began = screen.now();
  std::uint64_t frames_read = 0;
  int capture_failures = 0;
  MapVotes votes;
  // The time is checked only between attempts, so the last one may end somewhat after the 240 s.
  while (screen.now() - began < kLongestRun) {
    // Sleeping first makes each "continue" below wait too, which keeps failed attempts from
    // spinning.
    screen.sleep(kBetweenAttempts);
    if (!screen.game_running()) return std::nullopt;
    const std::optional<std::uintptr_t> monitor = screen.foreground_monitor(game_pid);
    if (!monitor) continue;
    if (!follow_monitor(screen, *monitor)) {
      // Failures add up over the whole run and a success in between does not reset them.
      if (++capture_failures >= kCaptureFailuresPerRun) return std::nullopt;
      continue;
    }
    sys::CapturedFrame frame;
    if (screen.next_frame(kFrameWait, frame) != sys::MonitorCapture::Outcome::read || frame.width == 0 ||
        frame.height == 0)
      continue;
    // Only frames that were really read advance the number, so missed ones do not disturb the
    // rotation of crops and whole frames.
    const FrameCut cut = frame_cut(++frames_read, frame.width, frame.height, limits.crop, limits.whole);
    const Picture picture = downscale_frame(frame.pixels, frame.width, cut.width, cut.height, cut.limit);
    const std::optional<std::vector<std::string>> lines = screen.read_lines(picture);
    if (!lines) continue;
    // The votes outlive the frame, so a label can be confirmed by weak readings from several
    // attempts.
    if (std::optional<std::string> label = votes.add(*lines)) return label;
  }
  return std::nullopt;
}

}  // namespace vq::matches
