#include "app/ngx_restore.h"

#include <array>

namespace vq::app {
namespace {

constexpr std::array<std::string_view, 3> kNgxValues = {"LogLevel", "EnableLogPathOverride", "LogPath"};

}  // namespace

bool json_truth(const base::Json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() != 0;
  if (value.is_number_integer()) return value.get<std::int64_t>() != 0;
  if (value.is_number_float()) return value.get<double>() != 0.0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  return !value.empty();  // list, object
}

void restore_ngx_logging(LiveView& view, const NgxRestoreSteps& steps) {
  auto preferences = view.preferences.lock();  // held to the end of the restore
  const auto on = preferences->find("ngx_log_on");
  if (on == preferences->end() || !json_truth(*on)) return;
  if (!steps.open_ngx_key()) return;  // the markers stay for the next start

  const auto found = preferences->find("ngx_log_prev");
  const base::Json saved = found != preferences->end() && found->is_object() ? *found : base::Json::object();
  for (const std::string_view name : kNgxValues) {
    const auto entry = saved.find(name);
    if (entry != saved.end() && json_truth(*entry)) {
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
