/*
 * Judges the stutters of one tick, keeps their causes in a bounded history the caller owns, and
 * tallies that history by cause key. New causes enter at the back through remember_cause, while
 * the tally first expires old ones from the front, so asking for the tally also changes the
 * history. Expiry stops at the first entry young enough, so it relies on entries being appended in
 * time order.
 */
#include "verdict/cause_history.h"

#include <algorithm>
#include <cmath>

#include "base/json_lookup.h"

namespace vq::verdict {
namespace {

using base::Json;

struct CauseGroup {
  std::string key;
  std::uint64_t n = 0;
  std::string cause;
  std::string tip;
};

// A number of the summary as it stands, null when it is not a finite number.
Json finite_copy(const Json& summary, std::string_view key) {
  const std::optional<double> value = base::json_double(base::json_member(summary, key));
  if (!value || !std::isfinite(*value)) return nullptr;
  // Hands back the original JSON value rather than the converted double, so an integer in the
  // summary stays an integer.
  return *base::json_member(summary, key);
}

}  // namespace

void remember_cause(CauseHistory& history, CauseEntry entry) {
  history.push_back(std::move(entry));
  while (history.size() > kMaxCauseHistory) history.pop_front();
}

// An entry exactly 600 seconds old still counts: at now = 1000, t = 400 stays and t = 399 goes.
Json stutter_causes_block(CauseHistory& history, double now) {
  while (!history.empty() && now - history.front().t > kCauseWindowSecs) history.pop_front();

  std::vector<CauseGroup> groups;
  for (const CauseEntry& entry : history) {
    auto group =
        std::find_if(groups.begin(), groups.end(), [&](const CauseGroup& g) { return g.key == entry.key; });
    if (group == groups.end()) {
      groups.push_back(CauseGroup{entry.key, 1, entry.cause, entry.tip});
    } else {
      group->n += 1;
      // The history runs oldest to newest, so overwriting on each repeat leaves the newest
      // wording.
      group->cause = entry.cause;
      group->tip = entry.tip;
    }
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const CauseGroup& a, const CauseGroup& b) { return a.n > b.n; });

  Json list = Json::array();
  for (const CauseGroup& group : groups) {
    list.push_back(Json{{"key", group.key}, {"n", group.n}, {"cause", group.cause}, {"tip", group.tip}});
  }
  return Json{{"n", static_cast<std::uint64_t>(history.size())}, {"list", std::move(list)}};
}

Json cause_context(const Json& summary, std::optional<double> dpc_pct) {
  return Json{{"game_io", finite_copy(summary, "game_io_mbs")},
              {"dl_mbs", finite_copy(summary, "dl_mbs")},
              {"vram_pct", finite_copy(summary, "vram_pct")},
              {"dpc_pct", dpc_pct && std::isfinite(*dpc_pct) ? base::json_number(*dpc_pct) : Json()}};
}

std::vector<StutterEvent> attribute_tick_stutters(CauseHistory& history,
                                                  const std::vector<frames::FrameEvent>& events,
                                                  const std::vector<frames::HitchSample>& details,
                                                  const Json& summary) {
  std::vector<StutterEvent> out;
  out.reserve(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    StutterEvent event{events[i].kind, events[i].level, events[i].text};
    // Details may be fewer than events; the surplus events pass through unjudged and add nothing
    // to the history.
    if (i < details.size()) {
      const StutterCause cause = attribute_stutter(details[i], summary);
      remember_cause(history, CauseEntry{cause.key, cause.cause, details[i].time, cause.tip});
      event.text = stutter_event_text(details[i], cause);
    }
    out.push_back(std::move(event));
  }
  return out;
}

}  // namespace vq::verdict
