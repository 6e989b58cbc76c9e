#include "home/home_reply.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/ignore_marks.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "checks/check_ranking.h"
#include "checks/optimize_rows.h"
#include "checks/optimize_state.h"
#include "core/state_files.h"
#include "home/fps_estimate.h"
#include "home/home_notices.h"
#include "home/session_summary.h"

namespace vq::home {
namespace {

constexpr std::size_t kActionCount = 3;
constexpr const char* kSavedAnalysisFile = "analisis_guardado.json";

using base::member_or_null;

// The check rows of an analysis; empty when it has none.
base::Json rows_of(const std::optional<base::Json>& analysis) {
  if (!analysis) return base::Json::array();
  const base::Json* rows = base::json_array(base::json_member(*analysis, "checks"));
  return rows ? *rows : base::Json::array();
}

const char* impact_text(std::uint32_t priority) {
  switch (priority) {
    case 4:
      return "Obligatorio";
    case 3:
      return "Alto";
    case 2:
      return "Medio";
    default:
      return "Bajo";
  }
}

bool fixes_itself(const base::Json& row) {
  const auto type = base::json_text(base::json_member(base::json_member(row, "action"), "type"));
  if (type && *type == "fix") return true;
  const base::Json* rule = base::json_member(row, "rule");
  return rule && !rule->is_null();
}

base::Json home_action(const base::Json& row) {
  const std::uint32_t priority = checks::check_priority(row);
  base::Json action = base::Json::object();
  for (const char* key : {"id", "name", "value", "rec", "detail", "status"})
    action[key] = member_or_null(row, key);
  action["impact"] = impact_text(priority);
  action["impact_n"] = priority;
  action["action"] = member_or_null(row, "action");
  action["auto"] = fixes_itself(row);
  return action;
}

std::string first_word(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

base::Json value_of_row(const base::Json& rows, std::string_view id) {
  for (const base::Json& row : rows) {
    const auto row_id = base::json_text(base::json_member(row, "id"));
    if (row_id && *row_id == id) return member_or_null(row, "value");
  }
  return base::Json();
}

// The notices of this call, and whether a driver or game version differs from the one recorded before
// (so rows read before now may predate it).
struct HomeNoticesNow {
  base::Json notices;
  bool version_changed = false;
};

// `record` keeps the versions met for the first time, so that each notice shows once.
HomeNoticesNow home_notices(common::Backend& backend, const HomeSources& sources, const base::Json& info,
                            bool record) {
  NoticeFacts facts;
  facts.driver = sources.driver ? sources.driver() : std::nullopt;
  const base::Json process = sources.game_process ? sources.game_process() : base::Json();
  facts.game_stamp = game_version_stamp(game_executable_candidates(process, info));
  const base::Json seen = checks::optimize_state_get(backend, "seen");
  if (seen.is_object()) facts.seen = seen;
  facts.dismiss_driver = checks::optimize_state_get(backend, "dismiss_driver");
  facts.dismiss_game = checks::optimize_state_get(backend, "dismiss_game");
  NoticeOutcome outcome = judge_notices(facts);
  HomeNoticesNow now;
  for (const char* kind : {"driver", "game"}) {
    const base::Json& before = member_or_null(facts.seen, kind);
    const base::Json& after = member_or_null(outcome.seen, kind);
    if (before.is_string() && after.is_string() && before != after) now.version_changed = true;
  }
  if (outcome.seen_changed && record) {
    checks::optimize_state_set(backend, {{"seen", std::move(outcome.seen)}});
  }
  now.notices = std::move(outcome.notices);
  return now;
}

// `saved` rows come from an earlier run: a version met since may have put their settings back, so what
// changed is only told once this run's analysis has read them again, and the notices that ask the
// player to look at it stay until then.
base::Json full_reply(common::Backend& backend, const HomeSources& sources, const base::Json& rows,
                      bool saved) {
  const base::Json info = common::cached_info(backend);
  HomeNoticesNow notices = home_notices(backend, sources, info, sources.records_seen && !saved);
  const bool recheck = saved && notices.version_changed;
  const base::Json expected = fps_estimate(info);
  base::Json reply = base::Json::object();
  reply["score"] = checks::home_score(rows);
  reply["actions"] = home_actions(rows);
  reply["changed"] = recheck ? base::Json::array() : checks::reverted_checks(backend, rows);
  if (recheck) reply["changed_rechecking"] = true;
  reply["notices"] = std::move(notices.notices);
  reply["profile"] = "competitivo";
  reply["profiles"] = profiles_catalogue();
  reply["optimized_at"] = checks::optimize_state_get(backend, "optimized_at");
  reply["expected"] = expected;
  reply["last_session"] =
      last_session_of(sources.load_sessions ? sources.load_sessions() : base::Json::array(), expected);
  reply["manual"] = home_manual_list(rows);
  base::Json suggestions = base::Json::array();
  for (base::Json& row : checks::optimize_rows(rows)) suggestions.push_back(std::move(row));
  reply["hw_suggestions"] = std::move(suggestions);
  reply["hardware"] = home_hardware(common::cached_info(backend), rows);
  reply["game_running"] = sources.is_game_running ? sources.is_game_running() : false;
  reply["cfg_game"] =
      sources.list_game_config_files ? sources.list_game_config_files() : base::Json::object();
  return reply;
}

}  // namespace

base::Json profiles_catalogue() {
  return base::Json{
      {"competitivo",
       {{"name", "Máximo FPS competitivo"},
        {"desc", "Todo al mínimo que no estorba para ver enemigos, latencia más baja posible."}}},
      {"streaming",
       {{"name", "Competitivo + streaming"},
        {"desc",
         "Igual que el competitivo, más un tope de FPS en el driver para dejarle margen al codificador del "
         "stream."}}},
      {"equilibrado",
       {{"name", "Equilibrado"},
        {"desc",
         "Solo baja latencia y quita efectos molestos (desenfoque, grano); conserva la calidad visual del "
         "resto."}}},
  };
}

base::Json home_actions(const base::Json& rows) {
  std::vector<const base::Json*> candidates;
  std::size_t next = 0;
  while (const base::Json* row = checks::home_action_row(rows, next)) candidates.push_back(row);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const base::Json* a, const base::Json* b) { return checks::check_rank_less(*a, *b); });
  base::Json actions = base::Json::array();
  for (std::size_t i = 0; i < candidates.size() && i < kActionCount; ++i)
    actions.push_back(home_action(*candidates[i]));
  return actions;
}

