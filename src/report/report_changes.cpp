// Sections 4 to 6 of the report: the permanent Windows tweaks, the advice, the change history, the
// recorded play and the game's settings file as the last analysis read it.
#include "base/json_lookup.h"
#include "common/translation.h"
#include "core/local_time.h"
#include "report/report_pieces.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

// The three caps limit the rows drawn and not the figures beside them: the match and session
// tables still print the size of the whole list, so 40 stored matches give 15 rows under a count
// of 40. The history table prints no count, so events past its cap leave no trace on the page.
constexpr std::size_t kHistoryRows = 25;
constexpr std::size_t kMatchRows = 15;
constexpr std::size_t kSessionRows = 10;

// Hands the title and the side text on without html_escape, so a caller that puts text from the
// record in them has to escape it first. A caller that opens a section here also has to append the
// "section_close" piece at its end.
std::string section_head(std::string_view number, std::string_view title, std::string_view side) {
  return report_piece("section_open", {{"number", number}, {"title", title}, {"sub", side}});
}

// The names drive the loop, not the flags: a use that is listed under `uses` but has no entry in
// `use_names` is not shown, and a name without a flag reads as not used.
void append_uses_box(std::string& out, const Json& slim) {
  const Json* uses = base::json_object(base::json_member(slim, "uses"));
  const Json* names = base::json_object(base::json_member(slim, "use_names"));
  // Both objects are needed to say anything, and an empty name table would leave a titled box with
  // nothing in it, so each of these cases adds no box.
  if (uses == nullptr || names == nullptr || names->empty()) return;
  std::string functions;
  for (const auto& [key, name] : names->items()) {
    if (!functions.empty()) functions += kReportDot;
    const bool used = base::json_get_bool(*uses, key, false);
    // A name that is not a string falls back to its key, because get<std::string>() throws on a
    // JSON value of another type.
    functions += (name.is_string() ? name.get<std::string>() : key) + ": " +
                 std::string(same_word(used ? "c4_used" : "c4_not_used"));
  }
  out += report_piece("uses_box", {{"title", same_word("c4_uses")}, {"functions", html_escape(functions)}});
}

// The order is fixed: changed, protected, then the description. A flag that is false or missing
// puts an empty string in its place. The result is plain text, which append_tweak_group escapes as
// a whole.
std::string item_notes(const Json& item) {
  return join_present(
      {base::json_get_bool(item, "changed", false) ? std::string(same_word("c4_changed")) : "",
       base::json_get_bool(item, "used", false) ? std::string(same_word("c4_protected")) : "",
       text_of(item, "desc")},
      kReportDot);
}

// Picks the group's own items out of the full list by comparing ids as text, so items may come in
// any order and keep that order within the table. An item whose group id matches no listed group
// gets no row, though the section's head still counts it.
void append_tweak_group(std::string& out, const Json& group, const Json& items) {
  const std::string id = text_of(group, "id");
  // Pointers spare a copy of each JSON item. They point into `items`, which belongs to the report
  // and must not change while the rows are built.
  std::vector<const Json*> members;
  for (const auto& item : items)
    if (text_of(item, "group") == id) members.push_back(&item);
  // A group without items is left out altogether, heading included.
  if (members.empty()) return;
  int active = 0;
  // Uses the same test as the badge below, so the number in the heading agrees with the rows:
  // states on, off, on give 2 active of 3.
  for (const Json* item : members) active += text_of(*item, "state") == "on" ? 1 : 0;
  std::string rows;
  for (const Json* item : members) {
    // The exact text "on" gives the warning badge, since an applied tweak is what the reader
    // should notice. A missing state or any other text gets the "off" badge, just as it is left
    // out of the active count.
    rows += report_piece(
        "tweak_row", {{"badge", text_of(*item, "state") == "on" ? report_badge("st-warn", same_word("c4_on"))
                                                                : report_badge("st-ok", same_word("c4_off"))},
                      {"name", html_escape(text_of(*item, "name"))},
                      {"tech", html_escape(text_of(*item, "tech"))},
                      {"level", html_escape(text_of(*item, "level"))},
                      {"notes", html_escape(item_notes(*item))}});
  }
  out += report_piece("tweak_group", {{"name", html_escape(text_of(group, "name"))},
                                      {"active", std::to_string(active)},
                                      {"of_word", same_word("c4_active_of")},
                                      {"total", std::to_string(members.size())},
                                      {"h_state", same_word("c4_h_state")},
                                      {"h_item", same_word("c4_h_item")},
                                      {"h_tech", same_word("c4_h_tech")},
                                      {"h_level", same_word("c4_h_level")},
                                      {"h_notes", same_word("c4_h_notes")},
                                      {"rows", rows}});
}

