#include "overlay/notice_windows.h"

#include <mutex>

#include "base/clock.h"
#include "core/foreground_monitor.h"
#include "core/layered_window.h"
#include "core/overlay_panel.h"

namespace vq::overlay {
namespace {

constexpr std::uint32_t kNoticePeriodMs = 250;
constexpr std::uint32_t kProgressPeriodMs = 500;
constexpr std::int32_t kTopMargin = 40;

using base::monotonic_secs;

// A window started on first use, on a thread of its own.
struct LazyWindow {
  std::mutex lock;
  core::LayeredHandle handle;

  void ensure(std::string_view title, std::uint32_t period_ms, core::PaintCallback paint) {
    const std::scoped_lock held(lock);
    if (!handle || handle->load() == 0)
      handle = core::start_layered_window(title, period_ms, std::move(paint));
  }
  void repaint() {
    const std::scoped_lock held(lock);
    core::request_layered_repaint(handle);
  }
};

LazyWindow& notice_window() {
  static LazyWindow window;
  return window;
}

LazyWindow& progress_window() {
  static LazyWindow window;
  return window;
}

base::Guarded<NoticeQueue>& notice_queue() {
  static base::Guarded<NoticeQueue> queue;
  return queue;
}

base::Guarded<std::optional<ProgressShown>>& progress_shown() {
  static base::Guarded<std::optional<ProgressShown>> shown;
  return shown;
}

// Centred at the top of the work area, `below` pixels further down: on the game's monitor while the
// game is in front, else on the primary one.
void present_card(core::LayeredContext& context, core::LayeredSurface& surface, std::int32_t below) {
  const core::ScreenRect area =
      core::foreground_work_area_of(notice_game_pid().load()).value_or(core::primary_work_area());
  const core::ScreenPoint at{area.left + (area.right - area.left - surface.width()) / 2,
                             area.top + kTopMargin + below};
  if (surface.present(context, at, 255)) {
    core::show_layered(context);
    ++context.paint_count;
  }
}

void paint_notice(core::LayeredContext& context) {
  const std::optional<Notice> notice = notice_queue().lock()->current(monotonic_secs());
  if (!notice) {
    core::hide_layered(context);
    return;
  }
  const auto surface =
      core::draw_card(context, core::CardPicture{notice->title, notice->lines, notice->colour});
  if (surface->valid()) present_card(context, *surface, 0);
}

void paint_progress(core::LayeredContext& context) {
  const std::optional<ProgressShown> shown = *progress_shown().lock();
  if (!shown) {
    core::hide_layered(context);
    return;
  }
  const ProgressValues& values = progress_values();
  const std::uint32_t target = values.target_s.load();
  const std::uint32_t elapsed = values.elapsed_s.load();
  core::CardPicture card{shown->notice.title,
                         {shown->notice.text, progress_line(target, elapsed, values.capture.load(),
                                                            monotonic_secs() - shown->started)},
                         shown->notice.colour};
  card.progress = progress_share(target, elapsed).value_or(-1.0F);
  const auto surface = core::draw_card(context, card);
  // Below a notice that may be on screen at the same time.
  constexpr std::int32_t kBelowNotice = 120;
  if (surface->valid()) present_card(context, *surface, kBelowNotice);
}

}  // namespace

void push_notice(Notice notice) {
  if (!notice_queue().lock()->push(std::move(notice))) return;
  notice_window().ensure(kNoticeTitle, kNoticePeriodMs, paint_notice);
  notice_window().repaint();
}

void show_progress_notice(std::optional<ProgressNotice> notice) {
  if (notice) {
    *progress_shown().lock() = ProgressShown{std::move(*notice), monotonic_secs()};
    progress_window().ensure(kProgressTitle, kProgressPeriodMs, paint_progress);
  } else {
    *progress_shown().lock() = std::nullopt;
  }
  progress_window().repaint();
}

ProgressValues& progress_values() {
  static ProgressValues values;
  return values;
}

std::atomic<std::uint32_t>& notice_game_pid() {
  static std::atomic<std::uint32_t> pid{0};
  return pid;
}

}  // namespace vq::overlay
