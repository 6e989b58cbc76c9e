/*
 * Builds the technical report as one HTML string by filling named template pieces with values read
 * from the report's JSON. render_report_html settles the language, time, version and PC name once
 * in a PageFacts, then hands that and one growing string to the append functions, whose call order
 * is the order of the page. Most decisions sit in the summary, which chooses whose score to show
 * and whether counters or a note go with it. Report text put straight into a slot passes through
 * html_escape first; the fixed words from report_word go in as they are.
 */
#include "report/report_html.h"

#include <algorithm>

#include "base/clock.h"
#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "core/local_time.h"
#include "embedded/report_style.h"
#include "report/report_pieces.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

// Room reserved up front to spare repeated regrowth of the string. It is no limit: a longer page
// still grows past it.
constexpr std::size_t kPageCapacity = 96000;
// Shown only when the report carries no version text of its own.
constexpr std::string_view kVersion = "2.3.107";
constexpr std::string_view kTimePattern = "%Y-%m-%d %H:%M:%S";
// One segment stands for 5 points of score. append_summary divides by 5.0 to match, so the two
// numbers have to change together.
constexpr int kSegments = 20;
// The lowest score drawn without the "warn" class: 95 is plain, 94 warns.
constexpr std::int64_t kGreenScore = 95;

// `rows` counts every row, also those whose status fits none of the other counters, so the other
// five can add up to less than `rows`.
struct CheckCounts {
  std::int64_t ok = 0, yellow = 0, red = 0, kept = 0, info = 0, rows = 0;
};

// Sorts the rows by status. "ignored" goes to `kept`, and "manual" and "gray" share `info`. Rows
// with green, ignored, gray and an empty status give ok 1, kept 1, info 1 and rows 4.
CheckCounts count_checks(const base::Json& report) {
  CheckCounts counts;
  for (const auto& row : report_list(report, {"checks", "checks"})) {
    ++counts.rows;
    const std::string status = text_of(row, "status");
    // The comparison is exact, letter case included: "Green" would count in `rows` alone.
    if (status == "green")
      ++counts.ok;
    else if (status == "yellow")
      ++counts.yellow;
    else if (status == "red")
      ++counts.red;
    else if (status == "ignored")
      ++counts.kept;
    else if (status == "manual" || status == "gray")
      ++counts.info;
  }
  return counts;
}

PageFacts page_facts(const base::Json& report, bool english) {
  PageFacts facts;
  facts.english = english;
  // Without a numeric generated_ts the page shows the moment it is rendered, so the same record
  // rendered twice can then show two times.
  const double when = base::json_double(report_at(report, {"generated_ts"})).value_or(base::now_unix_secs());
  facts.report_time = core::format_local_time(when, kTimePattern);
  facts.version = report_text(report, {"version"});
  if (facts.version.empty()) facts.version = kVersion;
  // Held unescaped here. The head, header and footer each escape it when they write it, so
  // escaping it here as well would show entities such as &amp; to the reader.
  facts.pc_name = report_text(report, {"sysinfo", "pc", "name"});
  if (facts.pc_name.empty()) facts.pc_name = report_word("default_pc", facts.english);
  return facts;
}

std::string os_line(const base::Json& report) {
  // The word "Build" is added only to a build that exists; a missing one stays an empty string and
  // not a lone "Build".
  const std::string build = report_text(report, {"sysinfo", "os", "build"});
  return join_present(
      {report_text(report, {"sysinfo", "os", "caption"}), report_text(report, {"sysinfo", "os", "display"}),
       build.empty() ? "" : "Build " + build},
      " \xC2\xB7 ");
}

void append_head(std::string& out, const PageFacts& facts) {
  // The PC name goes into the title phrase first and the finished title is escaped once, which
  // covers both. The style sheet goes in raw, because escaping would turn characters such as ">"
  // and quotes into entities and break its rules.
  out += fill_slots(report_pieces().piece("head"),
                    {{"lang", facts.english ? "en" : "es"},
                     {"title", html_escape(fill(report_word("title", facts.english), {facts.pc_name}))},
                     {"css", embedded::report_style()},
                     {"bar_title", report_word("bar_title", facts.english)},
                     {"bar_hint", report_word("bar_hint", facts.english)},
                     {"bar_button", report_word("bar_button", facts.english)}});
}