base::Json home_manual_list(const base::Json& rows) {
  base::Json items = base::Json::array();
  checks::HomeManualItems walk(rows);
  while (std::optional<base::Json> item = walk.next()) items.push_back(std::move(*item));
  return items;
}

base::Json home_hardware(const base::Json& info, const base::Json& rows) {
  const base::Json& board = base::json_get_object(info, "board");
  const std::string maker =
      first_word(base::json_text(base::json_member(board, "Manufacturer")).value_or(""));
  const std::string product(base::json_text(base::json_member(board, "Product")).value_or(""));
  std::string board_text = maker;
  if (!product.empty()) board_text += (board_text.empty() ? "" : " ") + product;
  return base::Json{{"cpu", member_or_null(info, "cpu")},
                    {"gpu", member_or_null(info, "gpu_name")},
                    {"board", board_text},
                    {"ram", value_of_row(rows, "ram_total")},
                    {"ram_speed", value_of_row(rows, "ram_speed")}};
}

// Before this run's first analysis ends, the start page shows the saved one in full (its actions,
// notices and what only the player can change) under `pending`, as the checks page keeps the previous
// result while a pass runs; a reading for the report gets the score alone.
base::Json pending_reply(common::Backend& backend, const HomeSources& sources) {
  base::Json saved_rows = rows_of(core::read_json_file(sources.data_folder / kSavedAnalysisFile));
  base::Json reply{{"pending", true},
                   {"saved", saved_rows.empty() ? base::Json() : checks::home_score(saved_rows)}};
  if (saved_rows.empty() || !sources.saved_review) {
    reply["optimized_at"] = checks::optimize_state_get(backend, "optimized_at");
    return reply;
  }
  // The file holds the rows as found; the ones the player ignores since are marked as the page shows them.
  analysis::apply_ignore_marks(saved_rows, checks::optimize_ignored_ids(backend));
  base::Json full = full_reply(backend, sources, saved_rows, true);
  for (auto& [key, value] : full.items()) reply[key] = std::move(value);
  return reply;
}

base::Json home_json(common::Backend& backend, const HomeSources& sources) {
  const std::optional<base::Json> analysis = *backend.analysis.lock();
  const base::Json rows = rows_of(analysis);
  if (rows.empty()) return pending_reply(backend, sources);
  return full_reply(backend, sources, rows, false);
}

}  // namespace vq::home
