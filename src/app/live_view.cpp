#include "app/live_view.h"

#include "app/start_settings.h"
#include "base/json_lookup.h"

namespace vq::app {

base::Json LiveView::poll(const std::optional<std::string>& tab, double now) {
  {
    auto poll = last_poll.lock();
    poll->time = now;
    poll->tab = tab;
  }
  return snapshot.snapshot();
}

bool LiveView::game_running() const {
  const auto locked = snapshot.lock();
  const base::Json* game = base::json_member(*locked, "game");
  return game != nullptr && base::json_bool(base::json_member(*game, "running")).value_or(false);
}

SharedLiveView make_live_view(std::filesystem::path preferences_path, const base::Json& config,
                              const std::optional<base::Json>& file) {
  auto view = std::make_shared<LiveView>();
  view->preferences_path = std::move(preferences_path);
  *view->preferences.lock() = start_preferences(config, file);
  return view;
}

}  // namespace vq::app
