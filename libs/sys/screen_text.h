// Reading text off a monitor: the system's screen capture of one monitor, read into memory a frame
// at a time, and the system's text recognition of a picture. Both are optional parts of Windows;
// where one is missing the calls answer "nothing".
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vq::sys {

// Whether this system can capture the screen at all.
bool screen_capture_supported();

// The monitor (an opaque id) that shows the foreground window, when that window belongs to `pid`.
std::optional<std::uintptr_t> foreground_monitor_of(std::uint32_t pid);

// A frame in memory: 4-byte BGRA pixels, rows packed one after another.
struct CapturedFrame {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// A running capture of one monitor, on its own Direct3D device at the lowest GPU priority, asking
// for at most one frame every half second and drawing neither the cursor nor a border.
class MonitorCapture {
 public:
  // Nothing when any step of the set-up fails.
  static std::unique_ptr<MonitorCapture> start(std::uintptr_t monitor);
  ~MonitorCapture();
  MonitorCapture(const MonitorCapture&) = delete;
  MonitorCapture& operator=(const MonitorCapture&) = delete;

  std::uintptr_t monitor() const { return monitor_; }

  enum class Outcome { no_frame, unreadable, read };
  // Waits up to `wait` for the next frame and reads it; `read` fills `frame` (possibly empty).
  Outcome next_frame(std::chrono::milliseconds wait, CapturedFrame& frame);

  struct Objects;

 private:
  MonitorCapture(std::uintptr_t monitor, std::unique_ptr<Objects> objects);
  std::uintptr_t monitor_;
  std::unique_ptr<Objects> objects_;
};

// The system's text recognition, in English when it has that language, else in the user's.
class TextRecogniser {
 public:
  // Nothing when the system has no recogniser.
  static std::unique_ptr<TextRecogniser> create();
  ~TextRecogniser();
  TextRecogniser(const TextRecogniser&) = delete;
  TextRecogniser& operator=(const TextRecogniser&) = delete;

  // The largest picture side it takes, when it tells.
  std::optional<std::uint32_t> max_image_dimension() const;

  // The recognised lines of a BGRA picture, in order; nothing when recognition failed.
  std::optional<std::vector<std::string>> read_lines(const std::vector<std::uint8_t>& pixels,
                                                     std::uint32_t width, std::uint32_t height);

  struct Objects;

 private:
  explicit TextRecogniser(std::unique_ptr<Objects> objects);
  std::unique_ptr<Objects> objects_;
};

}  // namespace vq::sys
