/*
 * Shows and stores the player's choice of RendererWorkerCount for each game. The value to write is
 * worked out from three sources: the settings file's analysis, the range its entry allows, and the
 * `rwc_choice` map in the optimisation state. rwc_pick changes that map and then answers through
 * rwc_detail, the same path a plain status request takes, so both replies have the same shape. The
 * settings file itself is not written here.
 */
#include "home/render_workers.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/saturate.h"
#include "checks/optimize_state.h"
#include "gamesettings/render_worker_check.h"

namespace vq::home {
namespace {

constexpr const char* kNoSetting = "No encontré RendererWorkerCount en el archivo del juego.";

using base::member_or_null;

// The analysis's `worker` when the file has the setting.
const base::Json* worker_of(const base::Json& analysis) {
  const base::Json* worker = base::json_member(analysis, "worker");
  return worker && base::json_truthy(*worker) ? worker : nullptr;
}

std::string game_of(const base::Json& analysis) {
  return std::string(base::json_text(base::json_member(analysis, "game")).value_or(""));
}

// Null when the analysis has no path text, otherwise the part after the last slash of either kind.
base::Json file_name_of(const base::Json& analysis) {
  const auto path = base::json_text(base::json_member(analysis, "path"));
  if (!path) return base::Json();
  const std::size_t slash = path->find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? *path : path->substr(slash + 1));
}

std::optional<std::int64_t> recommended(const base::Json& analysis) {
  const base::Json* worker = worker_of(analysis);
  const auto rec = base::json_text(base::json_member(worker, "rec"));
  return rec ? base::parse_digits(*rec) : std::nullopt;
}

// The file's current value: its text trimmed, read as a number and cut toward zero.
base::Json current_value(const base::Json& worker) {
  const auto text = base::json_text(base::json_member(worker, "value"));
  if (!text) return base::Json();
  std::string_view trimmed = *text;
  const auto first = trimmed.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return base::Json();
  trimmed = trimmed.substr(first, trimmed.find_last_not_of(" \t\r\n\f\v") - first + 1);
  // std::from_chars does not accept a leading plus sign, so "+6" would otherwise be refused.
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  double number = 0.0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
  // The whole text must be a number: "8.9" gives 8, but "8 x" gives null. from_chars also reads
  // "inf" and "nan", which the finite test turns away before the conversion to an integer.
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(number))
    return base::Json();
  return base::saturate_to_i64(std::trunc(number));
}

std::optional<std::int64_t> stored_choice(const base::Json& analysis, const base::Json& choices,
                                          RwcRange range) {
  const std::optional<std::int64_t> choice = rwc_value_of(base::json_member(choices, game_of(analysis)));
  // A choice outside the range counts as no choice, so a value stored under a wider range falls
  // back to the recommendation without being erased.
  if (choice && range.low <= *choice && *choice <= range.high) return choice;
  return std::nullopt;
}

base::Json optional_number(const std::optional<std::int64_t>& value) {
  return value ? base::Json(*value) : base::Json();
}

base::Json choices_of(common::Backend& backend) {
  base::Json choices = checks::optimize_state_get(backend, "rwc_choice");
  // Anything but an object is replaced by an empty one, because rwc_pick indexes and erases by
  // game name.
  return choices.is_object() ? choices : base::Json::object();
}

base::Json context_of(const RwcSources& sources) {
  return sources.game_config_context ? sources.game_config_context() : base::Json();
}

}  // namespace

