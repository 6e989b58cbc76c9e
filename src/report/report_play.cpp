// Section 3 of the report: what game mode switches on while the game runs, and for which programs.
#include <algorithm>
#include <array>
#include <functional>

#include "base/json_lookup.h"
#include "report/report_pieces.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

// One row of the switches table. `detail` owns its text because some rows join two words into a
// new string, while `name` is looked up only when the row is written.
struct Switch {
  std::string_view name;  // a key of the page's texts
  bool on;
  std::string detail;
};

// The standby clean-up as the live boost runs it: at game start, then in the periodic modes every
// 15 or 45 minutes while free memory is low.
std::string standby_detail(const Json& report) {
  // Only the exact texts "15m" and "45m" select a periodic wording; any other value, a missing one
  // included, reads as the clean-up at game start.
  const std::string mode = report_text(report, {"liveboost", "standby_mode"});
  if (mode == "15m") return std::string(same_word("p3_standby_15m"));
  if (mode == "45m") return std::string(same_word("p3_standby_45m"));
  return std::string(same_word("p3_standby_start"));
}

// The order here is the row order on the page. The last argument of report_flag decides what a
// record without the flag shows: pause, brake, close and notifications count as on, timer and
// standby as off. The detail does not depend on the state, so a standby switch that is off still
// names its mode. For example, an empty record gives a brake row that is on, with the trim wording
// followed by the p3_active text.
std::vector<Switch> play_switches(const Json& report) {
  return {
      {"p3_pause", report_flag(report, {"slim", "pause_on"}, true),
       std::string(same_word("p3_pause_detail"))},
      {"p3_brake", report_flag(report, {"gsession", "cfg", "on"}, true),
       std::string(same_word("p3_trim")) +
           std::string(
               same_word(report_flag(report, {"gsession", "cfg", "trim"}, true) ? "p3_active" : "p3_off"))},
      {"p3_close", report_flag(report, {"slim", "close_on"}, true),
       std::string(same_word("p3_close_mode")) +
           std::string(same_word(report_text(report, {"slim", "pause_mode"}) == "aggressive"
                                     ? "p3_close_aggressive"
                                     : "p3_close_normal"))},
      {"p3_notif", report_flag(report, {"notif_on"}, true), std::string(same_word("p3_notif_detail"))},
      {"p3_timer", report_flag(report, {"liveboost", "timer"}, false),
       std::string(same_word("p3_timer_detail"))},
      {"p3_standby", report_flag(report, {"liveboost", "standby"}, false), standby_detail(report)},
  };
}

// The rows are built first and then handed to the surrounding table as one slot. Name and detail
// are escaped on the way in; the badge is mark-up already and has to stay unescaped, or its tags
// would show as text.
void append_switches(std::string& out, const Json& report) {
  std::string rows;
  for (const auto& item : play_switches(report)) {
    rows += fill_slots(report_pieces().piece("play_switch_row"),
                       {{"name", html_escape(same_word(item.name))},
                        {"badge", item.on ? report_badge("st-ok", same_word("p3_on"))
                                          : report_badge("st-info", same_word("p3_off_badge"))},
                        {"detail", html_escape(item.detail)}});
  }
  out += fill_slots(report_pieces().piece("play_switches"), {{"title", same_word("p3_1")},
                                                             {"h_name", same_word("p3_h_function")},
                                                             {"h_state", same_word("p3_h_state")},
                                                             {"h_detail", same_word("p3_h_detail")},
                                                             {"rows", rows}});
}

using AppFilter = bool (*)(const Json&);

// These filters split the applications by category over the three tables. A category outside the
// four named here, or a missing one, matches none of them, so such an application appears in no
// table; a new category needs a filter of its own or a place in an existing one.
bool is_companion_app(const Json& app) { return text_of(app, "category") == "companion"; }
bool is_closeable_app(const Json& app) { return text_of(app, "category") == "closeable"; }
// Two categories share one table, so the text is read once and compared twice.
bool is_custom_or_untouched_app(const Json& app) {
  const std::string category = text_of(app, "category");
  return category == "custom" || category == "untouched";
}

// A missing flag reads as false here, unlike some of the switches above, whose fallback is true.
bool flag_of(const Json& object, std::string_view key) { return base::json_get_bool(object, key, false); }

// Writes one table of the applications that pass the filter, or nothing at all, heading included,
// when none does. `title` is a key of the page's texts, not the text itself.
void render_apps_table(std::string& out, const Json& apps, std::string_view title, AppFilter filter) {
  // Kept apart from the writing because the count goes into the heading and an empty result must
  // leave no table. The pointers lead into `apps`, which has to stay unchanged until the rows are
  // done.
  std::vector<const Json*> kept;
  for (const auto& app : apps)
    if (filter(app)) kept.push_back(&app);
  if (kept.empty()) return;
  std::string rows;
  for (const Json* app : kept) {
    // The program names are joined before they are escaped, so "a.exe" and "b.exe" become "a.exe,
    // b.exe" in one cell. A running application gets a badge, any other the plain p3_installed
    // text.
    rows += fill_slots(report_pieces().piece("play_app_row"),
                       {{"name", html_escape(text_of(*app, "name"))},
                        {"desc", html_escape(text_of(*app, "desc"))},
                        {"exes", html_escape(join_texts(report_list(*app, {"exes"}), ", "))},
                        {"state", flag_of(*app, "running") ? report_badge("st-ok", same_word("p3_open_now"))
                                                           : std::string(same_word("p3_installed"))},
                        {"action", app_action_badges(flag_of(*app, "affinity"), flag_of(*app, "priority"),
                                                     flag_of(*app, "close"))}});
  }
  out += fill_slots(report_pieces().piece("play_apps"), {{"title", html_escape(same_word(title))},
                                                         {"count", std::to_string(kept.size())},
                                                         {"count_word", same_word("p3_detected")},
                                                         {"h_app", same_word("p3_h_app")},
                                                         {"h_exes", same_word("p3_h_exes")},
                                                         {"h_state", same_word("p3_h_now")},
                                                         {"h_action", same_word("p3_h_action")},
                                                         {"rows", rows}});
}

