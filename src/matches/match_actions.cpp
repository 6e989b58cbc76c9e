/*
 * Answers the matches page by reading and changing the stored document, then returning a view of
 * it. Requests enter through get_matches or matches_action, which hold the main lock while the
 * document is read or changed, and the helpers work on the MainState they are handed. Switching
 * analysis is the exception: its preferences go through the host before the lock is taken. Changes
 * are made in memory first and then saved, so a failed save still answers with the changed view
 * but with "ok" false.
 */
#include "matches/match_actions.h"

#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "matches/map_table.h"
#include "matches/match_numbers.h"
#include "matches/matches_view.h"

namespace vq::matches {
namespace {

// The 3 minutes in this text are kLeastMatchSecs (180 s) in match_close.h, so the two have to
// change together.
constexpr std::string_view kAnalysisOn =
    "Modo análisis activado: cada partida de más de 3 minutos se guarda y se compara con la anterior.";
constexpr std::string_view kAnalysisOff = "Modo análisis desactivado.";
constexpr std::string_view kNotSaved = "No se pudieron guardar los ajustes.";
constexpr std::string_view kOverlayMatchItem = "match";

// A missing or falsy filter becomes "all", so the view gets a filter even from a body without
// "cmap".
base::Json view_cmap(const base::Json& body) {
  const base::Json& cmap = member_or_null(body, "cmap");
  return base::json_truthy(cmap) ? cmap : base::Json("all");
}

// The caller must hold the main lock, since the view is built straight from the state. The
// comparison match and the map filter come from the body, but the selection is passed apart
// because name_map selects the match it was asked to name.
base::Json view_reply(MatchStore& store, MainState& state, const base::Json& body, const base::Json& sel) {
  base::Json reply = base::Json::object();
  reply["ok"] = true;
  reply["state"] = matches_view(store, state, sel, member_or_null(body, "vs"), view_cmap(body));
  return reply;
}

// The preferences with analysis switched on or off; switching on also puts the match line on the
// overlay when it is not there.
base::Json prefs_with_analysis(MatchStore& store, bool on) {
  base::Json prefs = store.host->get_prefs();
  if (!prefs.is_object()) prefs = base::Json::object();
  prefs["analysis"] = on;
  // Switching off leaves the overlay as it is, so a match line put there earlier stays.
  if (!on) return prefs;
  base::Json overlay =
      prefs.contains("overlay") && prefs["overlay"].is_object() ? prefs["overlay"] : base::Json::object();
  base::Json items = member_or_null(overlay, "items");
  // Without a stored list, the host's own items are the starting point. Storing "match" alone
  // would replace them with a single line.
  if (!base::json_truthy(items)) items = store.host->overlay_items();
  if (!base::json_truthy(items) || !items.is_array()) items = base::Json::array();
  for (const base::Json& item : items) {
    // Returning here keeps a second switch-on from adding the line twice.
    if (item == kOverlayMatchItem) return prefs;
  }
  items.push_back(kOverlayMatchItem);
  overlay["items"] = std::move(items);
  prefs["overlay"] = std::move(overlay);
  return prefs;
}

// "ok" tells whether the preferences were stored, and a failure message wins over the on and off
// texts. The view is built after the switch, with nothing selected and all maps.
base::Json enable(MatchStore& store, const base::Json& body) {
  const bool on = base::json_truthy(member_or_null(body, "on"));
  // A switch that would be forgotten at the next start is not told as done.
  const bool saved = store.host->set_prefs(prefs_with_analysis(store, on));
  const auto state = store.main.lock();
  base::Json reply = base::Json::object();
  reply["ok"] = saved;
  reply["msg"] = !saved ? kNotSaved : on ? kAnalysisOn : kAnalysisOff;
  reply["state"] = matches_view(store, *state, nullptr, nullptr, "all");
  return reply;
}

// Accepts "chico", "grande" or an id of the map table, compared exactly. The string test must come
// first, because get_ref throws on another JSON type.
bool is_valid_map(const base::Json& map) {
  if (!map.is_string()) return false;
  if (map == "chico" || map == "grande") return true;
  for (const MapEntry& entry : map_table()) {
    if (entry.id == map.get_ref<const std::string&>()) return true;
  }
  return false;
}

// An answer whose change did not reach the disk says so, with the view of what is in memory.
base::Json saved_reply(MatchStore& store, MainState& state, const base::Json& body, const base::Json& sel,
                       bool saved) {
  base::Json reply = view_reply(store, state, body, sel);
  reply["ok"] = saved;
  return reply;
}

// Names the first match whose id equals the one in the body. A map that is not valid clears the
// name and sets "map_skip", which is how a user declines: pending_map then stops offering that
// match.
base::Json name_map(MatchStore& store, MainState& state, const base::Json& body) {
  const base::Json& map = member_or_null(body, "map");
  const base::Json& id = member_or_null(body, "id");
  base::Json& matches = state.document["matches"];
  base::Json* found = nullptr;
  if (matches.is_array()) {
    for (base::Json& match : matches) {
      if (base::json_values_equal(member_or_null(match, "id"), id)) {
        found = &match;
        break;
      }
    }
  }
  // An unknown id changes nothing, so there is no save and the reply stays "ok".
  if (!found) return view_reply(store, state, body, id);
  if (found->is_null()) *found = base::Json::object();
  if (found->is_object()) {
    const bool valid = is_valid_map(map);
    (*found)["map"] = valid ? map : base::Json();
    if (!valid) (*found)["map_skip"] = true;
  }
  return saved_reply(store, state, body, id, save_matches_file(state));
}

// Rebuilds the list without the matches that have this id, keeping the order of the rest, which
// pending_map needs to find the newest in front. The file is saved even when no match had the id.
base::Json delete_match(MatchStore& store, MainState& state, const base::Json& body) {
  const base::Json& id = member_or_null(body, "id");
  base::Json& matches = state.document["matches"];
  if (matches.is_array()) {
    base::Json kept = base::Json::array();
    for (base::Json& match : matches) {
      if (!base::json_values_equal(member_or_null(match, "id"), id)) kept.push_back(std::move(match));
    }
    matches = std::move(kept);
  }
  return saved_reply(store, state, body, member_or_null(body, "sel"), save_matches_file(state));
}

// A missing or non-numeric field counts as 0, so the age sum in pending_map can be worked out for
// incomplete records.
double number_or_zero(const base::Json& match, std::string_view key) {
  return number_of(member_or_null(match, key)).value_or(0.0);
}

// Only the front match is considered, the newest one, since close_match inserts there. With start
// 1000 and dur_s 600 it is offered until the clock reaches 8800, when 8800 - 1000 - 600 gives the
// 7200 of kPendingMapSecs.
base::Json pending_map(MatchStore& store, MainState& state) {
  const double now = store.clock();
  const base::Json& matches = member_or_null(state.document, "matches");
  const base::Json* pending = matches.is_array() && !matches.empty() ? &matches.front() : nullptr;
  if (pending &&
      (base::json_truthy(member_or_null(*pending, "map")) ||
       base::json_truthy(member_or_null(*pending, "map_skip")) ||
       now - number_or_zero(*pending, "start") - number_or_zero(*pending, "dur_s") >= kPendingMapSecs))
    pending = nullptr;
  // The map list follows the game of the pending match, and stays "bo7" when there is none. A
  // stored "gid" decides first; without it, a game name containing "modern" in any letter case
  // gives "mw4".
  std::string gid = "bo7";
  if (pending) {
    const base::Json& game_id = member_or_null(*pending, "gid");
    if (base::json_truthy(game_id)) {
      gid = base::py_str_exact(game_id) == "mw4" ? "mw4" : "bo7";
    } else {
      const base::Json& game = member_or_null(*pending, "game");
      const std::string lower =
          game.is_string() ? base::to_lower_utf8(game.get_ref<const std::string&>()) : "";
      gid = lower.find("modern") != std::string::npos ? "mw4" : "bo7";
    }
  }
  base::Json reply = base::Json::object();
  reply["ok"] = true;
  reply["match"] = pending ? *pending : base::Json();
  reply["maps"] = game_map_rows(gid);
  return reply;
}

}  // namespace

base::Json get_matches(MatchStore& store, std::optional<std::uint64_t> sel, std::optional<std::uint64_t> vs,
                       const std::string& cmap) {
  const auto state = store.main.lock();
  return matches_view(store, *state, sel ? base::Json(*sel) : base::Json(),
                      vs ? base::Json(*vs) : base::Json(), base::Json(cmap));
}

base::Json matches_action(MatchStore& store, const base::Json& body) {
  const base::Json& action = member_or_null(body, "action");
  // Handled before the lock is taken, because enable locks the main state itself once the host has
  // the preferences.
  if (action == "enable") return enable(store, body);
  const auto state = store.main.lock();
  if (action == "map") return name_map(store, *state, body);
  if (action == "delete") return delete_match(store, *state, body);
  if (action == "pending") return pending_map(store, *state);
  // Any other action, or none, just returns the view.
  return view_reply(store, *state, body, member_or_null(body, "sel"));
}

}  // namespace vq::matches
