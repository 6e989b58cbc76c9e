/*
 * Carries the results of a measurement tick over to the overlay. Progress entries drive a window
 * through shared atomic values, and are handled before the notices, which are pushed one by one
 * with their colour parsed from text.
 */
#include "engine/dlss_notices.h"

#include "core/layered_window.h"
#include "overlay/notice_windows.h"

namespace vq::engine {
namespace {

void follow_progress(const gamesettings::DlssProgress& progress) {
  using Action = gamesettings::DlssProgress::Action;
  overlay::ProgressValues& values = overlay::progress_values();
  switch (progress.action) {
    case Action::show:
      // The values are stored before the window is requested, so this run's target and elapsed
      // time are already in place by then.
      values.measuring.store(true);
      values.capture.store(false);
      values.target_s.store(progress.target_s);
      values.elapsed_s.store(progress.recorded_s);
      overlay::show_progress_notice(
          overlay::ProgressNotice{progress.title, progress.text, core::parse_hex_color(progress.colour)});
      break;
    case Action::update:
      values.elapsed_s.store(progress.recorded_s);
      break;
    case Action::hide:
      values.measuring.store(false);
      overlay::show_progress_notice(std::nullopt);
      break;
    case Action::none:
      break;
  }
}

}  // namespace

void show_dlss_notices(const gamesettings::DlssTickResult& result) {
  // Entries take effect in list order: a hide followed by a show leaves the window requested.
  for (const gamesettings::DlssProgress& progress : result.progress) follow_progress(progress);
  for (const gamesettings::DlssNotice& notice : result.notices) {
    overlay::push_notice(overlay::Notice{notice.title, notice.lines, core::parse_hex_color(notice.colour),
                                         static_cast<float>(notice.seconds)});
  }
}

}  // namespace vq::engine
