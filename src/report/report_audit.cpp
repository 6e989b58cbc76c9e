// Section 2 of the report: every check row of the last analysis, by domain.
#include <algorithm>
#include <array>
#include <vector>

#include "report/report_pieces.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

// One block of the section, holding the categories whose rows it shows.
struct Domain {
  std::string_view title;                // a key of the page's texts
  std::array<std::string_view, 3> cats;  // empty ones unused
  // Also takes the rows whose category no domain lists, so that they are not lost from the report.
  bool takes_unmatched;
};

// The order here is the order on the page. Categories are compared as exact strings, so a changed
// letter or accent would move its rows to the last domain. A category should stand in one domain
// only, or its rows would be shown twice, and just one domain should take the unmatched rows.
constexpr std::array kDomains{
    Domain{"d2_1",
           {"VQ: hilos de render y archivo de configuración", "Configuración gráfica de VQ (archivo)",
            "Battlefield 6 / REDSEC: archivo de configuración"},
           false},
    Domain{"d2_2",
           {"Panel de control de NVIDIA (configuración 3D)", "AMD Software: Adrenalin (configuración global)",
            ""},
           false},
    Domain{"d2_3", {"Gráficos y pantalla", "", ""}, false},
    Domain{"d2_4", {"Windows y modo juego", "", ""}, false},
    Domain{"d2_5", {"Red", "", ""}, false},
    Domain{"d2_6", {"Requisitos de VQ (Ricochet)", "CPU, memoria y almacenamiento", ""}, true},
};

// How a status is shown; rows with a lower rank come first in their domain.
struct StatusLook {
  std::string_view status;
  int rank;
  std::string_view badge_class;
  std::string_view word;  // a key of the page's texts
};

constexpr std::array kStatusLooks{
    StatusLook{"red", 0, "st-err", "st_red"},         StatusLook{"yellow", 1, "st-warn", "st_yellow"},
    StatusLook{"ignored", 2, "st-ign", "st_ignored"}, StatusLook{"manual", 3, "st-man", "st_manual"},
    StatusLook{"gray", 4, "st-info", "st_info"},      StatusLook{"green", 5, "st-ok", "st_green"},
};
// Statuses outside the table look like "gray" but sort after "green".
constexpr StatusLook kOtherStatus{"", 6, "st-info", "st_info"};

// The reference stays valid after the call, since both the table and the fallback are constants of
// this namespace.
const StatusLook& look_of(const Json& row) {
  const std::string status = text_of(row, "status");
  for (const auto& look : kStatusLooks)
    if (look.status == status) return look;
  return kOtherStatus;
}

// The empty test matters because unused places in `cats` are empty strings: without it, a row
// lacking a category would match every domain that has such a place, instead of going to the one
// that takes unmatched rows.
bool in_domain(const Domain& domain, std::string_view cat) {
  return !cat.empty() && std::find(domain.cats.begin(), domain.cats.end(), cat) != domain.cats.end();
}

bool matches_any_domain(const std::string& cat) {
  return std::any_of(kDomains.begin(), kDomains.end(), [&](const Domain& d) { return in_domain(d, cat); });
}

// The row's own texts are escaped here, as `fill_slots` inserts values unchanged. A row without a
// description shows its category in that place.
std::string row_html(const Json& row, bool en) {
  const StatusLook& look = look_of(row);
  const std::string desc = text_of(row, "desc");
  return fill_slots(report_pieces().piece("audit_row"),
                    {{"badge_class", look.badge_class},
                     {"badge", report_word(look.word, en)},
                     {"name", html_escape(text_of(row, "name"))},
                     {"id", html_escape(text_of(row, "id"))},
                     {"desc", html_escape(desc.empty() ? text_of(row, "cat") : desc)},
                     {"value", html_escape(text_of(row, "value"))},
                     {"rec", html_escape(text_of(row, "rec"))},
                     {"detail", html_escape(text_of(row, "detail"))}});
}

// Adds nothing for a domain without rows, so its title does not appear either. `rows` is taken by
// value because it is sorted here; the report keeps its own order.
void append_domain(std::string& out, const Domain& domain, std::vector<const Json*> rows, bool en) {
  if (rows.empty()) return;
  // A stable sort keeps rows of equal rank in the order of the analysis.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Json* a, const Json* b) { return look_of(*a).rank < look_of(*b).rank; });
  // The two counts need not add up to the total, because "manual", "gray" and unknown statuses
  // belong to neither. Rows with green, ignored, red and manual give 2 ready, 1 to review and a
  // total of 4.
  int ready = 0, review = 0;
  for (const Json* row : rows) {
    const std::string status = text_of(*row, "status");
    if (status == "green" || status == "ignored") ++ready;
    if (status == "red" || status == "yellow") ++review;
  }
  std::string row_texts;
  for (const Json* row : rows) row_texts += row_html(*row, en);
  out += fill_slots(report_pieces().piece("audit_domain"),
                    {{"title", html_escape(report_word(domain.title, en))},
                     {"ready", std::to_string(ready)},
                     {"ready_word", report_word("a_ready", en)},
                     {"review", std::to_string(review)},
                     {"review_word", report_word("a_review", en)},
                     {"total", std::to_string(rows.size())},
                     {"total_word", report_word("a_total", en)},
                     {"h_status", report_word("a_h_status", en)},
                     {"h_param", report_word("a_h_param", en)},
                     {"h_value", report_word("a_h_value", en)},
                     {"h_rec", report_word("a_h_rec", en)},
                     {"h_detail", report_word("a_h_detail", en)},
                     {"rows", row_texts}});
}

}  // namespace

// Goes through all the rows once per domain and collects pointers into `report`, which must stay
// unchanged until the section is built. With the table as it stands, each row lands in exactly one
// domain, so the domain totals add up to the section's row count.
void append_audit_section(std::string& out, const Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  const Json& rows = report_list(report, {"checks", "checks"});
  std::string domains;
  for (const auto& domain : kDomains) {
    std::vector<const Json*> members;
    for (const auto& row : rows) {
      const std::string cat = text_of(row, "cat");
      if (in_domain(domain, cat) || (domain.takes_unmatched && !matches_any_domain(cat)))
        members.push_back(&row);
    }
    append_domain(domains, domain, std::move(members), en);
  }
  // An audit without rows is one whose review has not ended, not a PC with nothing to check.
  if (rows.empty()) domains = report_piece("audit_not_ready", {{"note", report_word("s2_not_ready", en)}});
  // `domains` is finished HTML and must not be escaped again.
  out += fill_slots(report_pieces().piece("audit_section"), {{"title", report_word("s2_title", en)},
                                                             {"sub", report_word("s2_sub", en)},
                                                             {"rows", std::to_string(rows.size())},
                                                             {"count", report_word("s2_count", en)},
                                                             {"domains", domains}});
}

}  // namespace vq::report
