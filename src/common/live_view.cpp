/*
 * Wraps each access to the shared view in a short lock on the one member concerned. Snapshots are
 * replaced whole, so a poll gets one finished tick and not a mixture. Events gather in a list
 * until they are taken together.
 */
#include "common/live_view.h"

#include <utility>

#include "base/clock.h"

namespace vq::common {

base::Json poll_live_snapshot(LiveView& view, const std::optional<std::string>& tab, double now) {
  {
    // The inner scope releases this lock before the snapshot's is taken.
    const auto poll = view.last_poll.lock();
    poll->time = now;
    poll->tab = tab;
  }
  return view.snapshot.snapshot();
}

base::Json poll_live_snapshot(LiveView& view, const std::optional<std::string>& tab) {
  return poll_live_snapshot(view, tab, base::now_unix_secs());
}

bool is_game_running(const LiveView& view) {
  const auto snapshot = view.snapshot.lock();
  if (!snapshot->is_object()) return false;
  const auto game = snapshot->find("game");
  if (game == snapshot->end() || !game->is_object()) return false;
  const auto running = game->find("running");
  return running != game->end() && running->is_boolean() && running->get<bool>();
}

void publish_snapshot(LiveView& view, base::Json snapshot) { *view.snapshot.lock() = std::move(snapshot); }

void set_current_game(LiveView& view, std::optional<CurrentGame> game) {
  *view.current_game.lock() = std::move(game);
}

void push_live_event(LiveView& view, LiveEvent event) { view.events.lock()->push_back(std::move(event)); }

// The lock lasts until the end of the statement, so an event pushed meanwhile waits for the next
// batch.
std::vector<LiveEvent> take_live_events(LiveView& view) { return std::exchange(*view.events.lock(), {}); }

}  // namespace vq::common
