/*
 * Finds the earlier match to judge a match against, by narrowing the stored list to older matches
 * of the same game and then trying same map, same size and plain recency in turn. Each pass takes
 * its first hit, so the result is the newest only while the list is stored newest first.
 */
#include "matches/previous_match.h"

#include <vector>

#include "base/json_tree.h"
#include "matches/map_table.h"
#include "matches/match_numbers.h"

namespace vq::matches {

double match_start(const base::Json& match) {
  return number_of(member_or_null(match, "start")).value_or(0.0);
}

std::optional<base::Json> previous_match(const base::Json& document, const base::Json& match) {
  const base::Json& matches = member_or_null(document, "matches");
  if (!matches.is_array()) return std::nullopt;
  const double start = match_start(match);
  const base::Json& game = member_or_null(match, "game");
  std::vector<const base::Json*> candidates;
  for (const base::Json& stored : matches) {
    if (match_start(stored) < start && base::json_values_equal(member_or_null(stored, "game"), game))
      candidates.push_back(&stored);
  }
  if (candidates.empty()) return std::nullopt;
  const base::Json& map = member_or_null(match, "map");
  if (base::json_truthy(map)) {
    for (const base::Json* candidate : candidates) {
      if (base::json_values_equal(member_or_null(*candidate, "map"), map)) return *candidate;
    }
    const std::optional<std::string> size = map_size_class(map);
    for (const base::Json* candidate : candidates) {
      // Two maps without a size class also compare equal here, as two empty optionals do.
      if (map_size_class(member_or_null(*candidate, "map")) == size) return *candidate;
    }
  }
  return *candidates.front();
}

}  // namespace vq::matches
