#include "report/report_html.h"

#include <algorithm>

#include "base/clock.h"
#include "base/json_lookup.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "core/local_time.h"
#include "embedded/report_style.h"
#include "report/report_sections.h"
#include "report/report_text.h"

namespace vq::report {
namespace {

constexpr std::size_t kPageCapacity = 96000;
constexpr std::string_view kVersion = "2.3.107";
constexpr std::string_view kTimePattern = "%Y-%m-%d %H:%M:%S";
constexpr int kSegments = 20;
constexpr std::int64_t kGreenScore = 95;

struct CheckCounts {
  std::int64_t ok = 0, yellow = 0, red = 0, kept = 0, info = 0, rows = 0;
};

CheckCounts count_checks(const base::Json& report) {
  CheckCounts counts;
  for (const auto& row : report_list(report, {"checks", "checks"})) {
    ++counts.rows;
    const std::string status = text_of(row, "status");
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
  const double when = base::json_double(report_at(report, {"generated_ts"})).value_or(base::now_unix_secs());
  facts.report_time = core::format_local_time(when, kTimePattern);
  facts.version = report_text(report, {"version"});
  if (facts.version.empty()) facts.version = kVersion;
  facts.pc_name = report_text(report, {"sysinfo", "pc", "name"});
  if (facts.pc_name.empty()) facts.pc_name = "Equipo Windows";
  return facts;
}

std::string os_line(const base::Json& report) {
  const std::string build = report_text(report, {"sysinfo", "os", "build"});
  return join_present(
      {report_text(report, {"sysinfo", "os", "caption"}), report_text(report, {"sysinfo", "os", "display"}),
       build.empty() ? "" : "Build " + build},
      " \xC2\xB7 ");
}

void append_head(std::string& out, const PageFacts& facts) {
  out += "<!DOCTYPE html>\n<html lang=\"";
  out += facts.english ? "en" : "es";
  out += "\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  out += html_escape(fill(report_word("title", facts.english), {facts.pc_name}));
  out += "</title>\n<style>\n";
  out += embedded::report_style();
  out += "</style>\n</head>\n<body>\n<div class=\"wrap\">\n";
  out += "<div class=\"noprint-bar\">\n  <div><b>";
  out += report_word("bar_title", facts.english);
  out += "</b> \xC2\xB7 <span style=\"font-size:12px;color:#9CA3AF\">";
  out += report_word("bar_hint", facts.english);
  out += "</span></div>\n  <button onclick=\"window.print()\">";
  out += report_word("bar_button", facts.english);
  out += "</button>\n</div>";
}

void append_header(std::string& out, const base::Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  std::string game = report_text(report, {"checks", "opt_game", "name"});
  if (game.empty()) game = "Call of Duty / Vequara";
  const bool admin = report_flag(report, {"admin"}, false);
  const bool autostart = report_flag(report, {"autostart", "enabled"}, false);
  out +=
      "<header class=\"hdr\">\n  <div class=\"hdr-left\">\n    <img src=\"/img/emblema.png\" alt=\"VQ "
      "Control\">\n"
      "    <div>\n      <div class=\"hdr-kicker\">";
  out += report_word("kicker", en);
  out += "</div>\n      <div class=\"hdr-title\">" + html_escape(facts.pc_name);
  out += "</div>\n      <div class=\"hdr-sub\">" + html_escape(os_line(report));
  out += "</div>\n    </div>\n  </div>\n  <div class=\"hdr-meta mono\">\n    <div><b>VQ Control:</b> v";
  out += html_escape(facts.version);
  out += "</div>\n    <div><b>" + std::string(report_word("generated", en)) + ":</b> " +
         html_escape(facts.report_time);
  out += "</div>\n    <div><b>" + std::string(report_word("admin", en)) + ":</b> ";
  out += report_word(admin ? "yes" : "no", en);
  out += " \xC2\xB7 <b>" + std::string(report_word("autostart", en)) + ":</b> ";
  out += report_word(autostart ? "enabled" : "disabled", en);
  out += "</div>\n    <div><b>" + std::string(report_word("game", en)) + ":</b> " + html_escape(game);
  out += "</div>\n  </div>\n</header>";
}

std::string summary_rows(const base::Json& report, bool en) {
  const base::Json& ram = base::json_get_object(base::json_get_object(report, "sysinfo"), "ram");
  const base::Json* when = report_at(report, {"restorepoint", "last", "when"});
  const std::string restore = when != nullptr && when->is_string()
                                  ? when->get<std::string>()
                                  : std::string(report_word("no_restore_point", en));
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

void append_summary(std::string& out, const base::Json& report, const PageFacts& facts) {
  const bool en = facts.english;
  const CheckCounts counts = count_checks(report);
  const base::Json& score_box = base::json_get_object(base::json_get_object(report, "home"), "score");
  const std::int64_t score = base::json_int(base::json_member(score_box, "score")).value_or(0);
  const std::int64_t ready =
      base::json_int(base::json_member(score_box, "ready")).value_or(counts.ok + counts.kept);
  const std::int64_t total = base::json_int(base::json_member(score_box, "total")).value_or(counts.rows);
  std::string label = text_of(score_box, "label");
  if (label.empty()) label = "Software";
  const std::int64_t clamped = std::clamp<std::int64_t>(score, 0, 100);
  const int lit =
      std::min(kSegments, static_cast<int>(base::round_half_away(static_cast<double>(clamped) / 5.0)));
  std::string segments;
  for (int i = 0; i < kSegments; ++i) segments += i < lit ? "<i class=\"on\"></i>" : "<i></i>";
  const auto n = [](std::int64_t v) { return std::to_string(v); };
  out += "<div class=\"exec-grid\">\n  <div class=\"exec-box\">\n    <div class=\"hdr-kicker\">";
  out += report_word("summary_kicker", en);
  out += "</div>\n    <div class=\"exec-score\">\n      <span class=\"big mono\">" + n(score) + "%</span>\n";
  out += "      <span class=\"lbl\">" + html_escape(label) + " (" + n(ready) + "/" + n(total) +
         ")</span>\n    </div>\n";
  out += "    <div class=\"segbar " + std::string(score < kGreenScore ? "warn" : "") + "\">" + segments +
         "</div>\n";
  out += "    <div class=\"pills\">\n";
  out += "      <span class=\"pill\" style=\"background:#DCFCE7;border-color:#86EFAC;color:#14532D\">" +
         n(counts.ok) + " " + std::string(report_word("optimal", en)) + "</span>\n";
  out += "      <span class=\"pill\" style=\"background:#FEF3C7;border-color:#FCD34D;color:#78350F\">" +
         n(counts.yellow) + " " + std::string(report_word("improvable", en)) + "</span>\n";
  out += "      <span class=\"pill\" style=\"background:#FEE2E2;border-color:#FCA5A5;color:#7F1D1D\">" +
         n(counts.red) + " " + std::string(report_word("attention", en)) + "</span>\n";
  out += "      <span class=\"pill\" style=\"background:#E0F2FE;border-color:#7DD3FC;color:#0C4A6E\">" +
         n(counts.kept) + " " + std::string(report_word("kept", en)) + "</span>\n";
  out += "      <span class=\"pill\">" + n(counts.info) + " " + std::string(report_word("info", en)) +
         "</span>\n";
  out += "    </div>\n  </div>\n  <div class=\"exec-box\">\n    <table class=\"kvt\">" +
         summary_rows(report, en) + "</table>\n  </div>\n</div>";
}

void append_page_end(std::string& out, const PageFacts& facts, bool print, std::string_view maker_site) {
  const std::string site = maker_site.empty() ? "" : " (" + html_escape(maker_site) + ")";
  out += "<footer class=\"ftr\">\n  <div><b>VQ Control v" + html_escape(facts.version) +
         "</b> \xC2\xB7 App creada por Quillmar \xC2\xB7 Built by Telvano" + site + "</div>\n";
  out += "  <div class=\"mono\">" + html_escape(facts.pc_name) + " \xC2\xB7 " +
         html_escape(facts.report_time) + "</div>\n</footer>\n";
  if (print)
    out += "<script>window.addEventListener('load',()=>setTimeout(()=>window.print(),350));</script>";
  out += "</div></body></html>";
}

}  // namespace

bool report_is_english(std::string_view lang) { return lang.size() == 2 && base::ascii_iequals(lang, "en"); }

std::string render_report_html(const base::Json& report, std::string_view lang, bool print,
                               std::string_view maker_site) {
  const PageFacts facts = page_facts(report, report_is_english(lang));
  std::string out;
  out.reserve(kPageCapacity);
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
