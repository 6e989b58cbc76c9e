// On-screen notices and the progress window's content: the queue of notices the notice window shows
// one after another, and the progress notice with the activity's progress values.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/guarded.h"

namespace vq::overlay {

struct Notice {
  std::string title;
  std::vector<std::string> lines;
  std::uint32_t colour = 0xFFFFB627;  // ARGB
  float seconds = 0;                  // 0: the default duration
};

inline constexpr float kDefaultNoticeSecs = 5.0F;
inline constexpr std::size_t kMostWaitingNotices = 4;

// The notice on screen and those waiting behind it. Times are monotonic seconds.
class NoticeQueue {
 public:
  // False when four are already waiting: the notice is dropped.
  bool push(Notice notice);
  // The notice to show at `now`: the current one until its time is up, then the next.
  std::optional<Notice> current(double now);

 private:
  std::deque<Notice> waiting_;
  std::optional<Notice> shown_;
  double shown_until_ = 0;
};

struct ProgressNotice {
  std::string title;
  std::string text;
  std::uint32_t colour = 0xFF5EC8FF;
};

struct ProgressShown {
  ProgressNotice notice;
  double started = 0;  // monotonic seconds
};

// The values the engine writes and the progress window reads.
struct ProgressValues {
  std::atomic<std::uint32_t> target_s{0};   // 90 for the DLSS measurement, 0 for a capture
  std::atomic<std::uint32_t> elapsed_s{0};  // seconds done
  std::atomic<bool> capture{false};         // the activity is a capture
  // A DLSS measurement shows its progress: the window is its own until it hides it, also while a
  // capture runs, whose notice comes back afterwards.
  std::atomic<bool> measuring{false};
};

// What a window draws, in the player's language: with English chosen every text goes through the
// translation table (a text written in English already comes back as it is).
Notice notice_in_language(Notice notice, bool english);
ProgressNotice progress_in_language(ProgressNotice notice, bool english);

// The progress line under the text: "45 / 90 s" toward a target, "12 s" for a capture, else the
// time since the notice appeared.
std::string progress_line(std::uint32_t target_s, std::uint32_t elapsed_s, bool capture, double shown_for);
// The bar's share, 0 to 1, or none without a target.
std::optional<float> progress_share(std::uint32_t target_s, std::uint32_t elapsed_s);

// The capture notice follows the capture: shown once when it becomes active, hidden when it is not.
// Returns what to do on this tick.
enum class CaptureNoticeChange { none, show, hide };
CaptureNoticeChange capture_notice_change(bool& shown, bool capture_active);

}  // namespace vq::overlay
