// While a RendererWorkerCount analysis is active: the candidate values compared by the matches
// played with each.
#pragma once

#include <utility>

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

struct RwcComparison {
  base::Json results = base::Json::object();
  base::Json verdict;
  base::Json pending = base::Json::array();
};

// Groups the newest 60 matches of the analysed game by value, summarises each value by the medians
// of its 3 newest matches, ranks the values and lists the candidates not measured yet.
RwcComparison rwc_compare_candidates(MatchStore& store, const base::Json& matches, const base::Json& cands);

// The score (1% low lowered by a hitch penalty) and the tie value (lower CPU use first).
std::pair<double, double> rwc_rank_key(const base::Json& result);

}  // namespace vq::matches
