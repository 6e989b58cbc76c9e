#include "overlay/notice_windows.h"

#include <mutex>

#include "base/clock.h"
#include "core/foreground_monitor.h"
#include "core/layered_window.h"
#include "core/overlay_panel.h"
#include "overlay/overlay_state.h"

namespace vq::overlay {
namespace {

// About thirty looks a second for a notice and ten for the progress card, whose seconds then never
// lag by more than a tenth. A card is drawn only when its picture or its place changed (ShownCard).
constexpr std::uint32_t kNoticePeriodMs = 33;
constexpr std::uint32_t kProgressPeriodMs = 100;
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

// What a card window shows now. A layered window keeps its picture, so the same card at the same
// place is not drawn again: drawing it with GDI+ thirty times a second cost several percent of a core.
struct ShownCard {
  core::CardPicture picture;
  core::ScreenRect area;
  bool operator==(const ShownCard&) const = default;
};

// With nothing to show the window rests: a new notice or progress card posts the repaint that wakes
// it, so its timer need not look thirty times a second for one.
void hide_card(core::LayeredContext& context, std::optional<ShownCard>& shown) {
  shown.reset();
  core::hide_layered(context);
  context.resting = true;
}

// Centred at the top of the work area, `below` pixels further down: on the game's monitor while the
// game is in front, else on the primary one.
void show_card(core::LayeredContext& context, std::optional<ShownCard>& shown, core::CardPicture picture,
               std::int32_t below) {
  ShownCard now{std::move(picture),
                core::foreground_work_area_of(notice_game_pid().load()).value_or(core::primary_work_area())};
  if (context.shown && shown == now) return;
  const auto surface = core::draw_card(context, now.picture);
  if (!surface->valid()) return;
  const core::ScreenPoint at{now.area.left + (now.area.right - now.area.left - surface->width()) / 2,
                             now.area.top + kTopMargin + below};
  if (surface->present(context, at, 255)) {
    core::show_layered(context);
    ++context.paint_count;
    shown = std::move(now);
  } else {
    shown.reset();
  }
}

void paint_notice(core::LayeredContext& context, std::optional<ShownCard>& shown) {
  std::optional<Notice> notice = notice_queue().lock()->current(monotonic_secs());
  if (!notice) return hide_card(context, shown);
  notice = notice_in_language(std::move(*notice), english_wanted());
  show_card(context, shown, core::CardPicture{notice->title, notice->lines, notice->colour}, 0);
}

void paint_progress(core::LayeredContext& context, std::optional<ShownCard>& shown) {
  const std::optional<ProgressShown> progress = *progress_shown().lock();
  if (!progress) return hide_card(context, shown);
  const ProgressNotice notice = progress_in_language(progress->notice, english_wanted());
  const ProgressValues& values = progress_values();
  const std::uint32_t target = values.target_s.load();
  const std::uint32_t elapsed = values.elapsed_s.load();
  core::CardPicture card{notice.title,
                         {notice.text, progress_line(target, elapsed, values.capture.load(),
                                                     monotonic_secs() - progress->started)},
                         notice.colour};
  card.progress = progress_share(target, elapsed).value_or(-1.0F);
  // Below a notice that may be on screen at the same time.
  constexpr std::int32_t kBelowNotice = 120;
  show_card(context, shown, std::move(card), kBelowNotice);
}

// A paint callback of its own for each window, keeping what that window shows.
core::PaintCallback card_painter(void (*paint)(core::LayeredContext&, std::optional<ShownCard>&)) {
  return [paint, shown = std::optional<ShownCard>()](core::LayeredContext& context) mutable {
    paint(context, shown);
  };
}

}  // namespace

void push_notice(Notice notice) {
  if (!notice_queue().lock()->push(std::move(notice))) return;
  notice_window().ensure(kNoticeTitle, kNoticePeriodMs, card_painter(paint_notice));
  notice_window().repaint();
}

void show_progress_notice(std::optional<ProgressNotice> notice) {
  if (notice) {
    *progress_shown().lock() = ProgressShown{std::move(*notice), monotonic_secs()};
    progress_window().ensure(kProgressTitle, kProgressPeriodMs, card_painter(paint_progress));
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
