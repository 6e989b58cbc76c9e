// The one object that the monitoring engine shares with the rest of the program: the live snapshot it
// publishes every tick, the page's last poll (which sets how fast the engine ticks), the user's
// preferences and their file, copies of the machine profile and the analysis information, the game
// being watched and an inbox of events other threads want shown live. Each member has a lock of its
// own, and no operation holds two of them at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::common {

struct UiPoll {
  double time = 0;                 // Unix seconds of the last poll; 0 before the first
  std::optional<std::string> tab;  // the raw `tab` of that poll; absent when it gave none
};

struct LiveEvent {
  std::string kind;
  std::string level;
  std::string text;
};

// The game being watched: its executable's path when known, its process and its catalogue entry
// with `name` (the executable) and `pid` set.
struct CurrentGame {
  std::optional<std::string> path;
  std::uint32_t pid = 0;
  base::Json info = base::Json::object();
};

struct LiveView {
  explicit LiveView(std::filesystem::path file, base::Json stored = base::Json::object())
      : preference_file(std::move(file)), preferences(std::move(stored)) {}

  const std::filesystem::path preference_file;  // ajustes.json in the data folder
  base::Guarded<std::vector<LiveEvent>> events;
  base::Guarded<base::Json> snapshot{base::Json::object()};  // empty until the first tick ends
  base::Guarded<UiPoll> last_poll;
  base::Guarded<base::Json> preferences;
  base::Guarded<base::Json> machine_profile{base::Json::object()};
  base::Guarded<base::Json> analysis_info{base::Json::object()};
  // {max_hz, cpu_base_mhz, cpu, gateway} of the last system analysis; null before the first.
  base::Guarded<base::Json> analysis_facts;
  base::Guarded<std::optional<CurrentGame>> current_game;
};

using SharedLiveView = std::shared_ptr<LiveView>;

// A poll of the page at `now` (Unix seconds): records its time and tab, then returns a copy of the
// last published snapshot ({} before the first tick). The clock's overload reads the system clock.
base::Json poll_live_snapshot(LiveView& view, const std::optional<std::string>& tab, double now);
base::Json poll_live_snapshot(LiveView& view, const std::optional<std::string>& tab);

// Whether the snapshot's `game` has `running` set to true itself; any other shape is not running.
bool is_game_running(const LiveView& view);

// Writes the preferences to their file, replacing it whole, under the preferences' lock. A caller
// changes them under that lock first and calls this after releasing it. The store is kept either way.
std::error_code save_settings(LiveView& view);

// The engine's side: the snapshot of a finished tick, and the game it watches (nothing: none).
void publish_snapshot(LiveView& view, base::Json snapshot);
void set_current_game(LiveView& view, std::optional<CurrentGame> game);

// Events other threads want shown; the engine takes all of them at once.
void push_live_event(LiveView& view, LiveEvent event);
std::vector<LiveEvent> take_live_events(LiveView& view);

}  // namespace vq::common
