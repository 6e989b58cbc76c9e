/*
 * Builds the JSON object behind the matches page from the stored matches, the tracker's state and
 * the preferences. matches_view picks a match, has it judged against a partner, lists what changed
 * since the match just before it, and has its game's configurations compared. The group numbers
 * from that comparison go into a NumberList before any match is copied for output, because
 * numbered looks each id up there. The searches here rely on the stored list running newest first,
 * and they return pointers into it.
 */
#include "matches/matches_view.h"

#include <algorithm>
#include <vector>

#include "base/json_tree.h"
#include "matches/config_changes.h"
#include "matches/config_comparison.h"
#include "matches/map_table.h"
#include "matches/match_numbers.h"
#include "matches/match_tracking.h"
#include "matches/match_verdict.h"
#include "matches/previous_match.h"
#include "matches/rwc_analysis.h"

namespace vq::matches {
namespace {

using NumberList = std::vector<std::pair<base::Json, base::Json>>;

// Returns a pointer into `matches`, valid only while that array is left unchanged, or null when no
// id fits. An entry with the same id as `except` is skipped, so a match can't be found as its own
// partner.
const base::Json* find_by_id(const base::Json& matches, const base::Json& id,
                             const base::Json* except = nullptr) {
  for (const base::Json& match : matches) {
    const base::Json& match_id = member_or_null(match, "id");
    if (!base::json_values_equal(match_id, id)) continue;
    if (except && base::json_values_equal(match_id, member_or_null(*except, "id"))) continue;
    return &match;
  }
  return nullptr;
}

// Flattens the groups of a comparison into id and number pairs: a group with num 2 and ids [7, 9]
// gives (7, 2) and (9, 2). A comparison without a groups array, such as a null one, adds nothing.
void add_numbers(NumberList& list, const base::Json& comparison) {
  const base::Json& groups = member_or_null(comparison, "groups");
  if (!groups.is_array()) return;
  for (const base::Json& group : groups) {
    const base::Json& num = member_or_null(group, "num");
    const base::Json& ids = member_or_null(group, "ids");
    if (!ids.is_array()) continue;
    for (const base::Json& id : ids) {
      auto found = std::find_if(list.begin(), list.end(),
                                [&](const auto& p) { return base::json_values_equal(p.first, id); });
      if (found == list.end()) {
        list.emplace_back(id, num);
      } else {
        // A later comparison overrides an earlier one, so the order of the add_numbers calls
        // decides which number an id ends up with.
        found->second = num;
      }
    }
  }
}

// Null when the id is in no group, which the page receives as a null cfg_num.
base::Json number_of_id(const NumberList& list, const base::Json& id) {
  for (const auto& [listed, num] : list) {
    if (base::json_values_equal(listed, id)) return num;
  }
  return nullptr;
}

// A copy of a stored match with its configuration number; a null entry becomes {cfg_num} and an
// entry of another kind is shown as {value, cfg_num}.
base::Json numbered(const base::Json& match, const NumberList& list) {
  base::Json copy = match.is_object() ? match : base::Json::object();
  if (!match.is_object() && !match.is_null()) copy["value"] = match;
  copy["cfg_num"] = number_of_id(list, member_or_null(match, "id"));
  return copy;
}

// Takes the first stored match of the same game with a smaller start, whatever its map, unlike
// previous_match, which prefers the same map. With starts 300, 200 and 100 stored in that order,
// picking 300 gives 200; in another order the result need not be the nearest one.
const base::Json* preceding_match(const base::Json& matches, const base::Json& picked) {
  const double start = match_start(picked);
  for (const base::Json& match : matches) {
    if (match_start(match) < start &&
        base::json_values_equal(member_or_null(match, "game"), member_or_null(picked, "game")))
      return &match;
  }
  return nullptr;
}

// An open match wins over a known server, and a known server over waiting. Times are sent as whole
// seconds relative to `now`, so `now` must come from the same clock as the stored times.
base::Json tracker_state(const MainState& state, double now) {
  base::Json current = base::Json::object();
  if (state.open) {
    current["state"] = "match";
    current["since"] = whole_toward_zero(now - state.open->start);
    current["rwc"] = state.open->rwc;
  } else if (!state.server) {
    current["state"] = "waiting";
    current["in_s"] = nullptr;
  } else {
    current["state"] = "starting";
    // With first_seen 1000 and now 1010 this is kSecondsBeforeMatch less 10, and it stays at 0
    // once that time has passed instead of going negative.
    current["in_s"] =
        std::max<std::int64_t>(0, whole_toward_zero(state.server->first_seen + kSecondsBeforeMatch - now));
    // A countdown at 0 waits for the game's next traffic to that server: the page tells a game that left
    // it from one whose match opens with the next tick.
    current["idle_s"] = std::max<std::int64_t>(0, whole_toward_zero(now - state.server->last_seen));
  }
  return current;
}

base::Json per_game_maps() {
  base::Json maps = base::Json::object();
  for (const char* gid : {"bo7", "mw4"}) maps[gid] = game_map_rows(gid);
  return maps;
}

base::Json map_names() {
  base::Json names = base::Json::object();
  for (const MapEntry& entry : map_table()) names[std::string(entry.id)] = entry.label;
  return names;
}

// False as well when the preferences hold no list of overlay items.
bool overlay_shows_match(const base::Json& prefs) {
  const base::Json& items = member_or_null(member_or_null(prefs, "overlay"), "items");
  if (!items.is_array()) return false;
  for (const base::Json& item : items) {
    if (item == "match") return true;
  }
  return false;
}

}  // namespace

base::Json matches_view(MatchStore& store, MainState& state, const base::Json& sel, const base::Json& vs,
                        const base::Json& cmap) {
  static const base::Json no_matches = base::Json::array();
  // `picked` and `preceding` point into this array inside state.document, so nothing called before
  // their last use may replace or reorder the stored matches.
  const base::Json& stored = member_or_null(state.document, "matches");
  const base::Json& matches = stored.is_array() ? stored : no_matches;

  const base::Json* picked = nullptr;
  // An id that is given but not stored leaves `picked` null, with no fallback to the newest match;
  // sel, cmp, chg and cfgs are then all null in the view.
  if (base::json_truthy(sel)) {
    picked = find_by_id(matches, sel);
  } else if (!matches.empty()) {
    picked = &matches.front();
  }

  base::Json cmp;
  base::Json chg;
  base::Json cfgs;
  NumberList numbers;
  if (picked) {
    // When `vs` is unknown or names the picked match itself, the search finds nothing and the
    // automatic partner is used, with cmp's "picked" set to false.
    const base::Json* explicit_partner = base::json_truthy(vs) ? find_by_id(matches, vs, picked) : nullptr;
    std::optional<base::Json> partner =
        explicit_partner ? std::optional(*explicit_partner) : previous_match(state.document, *picked);
    if (partner) {
      // The earlier match goes first, since match_verdict expects each change as setting, earlier
      // value, later value.
      const base::Json changes = config_changes(state, *partner, *picked, true);
      cmp = match_verdict(*picked, *partner, changes);
      cmp["picked"] = explicit_partner != nullptr;
    }
    cfgs = compare_configs(state, member_or_null(*picked, "game"), cmap);
    if (const base::Json* preceding = preceding_match(matches, *picked)) {
      chg = base::Json::object();
      // The match before may be older than the listed ones: its compared signature comes along, so the
      // page can tell whether the part known of both was the same.
      chg["prev"] = base::Json{{"id", member_or_null(*preceding, "id")},
                               {"when", member_or_null(*preceding, "when")},
                               {"sig", member_or_null(*preceding, "sig")}};
      chg["changes"] = config_changes(state, *preceding, *picked, false);
      const int known = int(effective_config(state, *preceding).has_value()) +
                        int(effective_config(state, *picked).has_value());
      chg["full"] = known == 2;
      // How many of the two have their whole configuration known: 0, 1 or 2.
      chg["known"] = known;
    }
    add_numbers(numbers, cfgs);
    // Numbers over all maps take precedence over those of the filtered comparison: an id numbered
    // 1 under one map and 3 over all maps is shown as 3. Ids found only in the filtered comparison
    // keep their number from it.
    if (base::json_truthy(cfgs) && !cmap.is_null() && cmap != "all")
      add_numbers(numbers, compare_configs(state, member_or_null(*picked, "game"), base::Json("all")));
    // Must follow both add_numbers calls, or the two numbers would be missing or taken from the
    // filtered comparison alone.
    if (!chg.is_null()) {
      chg["from_num"] = number_of_id(numbers, chg["prev"]["id"]);
      chg["to_num"] = number_of_id(numbers, member_or_null(*picked, "id"));
    }
  }

  const base::Json prefs = store.host->get_prefs();
  const double now = store.clock();
  base::Json list = base::Json::array();
  for (std::size_t i = 0; i < matches.size() && i < kListedMatches; ++i)
    list.push_back(numbered(matches[i], numbers));

  base::Json view = base::Json::object();
  view["enabled"] = base::json_truthy(member_or_null(prefs, "analysis"));
  view["current"] = tracker_state(state, now);
  view["discarded"] = state.discarded;
  view["discarded_why"] = {{"short", state.discarded_why.short_play},
                           {"frames", state.discarded_why.few_frames},
                           {"samples", state.discarded_why.few_samples}};
  view["maps"] = per_game_maps();
  view["map_names"] = map_names();
  view["list"] = std::move(list);
  // The list shows the newest matches only; the page says how many are kept in all.
  view["stored"] = matches.size();
  // The picked match is copied separately because it may lie beyond the first kListedMatches
  // entries and so be absent from the list.
  view["sel"] = picked ? numbered(*picked, numbers) : base::Json();
  view["cmp"] = std::move(cmp);
  view["chg"] = std::move(chg);
  view["cfgs"] = std::move(cfgs);
  view["cmap"] = base::json_truthy(cmap) ? cmap : base::Json("all");
  view["rwc"] = rwc_analysis_view(store, state);
  view["overlay_item"] = overlay_shows_match(prefs);
  return view;
}

}  // namespace vq::matches
