/*
 * Restores the saved NGX logging values, then clears the markers that asked for it and saves the
 * preferences. The markers go only after the values are dealt with, so an early return leaves them
 * for another attempt.
 */
#include "app/ngx_restore.h"

#include <array>

#include "base/json_tree.h"
#include "gamesettings/dlss_state_file.h"

namespace vq::app {
namespace {

constexpr std::array<std::string_view, 3> kNgxValues = {"LogLevel", "EnableLogPathOverride", "LogPath"};

}  // namespace

void restore_ngx_logging(common::LiveView& view, const NgxRestoreSteps& steps) {
  auto preferences = view.preferences.lock();  // held to the end of the restore
  if (!gamesettings::saved_ngx_log_flags(*preferences)) return;
  if (!steps.open_ngx_key()) return;  // the markers stay for the next start

  const auto found = preferences->find("ngx_log_prev");
  const base::Json saved = found != preferences->end() && found->is_object() ? *found : base::Json::object();
  // With only LogLevel saved, LogLevel is written back and the other two values are deleted, as
  // they had nothing saved.
  for (const std::string_view name : kNgxValues) {
    const auto entry = saved.find(name);
    if (entry != saved.end() && base::json_truthy(*entry)) {
      if (!steps.write_saved_value(name, *entry)) return;  // nothing later, nothing saved
    } else {
      steps.delete_value(name);
    }
  }
  preferences->erase("ngx_log_prev");
  preferences->erase("ngx_log_on");
  steps.remove_ngx_folder();
  steps.save_preferences(*preferences);
}

}  // namespace vq::app
