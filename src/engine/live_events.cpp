#include "engine/live_events.h"

#include "base/json_lookup.h"
#include "engine/live_feeds.h"

namespace vq::engine {

double beep_cooldown(const base::Json& config) {
  return base::json_double(base::json_member(config, "alert_beep_cooldown"))
      .value_or(kDefaultBeepCooldownSecs);
}

bool take_live_event(FeedState& feeds, std::string_view kind, std::string_view level, std::string_view text,
                     double now, const BeepWish& wish) {
  base::Json& list = feeds.live_events;
  if (list.size() >= kMaxLiveEvents)
    list.erase(list.begin(), list.begin() + (list.size() - kMaxLiveEvents + 1));
  list.push_back(base::Json{{"t", base::json_number(now)}, {"kind", kind}, {"level", level}, {"text", text}});

  const bool beep =
      kind != "info" && wish.beep_on && wish.game_watched && now - feeds.last_beep >= wish.cooldown;
  if (beep) feeds.last_beep = now;
  return beep;
}

}  // namespace vq::engine