// The process groups explain themselves under `why`.
void append_groups(std::string& out, const Json& report) {
  // A missing or non-array value comes back as an empty array, so both cases leave the table out.
  const Json& cats = report_list(report, {"gsession", "cats"});
  if (cats.empty()) return;
  std::string rows;
  for (const auto& group : cats) {
    // Groups are listed without a filter, which is why the count below is the size of the array.
    // The close argument is fixed to false: a group can show the affinity and priority badges, or
    // the one for no action, but not the closing badge.
    rows += fill_slots(
        report_pieces().piece("play_group_row"),
        {{"name", html_escape(text_of(group, "name"))},
         {"why", html_escape(text_of(group, "why"))},
         {"action", app_action_badges(flag_of(group, "affinity"), flag_of(group, "priority"), false)}});
  }
  out += fill_slots(report_pieces().piece("play_groups"), {{"title", same_word("p3_2b")},
                                                           {"count", std::to_string(cats.size())},
                                                           {"count_word", same_word("p3_groups")},
                                                           {"h_group", same_word("p3_h_group")},
                                                           {"h_desc", same_word("p3_h_desc")},
                                                           {"h_action", same_word("p3_h_action")},
                                                           {"rows", rows}});
}

// An exact comparison, upper and lower case included; an element that is not a text equals no
// name.
bool listed_in(const Json& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&name](const Json& each) { return each == name; });
}

// A service runs as the status read it; one the game has paused now was running and comes back after it.
void append_paused_services(std::string& out, const Json& report) {
  // Entries that do not exist on this machine, and those marked as applications, are dropped
  // before counting, so the heading's number matches the rows below it.
  std::vector<const Json*> services;
  for (const auto& service : report_list(report, {"slim", "pausable"}))
    if (flag_of(service, "exists") && !flag_of(service, "app")) services.push_back(&service);
  if (services.empty()) return;
  const Json& paused_now = report_list(report, {"slim", "paused_now"});
  std::string rows;
  for (const Json* service : services) {
    // The paused list is matched on the `tech` name, not on the display name. The disabled flag is
    // tested before the running state: a service that is both disabled and in the paused list
    // shows as disabled, while one with running false that is merely in the list shows as running.
    const bool running = flag_of(*service, "running") || listed_in(paused_now, text_of(*service, "tech"));
    const std::string_view state = flag_of(*service, "disabled") ? same_word("p3_disabled")
                                   : running                     ? same_word("p3_running")
                                                                 : same_word("p3_stopped");
    rows += fill_slots(report_pieces().piece("play_service_row"),
                       {{"name", html_escape(text_of(*service, "name"))},
                        {"tech", html_escape(text_of(*service, "tech"))},
                        {"state", state},
                        {"desc", html_escape(text_of(*service, "desc"))}});
  }
  out += fill_slots(report_pieces().piece("play_services"), {{"title", same_word("p3_3")},
                                                             {"count", std::to_string(services.size())},
                                                             {"count_word", same_word("p3_services")},
                                                             {"h_name", same_word("p3_h_name")},
                                                             {"h_service", same_word("p3_h_service")},
                                                             {"h_state", same_word("p3_h_service_state")},
                                                             {"rows", rows}});
}

}  // namespace

// Closing outranks the other two: with all three flags set the result is the closing badge alone.
// Affinity and priority together give two badges with a space between them, either one alone has
// its own wording, and no flag gives the neutral badge, so the cell is not left empty.
std::string app_action_badges(bool affinity, bool priority, bool close) {
  if (close) return report_badge("st-err", same_word("p3_act_close"));
  if (affinity && priority)
    return report_badge("st-ok", same_word("p3_act_ecores")) + " " +
           report_badge("st-warn", same_word("p3_act_priority"));
  if (affinity) return report_badge("st-ok", same_word("p3_act_affinity_only"));
  if (priority) return report_badge("st-warn", same_word("p3_act_priority_only"));
  return report_badge("st-info", same_word("p3_act_none"));
}

// The opening and closing pieces frame the section, so whatever belongs to it has to be appended
// between them. Only the title and subtitle follow the page's language; the tables take their
// words through same_word.
void append_play_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  out += fill_slots(
      report_pieces().piece("section_open"),
      {{"number", "3"}, {"title", report_word("s3_title", en)}, {"sub", report_word("s3_sub", en)}});
  append_switches(out, report);
  // A reference into the report, or to a shared empty array when the list is missing, used for
  // three tables with different filters.
  const Json& apps = report_list(report, {"playapps", "apps"});
  render_apps_table(out, apps, "p3_2a", is_companion_app);
  // The groups stand between two application tables to keep the order of the keys p3_2a, p3_2b,
  // p3_2c and p3_2d. A table without rows is skipped and the following ones keep their titles.
  append_groups(out, report);
  render_apps_table(out, apps, "p3_2c", is_closeable_app);
  render_apps_table(out, apps, "p3_2d", is_custom_or_untouched_app);
  append_paused_services(out, report);
  out += report_pieces().piece("section_close");
}

}  // namespace vq::report