// An empty optional never equals a number, so a missing or unreadable impact ends up as the low
// word, as do 1 and any number other than 2 and 3.
std::string impact_word(const Json& item) {
  const auto impact = base::json_int(base::json_member(item, "impact"));
  if (impact == 3) return std::string(same_word("c5_high"));
  if (impact == 2) return std::string(same_word("c5_medium"));
  return std::string(same_word("c5_low"));
}

// Unlike the history after it, the advice leaves no heading when the list is empty, and it has no
// cap on its rows.
void append_advice(std::string& out, const Json& report) {
  const Json& items = report_list(report, {"asesor", "items"});
  if (items.empty()) return;
  std::string rows;
  for (const auto& item : items) {
    rows += report_piece("advice_row", {{"title", html_escape(text_of(item, "title"))},
                                        {"impact", impact_word(item)},
                                        {"cost", html_escape(text_of(item, "cost"))},
                                        {"why", html_escape(text_of(item, "why"))}});
  }
  out += report_piece("advice_table", {{"title", same_word("c5_1")},
                                       {"h_advice", same_word("c5_h_advice")},
                                       {"h_impact", same_word("c5_h_impact")},
                                       {"h_cost", same_word("c5_h_cost")},
                                       {"h_why", same_word("c5_h_why")},
                                       {"rows", rows}});
}

// The heading goes out before the list is looked at, so the reader sees either the table or a
// sentence saying there is none.
void append_history(std::string& out, const Json& report) {
  out += report_piece("history_head", {{"title", same_word("c5_2")}});
  const Json& events = report_list(report, {"history", "events"});
  if (events.empty()) {
    out += report_piece("history_empty", {{"text", same_word("c5_2_empty")}});
    return;
  }
  std::string rows;
  // Takes the events from the front in the order the record holds them; nothing is sorted here, so
  // the source's order decides which 25 are shown.
  for (std::size_t i = 0; i < events.size() && i < kHistoryRows; ++i) {
    const Json& event = events[i];
    // A missing or unreadable time becomes 0, and the check below then prints the placeholder
    // instead of formatting 0 as if it were a real date.
    const double time = base::json_double(base::json_member(event, "time")).value_or(0.0);
    // This is a number and not a flag: above 0 the change counts as undone, while 0 or a value
    // that can't be read leaves it marked active.
    const double reverted = base::json_double(base::json_member(event, "reverted")).value_or(0.0);
    const std::string date =
        time > 0 ? core::format_local_time(time, "%Y-%m-%d %H:%M") : std::string(kPlaceholder);
    rows += report_piece("history_row",
                         {{"date", html_escape(date)},
                          {"badge", reverted > 0 ? report_badge("st-info", same_word("c5_reverted"))
                                                 : report_badge("st-ok", same_word("c5_active"))},
                          {"title", html_escape(text_of(event, "title"))},
                          {"source", html_escape(text_of(event, "source"))},
                          {"labels", html_escape(join_texts(report_list(event, {"labels"}), kReportDot))}});
  }
  out += report_piece("history_table", {{"h_date", same_word("c5_h_date")},
                                        {"h_state", same_word("c5_h_state")},
                                        {"h_action", same_word("c5_h_action")},
                                        {"h_params", same_word("c5_h_params")},
                                        {"rows", rows}});
}

// Reads a figure and escapes it in one step, for the columns of the match and session rows that
// hold measurements.
std::string cell(const Json& object, std::string_view key) { return html_escape(vt(object, key)); }

