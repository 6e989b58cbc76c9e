/*
 * Puts together the render-thread part of the matches page: the analyzer's own state, extended
 * with the processor, the game looked at, its configuration file and the values for changing the
 * setting by hand. rwc_analysis_view works on a copy of the analyzer's state and settles which
 * game is meant before it reads that game's configuration. Candidate results are computed only
 * while an analysis is active.
 */
#include "matches/rwc_analysis.h"

#include <fmt/format.h>

#include <array>

#include "base/json_tree.h"
#include "base/py_json.h"
#include "matches/match_numbers.h"
#include "matches/match_tracking.h"
#include "matches/rwc_comparison.h"

namespace vq::matches {
namespace {

constexpr double kGpuBoundPercent = 75.0;
constexpr std::size_t kRecentMatches = 3;
constexpr std::int64_t kDefaultRangeTop = 16;

struct ManualGame {
  std::string_view id;
  std::string_view name;
};

constexpr std::array kManualGames{ManualGame{"bo7", "Black Ops 7"}, ManualGame{"mw4", "Modern Warfare 4"}};

// Accepts both kinds of slash: "a\b/c.txt" gives "c.txt". A path ending in a slash gives an empty
// string, and a value that is not a string gives nothing.
std::optional<std::string> last_component(const base::Json& path) {
  if (!path.is_string()) return std::nullopt;
  const std::string& text = path.get_ref<const std::string&>();
  const std::size_t cut = text.find_last_of("\\/");
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

// The shared empty object lets callers read members without checking first. Otherwise the
// reference points into `context`, which must outlive it.
const base::Json& worker_of(const base::Json& context) {
  static const base::Json empty = base::Json::object();
  const base::Json& worker = member_or_null(context, "worker");
  return worker.is_object() ? worker : empty;
}

// Needs both a file path and a worker key; a file that lacks the setting doesn't count.
bool has_setting(const base::Json& context) {
  return base::json_truthy(member_or_null(context, "path")) &&
         base::json_truthy(member_or_null(worker_of(context), "key"));
}

// Holds copies of the id and name, so the caller can overwrite the same members of `output`
// afterwards. `how` is the Spanish phrase telling the user why this game was chosen, empty for the
// last fallback.
struct LookedAt {
  base::Json gid;
  base::Json game;
  std::string how;
};

// The first source that applies wins: an active analysis, the game detected as open, the newest
// match with a gid, the game selected for its configuration files, and at last bo7. An active
// analysis comes first so that opening another game doesn't switch the page away from it.
LookedAt game_looked_at(MatchStore& store, const base::Json& output, const base::Json& matches,
                        const std::optional<base::Json>& entry) {
  if (base::json_truthy(member_or_null(output, "active")) && base::json_truthy(member_or_null(output, "gid")))
    return {member_or_null(output, "gid"), member_or_null(output, "game"), "la versión que estás analizando"};
  if (entry) {
    return {member_or_null(*entry, "id"), member_or_null(*entry, "name"),
            fmt::format("detectado: {} está abierto", base::py_str_exact(member_or_null(*entry, "exe")))};
  }
  if (matches.is_array()) {
    for (const base::Json& match : matches) {
      if (base::json_truthy(member_or_null(match, "gid")))
        return {member_or_null(match, "gid"), member_or_null(match, "game"), "tu última partida analizada"};
    }
  }
  // Kept in a named variable because `options` and `option` refer into it.
  const base::Json files = store.host->game_config_files();
  const base::Json& options = member_or_null(files, "options");
  if (options.is_array()) {
    for (const base::Json& option : options) {
      if (base::json_values_equal(member_or_null(option, "id"), member_or_null(files, "sel")))
        return {member_or_null(option, "id"), member_or_null(option, "name"),
                "el juego elegido en Optimización"};
    }
  }
  return {"bo7", "Black Ops 7", ""};
}

// Every one of the game's latest matches, three at most, must reach the limit: 90, 80 and 75 give
// true, 90, 80 and 74 give false. A single match at 80 is enough, but no match at all, or one
// without the figure, gives false.
bool recent_matches_gpu_bound(const base::Json& matches, const base::Json& game) {
  if (!matches.is_array()) return false;
  std::size_t kept = 0;
  for (const base::Json& match : matches) {
    if (kept == kRecentMatches) break;
    if (!base::json_values_equal(member_or_null(match, "game"), game)) continue;
    ++kept;
    const base::Json& gpu = member_or_null(match, "gpu_lim");
    if (!(base::json_truthy(gpu) && gpu.is_number() && gpu.get<double>() >= kGpuBoundPercent)) return false;
  }
  return kept > 0;
}

// Looks up the range of the entry that has the worker's key. A range of [2, 12] is used as it is,
// [2, 0] becomes 2 to 16 and [4] becomes 4 to 16; without a usable range the result is 0 to 16.
std::pair<std::int64_t, std::int64_t> allowed_range(const base::Json& context) {
  const base::Json& key = member_or_null(worker_of(context), "key");
  const base::Json& entries = member_or_null(context, "entries");
  if (!entries.is_array()) return {0, kDefaultRangeTop};
  for (const base::Json& entry : entries) {
    if (member_or_null(entry, "key") != key) continue;
    const base::Json& range = member_or_null(entry, "range");
    if (!range.is_array() || range.empty()) return {0, kDefaultRangeTop};
    const std::int64_t low = range[0].is_number() ? whole_toward_zero(range[0].get<double>()) : 0;
    std::int64_t high = kDefaultRangeTop;
    if (range.size() > 1 && range[1].is_number() && range[1].get<double>() > 0)
      high = whole_toward_zero(range[1].get<double>());
    return {low, high};
  }
  return {0, kDefaultRangeTop};
}

// Reads the configuration of one listed game whether or not it is the one looked at, so the page
// can offer each of them for a manual change.
base::Json manual_entry(MatchStore& store, const ManualGame& game) {
  const base::Json context = match_config_context(store, base::Json(game.id));
  const base::Json& worker = worker_of(context);
  const bool has = has_setting(context);
  const base::Json& rec = member_or_null(worker, "rec");
  // Stays empty, and rec_n null, when the recommendation is not a string or yields no number; the
  // raw `rec` is passed on either way.
  std::optional<std::int64_t> rec_n;
  if (rec.is_string()) rec_n = base::parse_digits(rec.get_ref<const std::string&>());
  const auto [low, high] = allowed_range(context);
  base::Json entry = base::Json::object();
  entry["id"] = game.id;
  entry["name"] = game.name;
  entry["has"] = has;
  // A file that was found but does not set the render threads is not one the game has yet to make.
  entry["found"] = base::json_truthy(member_or_null(context, "path"));
  entry["file"] =
      has ? base::Json(last_component(member_or_null(context, "path")).value_or("")) : base::Json();
  entry["value"] = member_or_null(worker, "value");
  entry["status"] = member_or_null(worker, "status");
  entry["rec"] = rec;
  entry["rec_n"] = rec_n ? base::Json(*rec_n) : base::Json();
  entry["detail"] = member_or_null(worker, "detail");
  entry["min"] = low;
  entry["max"] = high;
  return entry;
}

}  // namespace

// Null without a topology, an empty string when the core count is missing or 0. A hybrid with 24
// cores (8 P, 16 E) and 32 threads, 16 of them on P-cores, gives "24 núcleos físicos (8 P-cores +
// 16 E-cores) · 32 hilos (16 en P-cores)".
base::Json processor_layout_text(const base::Json& topology) {
  if (!base::json_truthy(topology)) return nullptr;
  const base::Json& cores = member_or_null(topology, "cores");
  if (!base::json_truthy(cores)) return "";
  const auto text = [&](std::string_view key) { return base::py_str_exact(member_or_null(topology, key)); };
  const bool hybrid = base::json_truthy(member_or_null(topology, "hybrid"));
  std::string layout = fmt::format("{} núcleos físicos", base::py_str_exact(cores));
  if (hybrid) layout += fmt::format(" ({} P-cores + {} E-cores)", text("p_cores"), text("e_cores"));
  layout += fmt::format(" · {} hilos", text("threads"));
  if (hybrid) layout += fmt::format(" ({} en P-cores)", text("p_threads"));
  // With 16 cores and two CCDs this adds "2 CCD de 8 núcleos", taking the cores as evenly split.
  if (base::json_values_equal(member_or_null(topology, "ccds"), base::Json(2))) {
    const std::int64_t half = cores.is_number_integer() ? cores.get<std::int64_t>() / 2 : 0;
    layout += fmt::format(" · 2 CCD de {} núcleos", half);
  }
  return layout;
}

base::Json rwc_analysis_view(MatchStore& store, MainState& state) {
  // The analyzer's lock lasts only for this copy, so the slower work below doesn't hold it and the
  // members added don't reach the stored state.
  base::Json output = store.analyzer.lock()->state;
  if (!output.is_object()) output = base::Json::object();
  const base::Json& matches = member_or_null(state.document, "matches");

  output["cpu"] = processor_layout_text(store.host->cpu_topology());
  const std::optional<base::Json> entry = match_game_entry(store);
  LookedAt looked = game_looked_at(store, output, matches, entry);
  output["gid"] = looked.gid;
  output["game"] = looked.game;
  output["game_how"] = looked.how;

  const base::Json context = match_config_context(store, looked.gid);
  const std::optional<std::string> file = last_component(member_or_null(context, "path"));
  output["file"] = file && !file->empty() ? base::Json(*file) : base::Json();
  output["file_value"] = member_or_null(worker_of(context), "value");
  output["has_file"] = has_setting(context);

  const bool running = store.host->game_running();
  const std::optional<base::Json> playing = match_game_entry(store);
  const bool active = base::json_truthy(member_or_null(output, "active"));
  output["game_open"] = running;
  output["playing"] = playing ? member_or_null(*playing, "name") : base::Json();
  // True only during an active analysis, when the detected game is not the one being analyzed.
  output["playing_other"] =
      playing && active && !base::json_values_equal(member_or_null(*playing, "id"), looked.gid);
  // Without an active analysis, any results, verdict and pending already in the copied state are
  // passed on untouched.
  if (active) {
    const base::Json cands = member_or_null(output, "cands");
    RwcComparison comparison = rwc_compare_candidates(store, matches, cands);
    output["results"] = std::move(comparison.results);
    output["verdict"] = std::move(comparison.verdict);
    output["pending"] = std::move(comparison.pending);
  }
  output["gpu_bound"] = recent_matches_gpu_bound(matches, looked.game);

  base::Json games = base::Json::array();
  for (const ManualGame& game : kManualGames) games.push_back(manual_entry(store, game));
  base::Json manual = base::Json::object();
  manual["games"] = std::move(games);
  manual["sel"] = member_or_null(store.host->game_config_files(), "sel");
  // Asked again after the manual entries are built, so this and the playing name may differ from
  // those set above if a game opens or closes meanwhile.
  manual["game_open"] = store.host->game_running();
  const std::optional<base::Json> now_playing = match_game_entry(store);
  manual["playing"] = now_playing ? member_or_null(*now_playing, "name") : base::Json();
  output["manual"] = std::move(manual);
  return output;
}

}  // namespace vq::matches