void append_header(std::string& out, const base::Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  std::string game = report_text(report, {"checks", "opt_game", "name"});
  if (game.empty()) game = report_word("default_game", en);
  // Both flags fall back to false, so a report that lacks them reads "no" for admin and "disabled"
  // for autostart.
  const bool admin = report_flag(report, {"admin"}, false);
  const bool autostart = report_flag(report, {"autostart", "enabled"}, false);
  out += fill_slots(report_pieces().piece("header"),
                    {{"kicker", report_word("kicker", en)},
                     {"pc_name", html_escape(facts.pc_name)},
                     {"os_line", html_escape(os_line(report))},
                     {"version", html_escape(facts.version)},
                     {"generated", report_word("generated", en)},
                     {"report_time", html_escape(facts.report_time)},
                     {"admin", report_word("admin", en)},
                     {"admin_value", report_word(admin ? "yes" : "no", en)},
                     {"autostart", report_word("autostart", en)},
                     {"autostart_value", report_word(autostart ? "enabled" : "disabled", en)},
                     {"game", report_word("game", en)},
                     {"game_name", html_escape(game)}});
}

std::string summary_rows(const base::Json& report, bool en) {
  const base::Json& ram = base::json_get_object(base::json_get_object(report, "sysinfo"), "ram");
  const base::Json* when = report_at(report, {"restorepoint", "last", "when"});
  // While the machine's newest point is still being read, or when Windows gave no answer, none found
  // would be a guess.
  const base::Json& points = base::json_get_object(report, "restorepoint");
  const bool reading = base::json_get_bool(points, "pending", false);
  const bool unread = !base::json_get_text(points, "read_error").empty();
  // `pending` is tested before `read_error`: when both are set, the row says the point is still
  // being read.
  const std::string_view unknown = reading  ? "restore_point_pending"
                                   : unread ? "restore_point_unread"
                                            : "no_restore_point";
  // A stored text wins over all three words, even while `pending` is set. A `when` that is null or
  // a number counts as absent.
  const std::string restore =
      when != nullptr && when->is_string() ? when->get<std::string>() : std::string(report_word(unknown, en));
  // With no maker, product "X1" and BIOS "F2", the pattern starts with a blank, and the trim
  // leaves "X1 (BIOS F2)".
  const std::string board = std::string(
      base::trim_white_space(fill("{} {} (BIOS {})", {report_text(report, {"sysinfo", "board", "maker"}),
                                                      report_text(report, {"sysinfo", "board", "product"}),
                                                      report_text(report, {"sysinfo", "board", "bios"})})));
  return report_kv_row("CPU", report_text(report, {"sysinfo", "cpu", "name"})) +
         report_kv_row("GPU", report_text(report, {"sysinfo", "gpu", "name"})) +
         report_kv_row("RAM",
                       fill("{} GB {} @ {} MT/s", {vt(ram, "gb"), text_of(ram, "type"), vt(ram, "speed")})) +
         report_kv_row(report_word("board_bios", en), board) +
         report_kv_row(report_word("restore_point", en), restore);
}

// Whose score the summary shows. Before this run's first review ends, the home reading holds no
// score of its own, only the last saved review's under `saved` (null when there is none); a report
// made while the server is busy does not wait for the review, so it may have neither.
enum class ScoreFrom { current, saved, none };

// `box` is borrowed, not owned, so the report has to outlive this value. It is null exactly when
// `from` is `none`, and append_summary relies on that pairing.
struct SummaryScore {
  ScoreFrom from = ScoreFrom::none;
  const base::Json* box = nullptr;
};

// Takes the first of home.score and home.saved that is an object. A null member is passed over
// like a missing one, and with neither the default value reports `none`.
SummaryScore summary_score(const base::Json& report) {
  const base::Json& home = base::json_get_object(report, "home");
  if (const base::Json* box = base::json_object(base::json_member(home, "score")))
    return {ScoreFrom::current, box};
  if (const base::Json* box = base::json_object(base::json_member(home, "saved")))
    return {ScoreFrom::saved, box};
  return {};
}