// A match stores its map as an id of the map table ("havens_hollow"), or as the size alone when the
// player marked only that; the view names each id under `map_names`. The generic names ("Otro mapa
// grande") are Spanish and have an English row; the proper names stay as they are.
std::string map_name(const Json& match, const Json& names, bool en) {
  const std::string map = text_of(match, "map");
  // The two size words are tested before the name table, so an entry in `map_names` under either
  // of them would have no effect.
  if (map == "chico") return std::string(report_word("c5_map_small", en));
  if (map == "grande") return std::string(report_word("c5_map_large", en));
  // An empty id is not looked up and comes back as an empty string.
  const std::string name = map.empty() ? std::string() : text_of(names, map);
  // An id the table doesn't know is shown as stored: "havens_hollow" without an entry prints as
  // "havens_hollow".
  if (name.empty()) return map;
  return en ? common::translate_text(name) : name;
}

// The stored matches name their figures `map`, `fps_avg`, `e2e` and `ping`; they hold no fluidity or
// PC latency, which therefore read "–".
void append_matches(std::string& out, const Json& view, bool en) {
  // Takes the whole view and not just its list, because the map names lie beside the list and
  // map_name needs them for each row.
  const Json& matches = report_list(view, {"list"});
  const Json& names = base::json_get_object(view, "map_names");
  std::string rows;
  for (std::size_t i = 0; i < matches.size() && i < kMatchRows; ++i) {
    const Json& match = matches[i];
    rows += report_piece("match_row", {{"when", html_escape(text_of(match, "when"))},
                                       {"game", html_escape(text_of(match, "game"))},
                                       {"map", html_escape(map_name(match, names, en))},
                                       {"fps_avg", cell(match, "fps_avg")},
                                       {"low1", cell(match, "low1")},
                                       {"fluidity", cell(match, "fluidity")},
                                       {"e2e", cell(match, "e2e")},
                                       {"pcl_avg", cell(match, "pcl_avg")},
                                       {"ping", cell(match, "ping")},
                                       {"cpu_t", cell(match, "cpu_t")},
                                       {"gpu_t", cell(match, "gpu_t")},
                                       {"rwc", cell(match, "rwc")}});
  }
  out += report_piece("matches_table", {{"title", same_word("c5_3_matches")},
                                        {"showing", same_word("c5_3_matches_showing")},
                                        {"count", std::to_string(matches.size())},
                                        {"h_date", same_word("c5_h_date")},
                                        {"h_game", same_word("c5_h_game")},
                                        {"h_fps", same_word("c5_h_fps")},
                                        {"h_low", same_word("c5_h_low")},
                                        {"h_fluidity", same_word("c5_h_fluidity")},
                                        {"h_latency", same_word("c5_h_latency")},
                                        {"h_ping", same_word("c5_h_ping")},
                                        {"h_temps", same_word("c5_h_temps")},
                                        {"h_rwc", same_word("c5_h_rwc")},
                                        {"rows", rows}});
}

// The session list holds the newest session first.
void append_sessions(std::string& out, const Json& sessions) {
  std::string rows;
  // Since the newest come first, the cap drops the oldest: of 12 sessions the last two in the list
  // get no row.
  for (std::size_t i = 0; i < sessions.size() && i < kSessionRows; ++i) {
    const Json& session = sessions[i];
    rows += report_piece("session_row", {{"start", html_escape(text_of(session, "start"))},
                                         {"minutes", cell(session, "minutes")},
                                         {"avg_fps", cell(session, "avg_fps")},
                                         {"low1", cell(session, "low1")},
                                         {"ping_avg", cell(session, "ping_avg")},
                                         {"cpu_t_max", cell(session, "cpu_t_max")},
                                         {"gpu_t_max", cell(session, "gpu_t_max")}});
  }
  out += report_piece("sessions_table", {{"title", same_word("c5_3_sessions")},
                                         {"showing", same_word("c5_3_sessions_showing")},
                                         {"count", std::to_string(sessions.size())},
                                         {"h_start", same_word("c5_h_start")},
                                         {"h_length", same_word("c5_h_length")},
                                         {"h_fps", same_word("c5_h_fps")},
                                         {"h_low", same_word("c5_h_low")},
                                         {"h_ping", same_word("c5_h_ping_avg")},
                                         {"h_temps", same_word("c5_h_temps")},
                                         {"rows", rows}});
}