std::optional<std::int64_t> rwc_value_of(const base::Json* value) {
  // Takes JSON integers only: 8.0 or "8" is no value. The integer test also holds for unsigned
  // numbers, which are handled next.
  if (!value || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    // Larger values would not fit the signed result, so they are refused instead of wrapping to a
    // negative count.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  return value->get<std::int64_t>();
}

// Finds the entry with the worker's key and reads its `range` as [low, high]. A bound that cannot
// be read keeps the default of RwcRange, and so does the whole range when no entry matches.
RwcRange rwc_range(const base::Json& analysis) {
  const base::Json key = member_or_null(member_or_null(analysis, "worker"), "key");
  const base::Json* entries = base::json_array(base::json_member(analysis, "entries"));
  if (!entries) return {};
  for (const base::Json& entry : *entries) {
    if (member_or_null(entry, "key") != key) continue;
    RwcRange range;
    const base::Json* bounds = base::json_array(base::json_member(entry, "range"));
    if (!bounds) return range;
    if (const auto low = base::json_double(base::json_element(*bounds, 0))) {
      range.low = base::saturate_to_i64(std::trunc(*low));
      // After truncation, whatever is below 1 becomes 0, so a low of -3 gives 0 while 2.7 gives 2.
      if (range.low < 1) range.low = 0;
    }
    if (const auto high = base::json_double(base::json_element(*bounds, 1))) {
      range.high = base::saturate_to_i64(std::trunc(*high));
      // The upper bound is at least 1: a high of 0 or -1 becomes 1, and 16 stays 16.
      if (range.high < 2) range.high = 1;
    }
    return range;
  }
  return {};
}

// The player's choice comes before the analysis. In a range of 0 to 16 with 8 recommended, a
// choice of 6 gives 6 and a choice of 20 gives 8.
std::optional<std::int64_t> rwc_recommendation(const base::Json& analysis, const base::Json& choices) {
  if (auto choice = stored_choice(analysis, choices, rwc_range(analysis))) return choice;
  return recommended(analysis);
}

namespace {

// The check's detail ends with what «Optimizar» writes, taken to be the recommendation: with a count
// the player chose it writes that one, which the card says in its own words.
base::Json detail_of(const base::Json& worker, bool chosen) {
  const base::Json detail = member_or_null(worker, "detail");
  // The sentence is cut only when a valid choice is in force; otherwise the recommendation it
  // names is the value that will be written.
  if (!chosen || !detail.is_string()) return detail;
  return gamesettings::without_change_sentence(detail.get<std::string>());
}

}  // namespace

base::Json rwc_detail_of(const base::Json& analysis, const base::Json& choices, bool game_running) {
  const base::Json* worker = worker_of(analysis);
  if (!worker) {
    // Without the setting the reply has just these three members, so a reader must look at `has`
    // before the rest.
    return base::Json{
        {"has", false}, {"file", file_name_of(analysis)}, {"game", member_or_null(analysis, "game")}};
  }
  const RwcRange range = rwc_range(analysis);
  const base::Json value = current_value(*worker);
  const std::optional<std::int64_t> target = rwc_recommendation(analysis, choices);
  // Without a target there is nothing to change. A value that is missing or unreadable counts as
  // different, and the null test must come first because get needs a number. A file value of "7.9"
  // reads as 7, so a target of 8 gives true and a target of 7 gives false.
  const bool change = target && (value.is_null() || value.get<std::int64_t>() != *target);
  return base::Json{{"has", true},
                    {"game", member_or_null(analysis, "game")},
                    {"file", file_name_of(analysis)},
                    {"value", value},
                    {"rec", optional_number(recommended(analysis))},
                    {"rec_txt", member_or_null(*worker, "rec")},
                    {"detail", detail_of(*worker, stored_choice(analysis, choices, range).has_value())},
                    {"status", member_or_null(*worker, "status")},
                    {"min", range.low},
                    {"max", range.high},
                    {"ok_lo", member_or_null(*worker, "ok_lo")},
                    {"ok_hi", member_or_null(*worker, "ok_hi")},
                    {"why_short", member_or_null(*worker, "why_short")},
                    {"choice", optional_number(stored_choice(analysis, choices, range))},
                    {"target", optional_number(target)},
                    {"change", change},
                    {"game_running", game_running}};
}

base::Json rwc_detail(common::Backend& backend, const RwcSources& sources) {
  const base::Json analysis = context_of(sources);
  const bool running = sources.is_game_running ? sources.is_game_running() : false;
  return rwc_detail_of(analysis, choices_of(backend), running);
}

base::Json rwc_status_json(common::Backend& backend, const RwcSources& sources) {
  const base::Json files = sources.list_game_config_files ? sources.list_game_config_files() : base::Json();
  const auto sel = base::json_text(base::json_member(files, "sel"));
  // This selection is answered with the flag alone, before the analysis or the stored choices are
  // read.
  if (sel && *sel == "bf6") return base::Json{{"bf6", true}};
  return rwc_detail(backend, sources);
}

base::Json rwc_pick(common::Backend& backend, const RwcSources& sources, const base::Json& body) {
  const base::Json analysis = context_of(sources);
  if (!worker_of(analysis)) return base::Json{{"ok", false}, {"msg", kNoSetting}};
  const RwcRange range = rwc_range(analysis);
  const std::string game = game_of(analysis);
  base::Json choices = choices_of(backend);
  const std::optional<std::int64_t> value = rwc_value_of(base::json_member(body, "value"));
  // Refused before the map is touched, so an out-of-range pick leaves the earlier choice in place.
  // Both bounds are accepted.
  if (value && (*value < range.low || *value > range.high)) {
    return base::Json{{"ok", false},
                      {"msg", fmt::format("RendererWorkerCount acepta de {} a {}.", range.low, range.high)}};
  }
  // Picking the recommended count erases the choice instead of storing it, as does a missing or
  // non-integer value. With 8 recommended, picking 8 stores nothing, so the target follows if the
  // recommendation later becomes 10, while a stored 6 would stay 6. When there is no
  // recommendation the comparison is true and the pick is stored.
  if (value && *value != recommended(analysis)) {
    choices[game] = *value;
  } else {
    choices.erase(game);
  }
  // The choice holds for this run either way; the disk not taking it is told.
  const std::error_code not_saved = checks::optimize_state_set(backend, {{"rwc_choice", choices}});
  // Built after the state is set, so that `choice`, `target` and `change` already reflect this
  // pick.
  base::Json reply = rwc_detail(backend, sources);
  reply["ok"] = !not_saved;
  if (not_saved) reply["msg"] = checks::kChoiceNotSaved;
  return reply;
}

}  // namespace vq::home