// Works out all the parts first and fills the summary piece last. Whether there is a box decides
// the score, label and bar; the source of the score and the row count decide the counters and the
// note.
void append_summary(std::string& out, const base::Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  const CheckCounts counts = count_checks(report);
  const SummaryScore known = summary_score(report);
  const auto n = [](std::int64_t v) { return std::to_string(v); };
  std::string score_text, label_text, segbar_class;
  int lit = 0;
  if (known.box != nullptr) {
    const base::Json& box = *known.box;
    const std::int64_t score = base::json_int(base::json_member(box, "score")).value_or(0);
    // Figures the box lacks are rebuilt from the rows. A box holding just score 87, over 50 rows
    // with 40 ok and 3 kept, gives "87%" and "(43/50)" after the label.
    const std::int64_t ready =
        base::json_int(base::json_member(box, "ready")).value_or(counts.ok + counts.kept);
    const std::int64_t total = base::json_int(base::json_member(box, "total")).value_or(counts.rows);
    std::string label = text_of(box, "label");
    if (label.empty()) label = report_word("default_score_label", en);
    // Limits the bar alone; the printed text and the warn test below use the score as it came.
    const std::int64_t clamped = std::clamp<std::int64_t>(score, 0, 100);
    // 87 / 5 = 17.4 lights 17 segments, 88 / 5 = 17.6 lights 18. A score of 1 or 2 rounds down to
    // an empty bar.
    lit = std::min(kSegments, static_cast<int>(base::round_half_away(static_cast<double>(clamped) / 5.0)));
    score_text = n(score) + "%";
    label_text = html_escape(label) + " (" + n(ready) + "/" + n(total) + ")";
    segbar_class = score < kGreenScore ? "warn" : "";
  } else {
    // No review to score: a 0 % here would read as a result.
    score_text = kPlaceholder;
    label_text = report_word("review_not_ready", en);
  }
  // Without a box `lit` is still 0, so the bar is drawn in full length with each segment off.
  std::string segments;
  for (int i = 0; i < kSegments; ++i)
    segments += report_pieces().piece(i < lit ? "segment_on" : "segment_off");
  // Counters of no rows at all would read as a review that found nothing.
  const std::string pills =
      known.from == ScoreFrom::current || counts.rows > 0
          ? fill_slots(report_pieces().piece("summary_pills"), {{"ok", n(counts.ok)},
                                                                {"optimal", report_word("optimal", en)},
                                                                {"yellow", n(counts.yellow)},
                                                                {"improvable", report_word("improvable", en)},
                                                                {"red", n(counts.red)},
                                                                {"attention", report_word("attention", en)},
                                                                {"kept", n(counts.kept)},
                                                                {"kept_word", report_word("kept", en)},
                                                                {"info", n(counts.info)},
                                                                {"info_word", report_word("info", en)}})
          : std::string();
  // A saved score never appears without its note, so a reader cannot take it for the result of
  // this run. Only a current score goes without one.
  const std::string note =
      known.from == ScoreFrom::current
          ? std::string()
          : fill_slots(
                report_pieces().piece("summary_note"),
                {{"note",
                  report_word(known.from == ScoreFrom::saved ? "note_saved_score" : "note_no_review", en)}});
  // `segments`, `pills`, `note` and `rows` are finished HTML by now and must not be escaped again;
  // `label` had its report text escaped above.
  out += fill_slots(report_pieces().piece("summary"), {{"summary_kicker", report_word("summary_kicker", en)},
                                                       {"score", score_text},
                                                       {"label", label_text},
                                                       {"segbar_class", segbar_class},
                                                       {"segments", segments},
                                                       {"pills", pills},
                                                       {"note", note},
                                                       {"rows", summary_rows(report, en)}});
}

void append_page_end(std::string& out, const PageFacts& facts, bool print, std::string_view maker_site) {
  const PageTemplate& page = report_pieces();
  // An empty address leaves the slot blank, so the footer carries no site element at all.
  const std::string site =
      maker_site.empty() ? "" : fill_slots(page.piece("footer_site"), {{"site", html_escape(maker_site)}});
  out += fill_slots(page.piece("footer"), {{"version", html_escape(facts.version)},
                                           {"made_by", report_word("made_by", facts.english)},
                                           {"site", site},
                                           {"pc_name", html_escape(facts.pc_name)},
                                           {"report_time", html_escape(facts.report_time)}});
  // The script has to go in ahead of `page_end`, which is the last piece of the page.
  if (print) out += page.piece("print_script");
  out += page.piece("page_end");
}

}  // namespace

// Two letters exactly: "EN" is English, while "en-US", "english" and an empty text all give
// Spanish.
bool report_is_english(std::string_view lang) { return lang.size() == 2 && base::ascii_iequals(lang, "en"); }

std::string render_report_html(const base::Json& report, std::string_view lang, bool print,
                               std::string_view maker_site) {
  // Worked out once for the whole page, so header and footer agree on the time even when it comes
  // from the clock.
  const PageFacts facts = page_facts(report, report_is_english(lang));
  std::string out;
  out.reserve(kPageCapacity);
  // The head has to come first and append_page_end last; the calls between them set the order in
  // which the sections appear.
  append_head(out, facts);
  append_header(out, report, facts);
  append_summary(out, report, facts);
  append_hardware_section(out, report, facts);
  append_audit_section(out, report, facts);
  append_play_section(out, report, facts);
  append_tweaks_section(out, report, facts);
  append_history_section(out, report, facts);
  append_game_config_section(out, report, facts);
  append_page_end(out, facts, print, maker_site);
  return out;
}

}  // namespace vq::report
