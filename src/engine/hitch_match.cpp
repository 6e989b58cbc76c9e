#include "engine/hitch_match.h"

#include <algorithm>

#include "base/json_tree.h"

namespace vq::engine {
namespace {

constexpr double kSecsPerMinute = 60;
constexpr double kLeastMinutes = 1;

}  // namespace

base::Json update_hitch_match(HitchTracker& tracker, const base::Json& server, std::uint64_t hitch_total,
                              double now) {
  if (!base::json_truthy(server)) {
    if (!tracker.tracked_server) return nullptr;
    if (now - tracker.last_seen > kServerGoneSecs) {
      tracker.tracked_server.reset();
      return nullptr;
    }
    // A server briefly out of sight is taken as still there.
  } else if (tracker.tracked_server && base::json_values_equal(*tracker.tracked_server, server)) {
    tracker.last_seen = now;
  } else {
    tracker = HitchTracker{server, hitch_total, now, now};
  }

  if (now - tracker.started_at < kHitchSettleSecs) {
    tracker.base_hitches = hitch_total;
    return nullptr;
  }
  const std::uint64_t n = hitch_total > tracker.base_hitches ? hitch_total - tracker.base_hitches : 0;
  const double minutes =
      std::max(kLeastMinutes, (now - tracker.started_at - kHitchSettleSecs) / kSecsPerMinute);
  return base::Json{{"n", n}, {"rate", static_cast<double>(n) / minutes}};
}

}  // namespace vq::engine
