// The engine's shared view as start-up creates it: the path of `ajustes.json`, the live
// snapshot, the last poll of the page and the user's preferences, each behind its own lock. The
// monitoring engine adds its own members when it is built.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::app {

struct UiPoll {
  double time = 0;                 // Unix seconds of the last poll; 0 before the first
  std::optional<std::string> tab;  // the raw `tab` of that poll
};

struct LiveView {
  std::filesystem::path preferences_path;
  base::Guarded<base::Json> snapshot{base::Json::object()};
  base::Guarded<UiPoll> last_poll;
  base::Guarded<base::Json> preferences{base::Json::object()};

  // Records the poll of the page and returns a copy of the snapshot.
  base::Json poll(const std::optional<std::string>& tab, double now);

  // The `running` flag of the snapshot's `game`.
  bool game_running() const;
};

using SharedLiveView = std::shared_ptr<LiveView>;

// The view with the preferences of `ajustes.json` at `preferences_path` (`file` is that file as read)
// loaded over the configuration's defaults; the file is not written here.
SharedLiveView make_live_view(std::filesystem::path preferences_path, const base::Json& config,
                              const std::optional<base::Json>& file);

}  // namespace vq::app
