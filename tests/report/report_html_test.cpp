/*
 * Renders reports from small hand-made records and looks for exact pieces of the resulting HTML,
 * so the tests also fix wording and mark-up. The first tests cover the text helpers for values,
 * rows, sizes and escaping; the others go through render_report_html, which takes a record, a
 * language and a print flag, and optionally the maker's site. The records hold just the keys a
 * test needs, because a missing part must give a dash, a notice or no section, never an error.
 * Nothing is shared between tests.
 */
#include "report/report_html.h"

#include <gtest/gtest.h>

#include "report/report_text.h"

namespace vq::report {
namespace {

using base::Json;

bool has(const std::string& page, std::string_view piece) { return page.find(piece) != std::string::npos; }

// The search resumes one character after each hit and not after its end, so overlapping hits would
// count too.
std::size_t count_of(const std::string& page, std::string_view piece) {
  std::size_t n = 0;
  for (auto at = page.find(piece); at != std::string::npos; at = page.find(piece, at + 1)) ++n;
  return n;
}

TEST(ReportText, ValueTexts) {
  // Null and blank text become a dash. A float next to a whole number prints as that number, so
  // 15.9999999 gives 16; other fractions get two decimals, so 2.5 gives 2.50. Arrays print as
  // compact JSON, and text with content passes unchanged.
  const struct {
    Json value;
    std::string text;
  } cases[] = {
      {Json(nullptr), "–"},           {Json(true), "Sí"},     {Json(16), "16"}, {Json(15.9999999), "16"},
      {Json(15.93), "15.93"},         {Json(2.5), "2.50"},    {Json(-3), "-3"}, {Json("   "), "–"},
      {Json::array({1, 2}), "[1,2]"}, {Json("6 GB"), "6 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(report_value_text(&c.value), c.text) << base::json_compact(c.value);
  // A null pointer, for a field that is absent, reads like a null value.
  EXPECT_EQ(report_value_text(nullptr), "–");
}

TEST(ReportText, RowsVanishForBlankOrPlaceholderAndKeepOuterBlanks) {
  // The dash that report_value_text gives for nothing makes the whole row vanish, so callers can
  // pass values straight through without testing them first.
  EXPECT_EQ(report_kv_row("CPU", "–"), "");
  EXPECT_EQ(report_kv_row("CPU", "  "), "");
  EXPECT_EQ(report_kv_row("A<B", " x "), "<tr><td class=\"k\">A&lt;B</td><td class=\"v\"> x </td></tr>");
  // The apostrophe is left as it is, so the result suits text and attributes in double quotes, but
  // not an attribute in single quotes.
  EXPECT_EQ(html_escape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;'");
}

TEST(ReportText, SizeTexts) {
  // Units are powers of 1024: 500107862016 / 2^30 is 465.76, shown as 465.8 GB, and 2000398934016
  // / 2^40 is 1.819, shown as 1.82 TB. One byte under 2^30 is still counted in MB and rounds to
  // 1024 there. A float or a negative number is not taken as a size.
  const struct {
    Json bytes;
    std::string text;
  } cases[] = {
      {Json(500107862016ull), "465.8 GB"},
      {Json(2000398934016ull), "1.82 TB"},
      {Json((1ull << 30) - 1), "1024 MB"},
      {Json(1.5e9), "–"},
      {Json(-1), "–"},
  };
  for (const auto& c : cases) EXPECT_EQ(size_text(&c.bytes), c.text) << base::json_compact(c.bytes);
}

TEST(ReportPage, EmptyRecordIsACompleteSpanishPage) {
  // A record that is not even an object is treated as one without data, and the page still has to
  // be whole from doctype to closing tag.
  const std::string page = render_report_html(Json(42), "", false);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"es\">"));
  EXPECT_TRUE(page.ends_with("</footer>\n</div></body></html>"));
  EXPECT_TRUE(has(page, "<div class=\"hdr-title\">Equipo Windows</div>"));
  EXPECT_TRUE(has(page, "v2.3.107"));
  EXPECT_TRUE(has(page, "Call of Duty / Vequara"));
  // The score bar has twenty segments; with no score they are all there and none is lit.
  EXPECT_EQ(count_of(page, "<i></i>"), 20u);
  EXPECT_TRUE(has(page, "No (arquitectura uniforme)"));
  EXPECT_TRUE(has(page, "(BIOS )"));
  EXPECT_TRUE(has(page, "Ninguno detectado"));
  EXPECT_TRUE(has(page, "Todavía no se han registrado"));
  // Sections 4 and 6 disappear, heading included, when the record has nothing for them.
  EXPECT_FALSE(has(page, "<h2>4."));
  EXPECT_FALSE(has(page, "<h2>6."));
  EXPECT_FALSE(has(page, "window.print(),350"));
  // Without a site the name is not followed by brackets.
  EXPECT_FALSE(has(page, "Built by Telvano ("));
}

TEST(ReportPage, LanguagePrintAndMakerSite) {
  // The case of "en" does not matter here, unlike in manual_json, where "EN" gives Spanish.
  const std::string english = render_report_html(Json::object(), "eN", true, "https://example.test/");
  EXPECT_TRUE(has(english, "<html lang=\"en\">"));
  EXPECT_TRUE(has(english, "None detected"));
  EXPECT_TRUE(has(english, "Built by Telvano (https://example.test/)"));
  EXPECT_TRUE(
      english.ends_with("<script>window.addEventListener('load',()=>setTimeout(()=>window.print(),350));"
                        "</script></div></body></html>"));
  // The whole text has to be "en": longer forms such as "en-US" are not shortened to it and give
  // the Spanish page.
  for (const std::string_view lang : {"english", "en-US", "es"})
    EXPECT_TRUE(has(render_report_html(Json::object(), lang, false), "<html lang=\"es\">")) << lang;
}

TEST(ReportPage, ScoreSegments) {
  // Each segment is worth 5 points and the count is rounded: 94 / 5 = 18.8 lights 19, 97 / 5 =
  // 19.4 also 19, and 98 / 5 = 19.6 lights 20. The warning colour ends at 95, so 94 and 95 light
  // the same number but differ in colour. A negative score lights none, though the text still
  // shows it.
  const struct {
    int score;
    int lit;
    bool warn;
  } cases[] = {{94, 19, true},  {95, 19, false},  {97, 19, false},
               {98, 20, false}, {100, 20, false}, {-5, 0, true}};
  for (const auto& c : cases) {
    const Json report{{"home", {{"score", {{"score", c.score}}}}}};
    const std::string page = render_report_html(report, "", false);
    EXPECT_EQ(count_of(page, "<i class=\"on\"></i>"), static_cast<std::size_t>(c.lit)) << c.score;
    EXPECT_EQ(has(page, "segbar warn"), c.warn) << c.score;
    EXPECT_TRUE(has(page, std::to_string(c.score) + "%</span>")) << c.score;
  }
}

// A report made while the server is busy does not wait for the review. Before this run's first one
// ends, the home reading holds only the saved review's score, or nothing when none was ever saved:
// the summary then says so, and never shows a 0 % nobody measured.
TEST(ReportPage, ScoreOfAReviewNotWaitedFor) {
  const Json saved{{"score", 85}, {"ready", 17}, {"total", 20}, {"label", "Casi lista"}};
  const Json saved_rows = Json::array({{{"status", "green"}}, {{"status", "red"}}});
  // The score comes from this run's review when there is one, else from the saved one, else it is
  // a dash. The last case proves the order: 85 from this run wins over the saved 10. Pills depend
  // on the rows instead, so a saved score without rows shows 85% and no pills. An empty note means
  // that no note may appear.
  const struct {
    const char* name;
    Json report;
    std::string score, label;
    bool pills;
    std::string note;
  } cases[] = {
      {"nothing gathered", Json(42), "–", "Revisión aún no lista", false, "se hizo sin ella"},
      {"review running, none saved",
       Json{{"checks", {{"pending", true}}}, {"home", {{"pending", true}, {"saved", nullptr}}}}, "–",
       "Revisión aún no lista", false, "se hizo sin ella"},
      {"review running, one saved",
       Json{{"checks", {{"pending", true}}}, {"home", {{"pending", true}, {"saved", saved}}}}, "85%",
       "Casi lista (17/20)", false, "última revisión guardada"},
      {"saved rows shown while it runs",
       Json{{"checks", {{"checks", saved_rows}, {"cached", true}}},
            {"home", {{"pending", true}, {"saved", saved}}}},
       "85%", "Casi lista (17/20)", true, "última revisión guardada"},
      {"this run's review",
       Json{{"checks", {{"checks", saved_rows}}}, {"home", {{"score", saved}, {"saved", {{"score", 10}}}}}},
       "85%", "Casi lista (17/20)", true, ""},
  };
  for (const auto& c : cases) {
    const std::string page = render_report_html(c.report, "", false);
    EXPECT_TRUE(has(page, "<span class=\"big mono\">" + c.score + "</span>")) << c.name;
    EXPECT_TRUE(has(page, "<span class=\"lbl\">" + c.label + "</span>")) << c.name;
    EXPECT_FALSE(has(page, ">0%<")) << c.name;
    EXPECT_EQ(has(page, "<div class=\"pills\">"), c.pills) << c.name;
    // In these pages this style comes with the note and is gone without it, so it also catches a
    // note with unexpected wording.
    EXPECT_EQ(has(page, "margin-top:6px"), !c.note.empty()) << c.name;
    if (!c.note.empty()) {
      EXPECT_TRUE(has(page, c.note)) << c.name;
    }
    // No rows to audit: the section says why instead of standing empty.
    EXPECT_EQ(has(page, "la revisión de esta PC aún no está lista."), !c.pills) << c.name;
  }
  const std::string english =
      render_report_html(Json{{"home", {{"pending", true}, {"saved", nullptr}}}}, "en", false);
  EXPECT_TRUE(has(english, "<span class=\"lbl\">Review not ready yet</span>"));
  EXPECT_TRUE(has(english, "This PC's review is not ready yet"));
  EXPECT_TRUE(has(english, "No parameters to show"));
  // A missing score must not be coloured as a low one.
  EXPECT_FALSE(has(english, "segbar warn"));
}

TEST(ReportPage, ReadyFallsBackToCountedRows) {
  // Two green rows and the ignored one make 3 ready of 5. The status is compared exactly, so
  // "GREEN" counts in the total but not among the 2 shown as best.
  const Json rows = Json::array({{{"status", "green"}},
                                 {{"status", "green"}},
                                 {{"status", "ignored"}},
                                 {{"status", "red"}},
                                 {{"status", "GREEN"}}});
  const Json report{{"checks", {{"checks", rows}}}, {"home", {{"score", {{"ready", 3.0}}}}}};
  const std::string page = render_report_html(report, "", false);
  EXPECT_TRUE(has(page, "Software (3/5)"));
  EXPECT_TRUE(has(page, ">2 óptimos<"));
  EXPECT_TRUE(has(page, ">1 conservados<"));
}

// The matches table names each map as the matches page does, in the page's language where the
// name has one.
TEST(ReportPage, MatchesShowTheMapName) {
  const Json names{{"havens_hollow", "Haven's Hollow"}, {"otro_chico", "Otro mapa chico (Resurgence)"}};
  // An id found in the record's table shows the name given there, and that name is translated on
  // the English page if a translation exists. "grande" is not in the table and still gets a name
  // in both languages. An unknown id shows as itself, and a null map leaves the cell blank after
  // the dot.
  const struct {
    Json map;
    std::string spanish, english;
  } cases[] = {
      {"havens_hollow", "Haven's Hollow", "Haven's Hollow"},
      {"otro_chico", "Otro mapa chico (Resurgence)", "Other small map (Resurgence)"},
      {"grande", "Mapa grande", "Large map"},
      {"sin_tabla", "sin_tabla", "sin_tabla"},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    const Json report{
        {"matches", {{"map_names", names}, {"list", Json::array({{{"game", "VQ"}, {"map", c.map}}})}}}};
    // The game's name goes in front so that a map name found elsewhere on the page cannot satisfy
    // the check, and the closing tag added below makes sure that nothing follows the name.
    const std::string map_cell = "<b>VQ</b> · ";
    EXPECT_TRUE(has(render_report_html(report, "", false), map_cell + c.spanish + "</td>")) << c.spanish;
    EXPECT_TRUE(has(render_report_html(report, "en", false), map_cell + c.english + "</td>")) << c.english;
  }
}

// Names from the machine and its programs may carry mark-up; each shows as text, escaped once.
TEST(ReportPage, OutsideNamesAreEscapedOnceEverywhere) {
  // The name holds "<", ">", a double quote and "&", the four characters html_escape replaces, so
  // a field that skips the step or repeats it shows.
  const std::string evil = "<b>\"R&D\"</b>";
  const std::string once = "&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt;";
  const Json report{
      {"sysinfo",
       {{"pc", {{"name", evil}}},
        {"cpu", {{"name", evil}}},
        {"disks", Json::array({{{"name", evil}}})},
        {"monitors", Json::array({{{"name", evil}}})}}},
      {"checks", {{"checks", Json::array({{{"name", evil}, {"cat", evil}, {"status", "red"}}})}}},
      {"playapps", {{"apps", Json::array({{{"name", evil}, {"category", "companion"}, {"exes", {evil}}}})}}},
      {"slim",
       {{"items", Json::array({{{"name", evil}, {"group", "g"}}})},
        {"groups", Json::array({{{"id", "g"}, {"name", evil}}})}}},
      {"history", {{"events", Json::array({{{"title", evil}, {"labels", {evil}}}})}}},
  };
  const std::string page = render_report_html(report, "", false);
  EXPECT_FALSE(has(page, evil));
  // "&amp;lt;" is what "<" turns into when it is escaped twice.
  EXPECT_FALSE(has(page, "&amp;lt;"));
  // A page that dropped the names would pass both checks above, so the escaped form has to be
  // there as well, ten times or more.
  EXPECT_GE(count_of(page, once), 10u);
}

TEST(ReportPage, AuditSortsByStatusWithinADomain) {
  Json rows = Json::array();
  // The rows go in out of order and share one domain, so the order on the page is the work of the
  // sort. "custom" is a status the page does not know, and it has to come last.
  for (const char* status : {"green", "red", "gray", "ignored", "manual", "yellow", "custom"})
    rows.push_back({{"id", status}, {"cat", "Red"}, {"status", status}});
  // This row has no "cat", so it belongs to no domain by itself.
  rows.push_back({{"id", "lost"}, {"status", "red"}});
  const std::string page = render_report_html(Json{{"checks", {{"checks", rows}}}}, "en", false);
  std::vector<std::size_t> at;
  // The expected order puts what needs action first: red and yellow, then ignored, manual, gray
  // and green. Each row's id is its status, so the positions of the ids give the order.
  for (const char* id : {"[red]", "[yellow]", "[ignored]", "[manual]", "[gray]", "[green]", "[custom]"})
    at.push_back(page.find(id));
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // Green and ignored count as ready, red and yellow as to be reviewed. Gray, manual and the
  // unknown status count in the total alone, so 2 + 2 is less than 7.
  EXPECT_TRUE(has(page, "2 listos · 2 por revisar · 7 total"));
  EXPECT_TRUE(has(page, "IMPROVABLE"));
  // The row without a domain is included here: 7 + 1 = 8.
  EXPECT_TRUE(has(page, "(8 parameters)"));
  // A row without a domain is not dropped; it is listed after the heading of 2.6.
  EXPECT_GT(page.find("[lost]"), page.find("2.6 Dominio"));
}

// The owners' own keys fill the boxes: the render worker card, the card's power, the process
// groups' explanations, the stored matches and the newest session first.
TEST(ReportPage, ReadsWhatTheOwnersGive) {
  const Json report{
      {"rwc", {{"has", true}, {"value", 4}, {"rec", 6}, {"choice", nullptr}}},
      {"sysinfo", {{"gpu", {{"power_default", 285}}}}},
      {"gsession",
       {{"cats",
         Json::array({{{"name", "Nube"}, {"why", "Sincroniza en segundo plano"}, {"affinity", true}}})}}},
      {"liveboost", {{"standby", true}, {"standby_mode", "45m"}}},
      {"matches",
       {{"list",
         Json::array({{{"game", "VQ"}, {"map", "Puerto"}, {"fps_avg", 144}, {"e2e", 21.5}, {"ping", 30}}})}}},
  };
  const std::string page = render_report_html(report, "", false);
  // The three parts are the value in use, the recommended one and the user's choice, where a null
  // choice reads as automatic.
  EXPECT_TRUE(has(page, "4 / 6 / Automático (recomendado)"));
  EXPECT_TRUE(has(page, "Potencia de fábrica</td><td class=\"v\">285 W"));
  EXPECT_TRUE(has(page, "Sincroniza en segundo plano"));
  EXPECT_TRUE(has(page, "SOLO AFINIDAD E-CORES"));
  // The mode "45m" is turned into words with its number of minutes.
  EXPECT_TRUE(has(page, "cada 45 min"));
  EXPECT_TRUE(has(page, "<b>VQ</b> · Puerto</td><td class=\"mono\">144</td>"));
  // The match has the first of the two latencies and not the second: 21.5 gets two decimals and
  // the missing one a dash, with one unit for both.
  EXPECT_TRUE(has(page, "21.50 / – ms"));
  EXPECT_TRUE(has(page, "30 ms"));

  // Here the power limits come from gpuoc, in the order current, default and maximum. That line
  // already holds the factory value, so the single row built from sysinfo must not appear beside
  // it.
  const Json powered{
      {"sysinfo", {{"gpu", {{"power_default", 285}}}}},
      {"gpuoc", {{"vendor", "nvidia"}, {"power", {{"current", 300}, {"default", 285}, {"max", 340}}}}}};
  const std::string card = render_report_html(powered, "", false);
  EXPECT_TRUE(has(card, "300 W / 285 W / 340 W"));
  EXPECT_FALSE(has(card, "Potencia de fábrica"));

  Json sessions = Json::array();
  // The list is given newest first, from s12 down to s1. The page keeps that order and stops after
  // ten, so s3 is the last one shown and s2 is left out.
  for (int i = 12; i >= 1; --i) sessions.push_back({{"start", "s" + std::to_string(i)}});
  const std::string played = render_report_html(Json{{"sessions", sessions}}, "", false);
  EXPECT_TRUE(has(played, "Mostrando hasta 10 de 12"));
  // The names are searched with the tag brackets around them, so ">s1<" could not be mistaken for
  // the start of "s12".
  EXPECT_LT(played.find(">s12<"), played.find(">s11<"));
  EXPECT_TRUE(has(played, ">s3<"));
  EXPECT_FALSE(has(played, ">s2<"));
}

// The services paused while playing read as the status found them: running, stopped or disabled; one
// paused by the game now was running before and comes back after it.
TEST(ReportPage, PausableServicesReadAsTheyAre) {
  // The services differ just in name and in the running and disabled flags, so a difference in the
  // text comes from those or from the "paused_now" list.
  const auto service = [](const char* tech, bool running, bool disabled) {
    return Json{{"tech", tech},   {"name", tech},         {"desc", "d"},       {"on", true},
                {"exists", true}, {"disabled", disabled}, {"running", running}};
  };
  // The four services cover the choices in turn: running, stopped, disabled while still running,
  // and stopped because the game paused it. Disabled wins over running, and being in "paused_now"
  // wins over not running.
  const Json report{
      {"slim",
       {{"pausable", Json::array({service("WSearch", true, false), service("BITS", false, false),
                                  service("Spooler", true, true), service("wuauserv", false, false)})},
        {"paused_now", Json::array({"wuauserv"})}}}};
  const std::string page = render_report_html(report, "", false);
  const std::string running = "<b>En ejecución (se pausa al jugar)</b>";
  EXPECT_TRUE(has(page, "WSearch</td><td><b>En ejecución (se pausa al jugar)</b>"));
  EXPECT_TRUE(has(page, "BITS</td><td><b>Detenido</b>"));
  EXPECT_TRUE(has(page, "Spooler</td><td><b>Deshabilitado permanentemente</b>"));
  EXPECT_TRUE(has(page, "wuauserv</td><td><b>En ejecución (se pausa al jugar)</b>"));
  // The two are WSearch, which runs, and wuauserv, which is paused for now. A third would mean
  // that a disabled or stopped service was shown as running.
  EXPECT_EQ(count_of(page, running), 2u);
}

// A restore point still being read, or one Windows did not tell of, is not known, in either language;
// once read, none is none.
TEST(ReportPage, ARestorePointStillBeingReadIsNotKnownYet) {
  // "last" is null in three of these records, so it cannot tell them apart alone: "pending" means
  // still being read, a "read_error" with text means no answer came, and with neither of them the
  // answer really is none.
  const Json reading{{"restorepoint", {{"pending", true}, {"last", nullptr}}}};
  const std::string page = render_report_html(reading, "", false);
  EXPECT_TRUE(has(page, "Aún no se sabe (se está leyendo)"));
  EXPECT_FALSE(has(page, "Ninguno detectado"));
  EXPECT_TRUE(has(render_report_html(reading, "en", false), "Not known yet (still being read)"));
  const Json none{{"restorepoint", {{"pending", false}, {"last", nullptr}, {"read_error", ""}}}};
  EXPECT_TRUE(has(render_report_html(none, "", false), "Ninguno detectado"));
  // A read Windows did not answer says nothing of the points.
  const Json unread{
      {"restorepoint", {{"pending", false}, {"last", nullptr}, {"read_error", "sin respuesta"}}}};
  EXPECT_FALSE(has(render_report_html(unread, "", false), "Ninguno detectado"));
  EXPECT_TRUE(has(render_report_html(unread, "", false), "Windows no dijo qué puntos tiene esta PC"));
  EXPECT_TRUE(has(render_report_html(unread, "en", false), "Windows did not say which points this PC has"));
  // A point already known is shown even while a new read is pending.
  const Json known{{"restorepoint", {{"pending", true}, {"last", {{"when", "2026-12-29 03:00"}}}}}};
  EXPECT_TRUE(has(render_report_html(known, "", false), "2026-12-29 03:00"));
}

TEST(ReportPage, HardwareEdgeValues) {
  // Each entry is a value at the edge of what the page handles: empty texts, empty objects, or a
  // part with some of its fields absent.
  const Json report{
      {"has_ecores", true},
      {"ecore_mask", ""},
      {"sysinfo",
       {{"cpu", {{"base_mhz", 3600}, {"l2_kb", 16384}, {"l3_kb", 36864}}},
        {"board", {{"virt", "hv"}, {"tpm", {{"spec", "2.0"}}}}},
        {"ram", {{"rated", 6000.0}}},
        {"monitors", Json::array({{{"name", "M"}, {"vrr", true}, {"primary", true}}})},
        {"disks", Json::array({{{"name", "D"},
                                {"bench", Json::object()},
                                {"vols", Json::array({{{"letter", "C"}, {"Size", 1048576}}})}}})}}},
      {"pad", {{"selected", ""}, {"last", {{"devices", Json::array({{{"name", "Pad"}, {"key", ""}}})}}}}},
      {"nettest", {{"result", {{"grade", "A"}}}}},
  };
  const std::string page = render_report_html(report, "", false);
  // An empty mask is still a text, so the line is written with nothing after the colon; the yes
  // comes from has_ecores.
  EXPECT_TRUE(has(page, "Sí (máscara E-cores: )"));
  EXPECT_TRUE(has(page, "3.60 GHz"));
  // Cache sizes come in KB and are divided by 1024: 16384 gives 16.0 MB and 36864 gives 36.0 MB.
  EXPECT_TRUE(has(page, "16.0 MB / 36.0 MB"));
  EXPECT_TRUE(has(page, "Activada (Hypervisor activo en Windows)"));
  // A TPM that has a version but no word on its state reads as inactive.
  EXPECT_TRUE(has(page, "2.0 (Inactivo)"));
  EXPECT_FALSE(has(page, "perfil soportado"));
  EXPECT_TRUE(has(page, "<b>M</b> <span class=\"badge st-info\">PRINCIPAL</span></td>"));
  EXPECT_TRUE(has(page, "<td>Sí</td>"));
  // A bench object that is present but empty still prints its line, with zeros for the missing
  // figures.
  EXPECT_TRUE(has(page, "Seq R/W: 0 / 0 MB/s · 4K: 0.0 MB/s (0 IOPS)"));
  // 1048576 bytes are 1 MB; the free space is absent and counts as 0.
  EXPECT_TRUE(has(page, "C: 0 MB libres de 1 MB"));
  EXPECT_TRUE(has(page, "Grado A"));
  // The selected pad and the device's key are both empty. Two empty texts are equal, but an empty
  // selection means that no pad was chosen, so the device must not be marked as in use.
  EXPECT_FALSE(has(page, "EN USO"));
}

}  // namespace
}  // namespace vq::report