// Returns plain text such as "name (time)" for each file, parted by the report's dot. It goes to
// report_kv_row unescaped, like the other values handed to that function, whereas record text put
// straight into a piece is escaped at the call.
std::string file_list(const Json& files) {
  std::string out;
  for (const auto& file : files) {
    if (!out.empty()) out += kReportDot;
    out += fill("{} ({})", {text_of(file, "name"), text_of(file, "mtime")});
  }
  return out;
}

}  // namespace

// Leaves before the head is written when there are no items, so an opened section always reaches
// the closing piece at the end.
void append_tweaks_section(std::string& out, const Json& report, const PageFacts& facts) {
  const Json& items = report_list(report, {"slim", "items"});
  if (items.empty()) return;
  const bool en = facts.english;
  // The count in brackets is of all items, whatever their state or group: 42 items give the
  // subtitle followed by "(42", the count word and ")".
  out += section_head("4", report_word("s4_title", en),
                      std::string(report_word("s4_sub", en)) + " (" + std::to_string(items.size()) + " " +
                          std::string(report_word("s4_count", en)) + ")");
  const Json& slim = base::json_get_object(report, "slim");
  append_uses_box(out, slim);
  // The group list sets the order of the tables. Each call goes through all items again to find
  // its own.
  for (const auto& group : report_list(slim, {"groups"})) append_tweak_group(out, group, items);
  out += report_pieces().piece("section_close");
}

// This section is written even for an empty record, as append_history has a text for that case.
// Advice and recorded play add nothing when they have no data.
void append_history_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  out += section_head("5", report_word("s5_title", en), report_word("s5_sub", en));
  append_advice(out, report);
  append_history(out, report);
  const Json& matches = report_list(report, {"matches", "list"});
  const Json& sessions = report_list(report, {"sessions"});
  // The two kinds of recorded play exclude each other: one stored match is enough to hide the
  // session table, and sessions show only when the match list is empty. With neither, the section
  // ends after the history.
  if (!matches.empty())
    append_matches(out, base::json_get_object(report, "matches"), en);
  else if (!sessions.empty())
    append_sessions(out, sessions);
  out += report_pieces().piece("section_close");
}

void append_game_config_section(std::string& out, const Json& report, const PageFacts& facts) {
  // The reference has to outlive the lambda, so it leads either into the report or to the static
  // empty object. The written return type matters: without it the lambda would return a copy of
  // the whole settings object.
  const Json& gamecfg = [&]() -> const Json& {
    static const Json empty = Json::object();
    const Json* found = base::json_object(report_at(report, {"checks", "info", "gamecfg"}));
    return found != nullptr ? *found : empty;
  }();
  const Json& entries = report_list(gamecfg, {"entries"});
  // The entries alone decide: a known path or file list without entries doesn't bring up the
  // section.
  if (entries.empty()) return;
  const bool en = facts.english;
  out += section_head("6", report_word("s6_title", en),
                      std::to_string(entries.size()) + " " + std::string(report_word("s6_count", en)));
  std::string rows;
  for (const auto& entry : entries) {
    const std::string uid = text_of(entry, "uid");
    // The uid is what the reader sees when there is one; the plain key stands in only for an entry
    // whose uid is empty.
    rows += report_piece("game_config_row", {{"key", html_escape(uid.empty() ? text_of(entry, "key") : uid)},
                                             {"value", html_escape(text_of(entry, "value"))},
                                             {"desc", html_escape(text_of(entry, "desc"))}});
  }
  out += report_piece(
      "game_config",
      {{"path_label", same_word("c6_path")},
       {"path", html_escape(text_of(gamecfg, "path"))},
       {"rows", report_kv_row(same_word("c6_mtime"), text_of(gamecfg, "mtime")) +
                    report_kv_row(same_word("c6_files"), file_list(report_list(gamecfg, {"files"})))},
       {"h_key", same_word("c6_h_key")},
       {"h_value", same_word("c6_h_value")},
       {"h_desc", same_word("c6_h_desc")},
       {"entries", rows}});
}

}  // namespace vq::report
