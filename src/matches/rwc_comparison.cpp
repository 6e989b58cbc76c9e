/*
 * Sorts the matches into one ValueGroup for each candidate value, reduces each group to a set of
 * medians, and ranks the groups to give a verdict on the first two. The groups hold pointers into
 * the caller's match list, so that list must not change until rwc_compare_candidates returns. The
 * analyzer lock is held only while the groups are built and summarised; ranking works on the
 * finished results.
 */
#include "matches/rwc_comparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/json_tree.h"
#include "base/stats.h"
#include "common/cfg_values.h"
#include "matches/match_numbers.h"

namespace vq::matches {
namespace {

// Counts places in the list before filtering, so matches of another game or without a value use it
// up too.
constexpr std::size_t kExaminedMatches = 60;
constexpr std::size_t kMatchesPerValue = 3;
// The penalty reaches its ceiling at 1.2 hitches per minute (0.25 * 1.2 = 0.3); beyond that, more
// hitches no longer lower the score.
constexpr double kHitchPenaltyPerHitch = 0.25;
constexpr double kMostHitchPenalty = 0.3;
constexpr double kCloseLowShare = 0.03;
constexpr double kCloseHitchGap = 0.2;
constexpr double kGpuBoundPercent = 70.0;

constexpr std::array<std::string_view, 14> kSummaryKeys{
    "fps_avg", "low1",    "stab",    "stut_min", "hitch_min", "cpu_avg", "sat_avg",
    "gpu_avg", "cpu_lim", "gpu_lim", "e2e",      "cpu_t",     "ping",    "jitter"};

// A group is created together with its first match, so matches is never empty once grouped, and
// summary_of relies on that when it reads the front one.
struct ValueGroup {
  std::int64_t value = 0;
  std::vector<const base::Json*> matches;  // newest first
  base::Json result;
};

// A boolean counts as 1 or 0 and text goes through the settings parser; any other kind gives
// nothing, and the match is then skipped.
std::optional<double> rwc_number(const base::Json& rwc) {
  if (rwc.is_boolean()) return rwc.get<bool>() ? 1.0 : 0.0;
  if (rwc.is_number()) return rwc.get<double>();
  if (rwc.is_string()) return common::parse_cfg_number(rwc.get_ref<const std::string&>());
  return std::nullopt;
}

bool is_candidate(const base::Json& cands, std::int64_t value) {
  if (!cands.is_array()) return false;
  const base::Json whole(value);
  for (const base::Json& cand : cands) {
    if (base::json_values_equal(cand, whole)) return true;
  }
  return false;
}

// Only a fractional median is rounded, to one decimal; a whole one passes unchanged, and a result
// that is no number becomes null.
base::Json rounded_median(std::vector<base::Json> values) {
  base::Json median = base::py_median(std::span<const base::Json>(values));
  if (median.is_number_float()) return round_to(median.get<double>(), 1);
  if (median.is_number()) return median;
  return nullptr;
}

base::Json summary_of(const ValueGroup& group) {
  const std::size_t n = std::min(group.matches.size(), kMatchesPerValue);
  base::Json result = base::Json::object();
  result["n"] = n;
  for (const std::string_view key : kSummaryKeys) {
    std::vector<base::Json> values;
    // A match without this metric is left out of its median, so a median can rest on fewer matches
    // than n says.
    for (std::size_t i = 0; i < n; ++i) {
      const base::Json& value = member_or_null(*group.matches[i], key);
      if (!value.is_null()) values.push_back(value);
    }
    result[std::string(key)] = rounded_median(std::move(values));
  }
  // Here a missing count stands for 0 instead of being left out: 4, none and 2 give a median of 2,
  // where skipping the gap would give 3.
  std::vector<base::Json> stutters;
  for (std::size_t i = 0; i < n; ++i) {
    const base::Json& value = member_or_null(*group.matches[i], "stut");
    stutters.push_back(base::json_truthy(value) ? value : base::Json(0));
  }
  result["stut"] = rounded_median(std::move(stutters));
  result["when"] = member_or_null(*group.matches.front(), "when");
  return result;
}

double number_or_zero(const base::Json& result, std::string_view key) {
  return number_of(member_or_null(result, key)).value_or(0.0);
}

std::vector<ValueGroup> group_by_value(MatchStore& store, const base::Json& matches,
                                       const base::Json& cands) {
  std::vector<ValueGroup> groups;
  const auto analyzer = store.analyzer.lock();
  base::Json game = member_or_null(analyzer->state, "game");
  if (!matches.is_array()) return groups;
  const std::size_t examined = std::min(matches.size(), kExaminedMatches);
  for (std::size_t i = 0; i < examined; ++i) {
    const base::Json& match = matches[i];
    if (!match.is_object()) continue;
    const base::Json& rwc = member_or_null(match, "rwc");
    if (rwc.is_null()) continue;
    // When the analyzer names no game, the first match that carries a value decides it, even if
    // that value is rejected further down.
    if (!base::json_truthy(game)) game = member_or_null(match, "game");
    if (!base::json_values_equal(member_or_null(match, "game"), game)) continue;
    const std::optional<double> number = rwc_number(rwc);
    // Infinite and NaN values have no whole number to be grouped under, so they are dropped before
    // the conversion.
    if (!number || !std::isfinite(*number)) continue;
    const std::int64_t value = whole_toward_zero(*number);
    if (!is_candidate(cands, value)) continue;
    auto found =
        std::find_if(groups.begin(), groups.end(), [&](const ValueGroup& g) { return g.value == value; });
    if (found == groups.end()) {
      // New groups are appended as their values first appear, so with a newest-first list the
      // groups stand in the order of their latest use.
      groups.push_back(ValueGroup{value, {&match}, {}});
    } else {
      found->matches.push_back(&match);
    }
  }
  for (ValueGroup& group : groups) group.result = summary_of(group);
  return groups;
}

// Two groups equal in both score and tie value rank before neither, which the sort needs; being
// stable, it then leaves them in group order.
bool ranks_before(const ValueGroup& a, const ValueGroup& b) {
  const auto [score_a, tie_a] = rwc_rank_key(a.result);
  const auto [score_b, tie_b] = rwc_rank_key(b.result);
  return score_a > score_b || (score_a == score_b && tie_a > tie_b);
}

base::Json verdict_of(std::vector<const ValueGroup*> ranked) {
  if (ranked.size() < 2) return nullptr;
  const ValueGroup* best = ranked[0];
  const ValueGroup* vs = ranked[1];
  bool close = false;
  const base::Json& low_best = member_or_null(best->result, "low1");
  const base::Json& low_vs = member_or_null(vs->result, "low1");
  // A null or zero low1 on either side leaves close false, which also keeps zero out of the
  // division below.
  if (base::json_truthy(low_best) && base::json_truthy(low_vs)) {
    const double lb = number_or_zero(best->result, "low1");
    const double lv = number_or_zero(vs->result, "low1");
    const double hitch_gap =
        std::fabs(number_or_zero(best->result, "hitch_min") - number_or_zero(vs->result, "hitch_min"));
    // With low1 at 100 against 98 and hitches at 0.3 against 0.4, the share is 2/98, about 2%, and
    // the gap 0.1, so the two count as close. The runner-up then takes first place if its cpu_avg
    // is lower.
    if (std::fabs(lb - lv) / lv < kCloseLowShare && hitch_gap < kCloseHitchGap) {
      close = true;
      if (number_or_zero(vs->result, "cpu_avg") < number_or_zero(best->result, "cpu_avg"))
        std::swap(best, vs);
    }
  }
  // Every ranked value must reach 70, not just the two in the verdict; one without a gpu_lim
  // figure is enough to make this false.
  bool gpu_bound = true;
  for (const ValueGroup* group : ranked) {
    const std::optional<double> gpu = number_of(member_or_null(group->result, "gpu_lim"));
    if (!gpu || !(*gpu >= kGpuBoundPercent)) gpu_bound = false;
  }
  base::Json verdict = base::Json::object();
  verdict["best"] = best->value;
  verdict["close"] = close;
  verdict["gpu_bound"] = gpu_bound;
  verdict["vs"] = vs->value;
  return verdict;
}

}  // namespace

// A low1 of 120 with 0.8 hitches loses 20% and scores 96; with 2 hitches the ceiling applies and
// it scores 84. CPU use is negated so that the larger number is the better one in both parts of
// the key.
std::pair<double, double> rwc_rank_key(const base::Json& result) {
  const std::optional<double> hitches = number_of(member_or_null(result, "hitch_min"));
  const double penalty = hitches ? std::min(kHitchPenaltyPerHitch * *hitches, kMostHitchPenalty) : 0.0;
  return {number_or_zero(result, "low1") * (1.0 - penalty), -number_or_zero(result, "cpu_avg")};
}

RwcComparison rwc_compare_candidates(MatchStore& store, const base::Json& matches, const base::Json& cands) {
  const std::vector<ValueGroup> groups = group_by_value(store, matches, cands);
  RwcComparison comparison;
  std::vector<const ValueGroup*> ranked;
  for (const ValueGroup& group : groups) {
    comparison.results[std::to_string(group.value)] = group.result;
    // These pointers stay valid because groups is const and no longer grows.
    ranked.push_back(&group);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const ValueGroup* a, const ValueGroup* b) { return ranks_before(*a, *b); });
  comparison.verdict = verdict_of(ranked);
  if (cands.is_array()) {
    for (const base::Json& cand : cands) {
      // Only a number can match a group here, so a candidate of another kind stays pending, in its
      // original form and place.
      const bool measured = std::any_of(groups.begin(), groups.end(), [&](const ValueGroup& g) {
        return cand.is_number() && base::json_values_equal(cand, base::Json(g.value));
      });
      if (!measured) comparison.pending.push_back(cand);
    }
  }
  return comparison;
}

}  // namespace vq::matches
