/*
 * Hands out queued notices one at a time against a clock the caller supplies, and turns activity
 * counters into the text and fraction of a progress bar. The queue has no timer: a notice expires
 * or gives way to the next only when current() is called, so it must be polled. The other
 * functions keep no state of their own; capture_notice_change remembers through the caller's flag.
 */
#include "overlay/notices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/translation.h"

namespace vq::overlay {

bool NoticeQueue::push(Notice notice) {
  if (waiting_.size() >= kMostWaitingNotices) return false;
  waiting_.push_back(std::move(notice));
  return true;
}

std::optional<Notice> NoticeQueue::current(double now) {
  if (shown_ && now < shown_until_) return shown_;
  shown_.reset();
  if (waiting_.empty()) return std::nullopt;
  shown_ = std::move(waiting_.front());
  waiting_.pop_front();
  // Zero, negative, NaN and infinite durations all become 5 s. Time counts from this call, so such
  // a notice taken at 10 ends at 15 however long it waited.
  const float seconds =
      shown_->seconds > 0 && std::isfinite(shown_->seconds) ? shown_->seconds : kDefaultNoticeSecs;
  shown_until_ = now + seconds;
  return shown_;
}

Notice notice_in_language(Notice notice, bool english) {
  if (!english) return notice;
  notice.title = common::translate_text(notice.title);
  for (std::string& line : notice.lines) line = common::translate_text(line);
  return notice;
}

ProgressNotice progress_in_language(ProgressNotice notice, bool english) {
  if (!english) return notice;
  notice.title = common::translate_text(notice.title);
  notice.text = common::translate_text(notice.text);
  return notice;
}

std::string progress_line(std::uint32_t target_s, std::uint32_t elapsed_s, bool capture, double shown_for) {
  if (target_s > 0) return fmt::format("{} / {} s", std::min(elapsed_s, target_s), target_s);
  if (capture) return fmt::format("{} s", elapsed_s);
  // Clamped first, since converting a negative double to an unsigned integer is undefined; 3.9
  // gives "3 s".
  return fmt::format("{} s", static_cast<std::uint64_t>(std::max(0.0, shown_for)));
}

std::optional<float> progress_share(std::uint32_t target_s, std::uint32_t elapsed_s) {
  if (target_s == 0) return std::nullopt;
  return std::min(1.0F, static_cast<float>(elapsed_s) / static_cast<float>(target_s));
}

CaptureNoticeChange capture_notice_change(bool& shown, bool capture_active) {
  if (capture_active && !shown) {
    shown = true;
    return CaptureNoticeChange::show;
  }
  if (!capture_active && shown) {
    shown = false;
    return CaptureNoticeChange::hide;
  }
  return CaptureNoticeChange::none;
}

}  // namespace vq::overlay
