// Reading the map's name from the screen while the game's window is in the foreground: one run at a
// time, at least 30 s apart, each trying for up to 4 minutes on a thread of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "matches/map_text.h"
#include "sys/screen_text.h"

namespace vq::matches {

inline constexpr double kLeastSecsBetweenRuns = 30.0;

// What a run needs of the system; the program's own goes to the screen and the clock.
class ScreenAccess {
 public:
  virtual ~ScreenAccess() = default;
  virtual bool capture_supported() = 0;
  // Makes the recogniser; false when the system has none.
  virtual bool open_recogniser() = 0;
  virtual std::optional<std::uint32_t> recogniser_max_dimension() = 0;
  virtual std::optional<std::vector<std::string>> read_lines(const Picture& picture) = 0;
  virtual std::optional<std::uintptr_t> foreground_monitor(std::uint32_t pid) = 0;
  // The monitor of the capture running now, if any; starting one replaces it. False on failure.
  virtual std::optional<std::uintptr_t> capture_monitor() = 0;
  virtual bool start_capture(std::uintptr_t monitor) = 0;
  virtual sys::MonitorCapture::Outcome next_frame(std::chrono::milliseconds wait,
                                                  sys::CapturedFrame& frame) = 0;
  virtual bool game_running() = 0;
  virtual void sleep(std::chrono::milliseconds time) = 0;
  virtual std::chrono::steady_clock::time_point now() = 0;
};

// The screen access of the running program; `game_running` tells whether the game still runs.
std::unique_ptr<ScreenAccess> system_screen_access(std::function<bool()> game_running);

// One run: the confirmed map label, or nothing.
std::optional<std::string> recognise_map(ScreenAccess& screen, std::uint32_t game_pid);

// The body of the recognition thread: runs, logs and stores what it found.
void map_ocr_thread(std::uint32_t game_pid, std::function<bool()> game_running);

// Starts a run for the game's process unless one runs or one was started less than 30 s ago
// (`now` in Unix seconds). Refused requests inside the 30 s still move the last start time.
void start_map_recognition(std::optional<std::uint32_t> game_pid, std::function<bool()> game_running,
                           double now);

}  // namespace vq::matches
