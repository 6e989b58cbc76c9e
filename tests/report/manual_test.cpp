/*
 * Checks the user manual from its template pieces to the finished page. PageTemplate and
 * fill_slots are tested alone, then manual_json for the language, dates and contents list, and
 * manual_page_html for the page built around the same text. The calls share no state but the
 * constant kMaker, so their order does not matter. Both manual functions take an optional Markdown
 * text as last argument, which lets a test bring its own small manual in place of the built-in
 * one.
 */
#include "report/manual.h"

#include <gtest/gtest.h>

#include "base/json_lookup.h"
#include "report/page_template.h"

namespace vq::report {
namespace {

using base::Json;

// The fields are, in order, the contact address, the donation link and the site; the page must
// show each in its own place.
const ManualMaker kMaker{"autor@example.org", "https://example.org/cafe", "https://example.org/"};

bool has(std::string_view page, std::string_view piece) { return page.find(piece) != std::string_view::npos; }

TEST(PageTemplate, PiecesEndBeforeTheNextMarkAndSlotsFillOnce) {
  const PageTemplate pieces("@@ a\nline one\n{{x}}\n@@ b\n{{x}}{{y}}{{z}}\n");
  // A line "@@ a" opens a piece, and the line break before the next mark, or at the end of the
  // text, is not part of it. The break inside the piece stays. An unknown name gives an empty text
  // and no error.
  EXPECT_EQ(pieces.piece("a"), "line one\n{{x}}");
  EXPECT_EQ(pieces.piece("b"), "{{x}}{{y}}{{z}}");
  EXPECT_EQ(pieces.piece("missing"), "");
  // A value is not searched for slots again, and a slot without a value stays.
  EXPECT_EQ(fill_slots(pieces.piece("b"), {{"x", "{{y}}"}, {"y", "&"}}), "{{y}}&{{z}}");
}

TEST(ManualData, LanguageDatesAndVersions) {
  // English needs the exact lower-case "en": both "" and "EN" fall back to Spanish. The date
  // format and the ending of the PDF name follow the language chosen, not the text passed in.
  const struct {
    std::string lang, chosen, date, pdf;
  } cases[] = {
      {"", "es", "4 de diciembre de 2026", "VQControl_Manual_v2.3.107_ES.pdf"},
      {"EN", "es", "4 de diciembre de 2026", "VQControl_Manual_v2.3.107_ES.pdf"},
      {"en", "en", "December 4, 2026", "VQControl_Manual_v2.3.107_EN.pdf"},
  };
  for (const auto& c : cases) {
    const Json reply = manual_json(c.lang, kMaker);
    EXPECT_EQ(reply["lang"], c.chosen) << c.lang;
    EXPECT_EQ(reply["date"], c.date) << c.lang;
    EXPECT_EQ(reply["pdf_name"], c.pdf) << c.lang;
    EXPECT_EQ(reply["version"], "2.3.107");
    // The version of the manual's text is separate from the program's, so here its type alone is
    // checked.
    EXPECT_TRUE(reply["src_version"].is_string());
    EXPECT_EQ(reply["txt"]["title"], c.chosen == "en" ? "User manual" : "Manual de usuario");
    // The version marker never reaches the text; the placeholders are all filled.
    const std::string html = reply["html"].get<std::string>();
    EXPECT_FALSE(has(html, "manual-version")) << c.lang;
    EXPECT_FALSE(has(html, "{{")) << c.lang;
    // Finding the number shows that the version placeholder was filled with its value and not
    // merely removed.
    EXPECT_TRUE(has(html, "2.3.107")) << c.lang;
  }
}

// Every chapter of the manual is there, in its order, in both languages; match analysis is part of
// the program, so its heading says nothing of being removed.
TEST(ManualData, ChaptersInOrder) {
  const std::vector<std::string> spanish{"Seguridad y juego limpio",
                                         "Primeros pasos",
                                         "La ventana principal",
                                         "Inicio",
                                         "Optimizar",
                                         "En vivo",
                                         "Analizador",
                                         "Ayuda",
                                         "Qué hacer si quiero desinstalar VQ Control",
                                         "Solución de problemas",
                                         "Seguridad y privacidad",
                                         "Licencia y uso comercial",
                                         "Contacto y créditos"};
  const std::vector<std::string> english{"Safety and fair play",
                                         "Getting started",
                                         "The main window",
                                         "Home",
                                         "Optimize",
                                         "Live",
                                         "Analyzer",
                                         "Help",
                                         "What to do if I want to uninstall VQ Control",
                                         "Troubleshooting",
                                         "Security and privacy",
                                         "License and commercial use",
                                         "Contact and credits"};
  for (const auto& [lang, titles] : {std::pair{"es", spanish}, std::pair{"en", english}}) {
    // The contents list is copied out of the reply, which is a temporary and ends with this
    // statement.
    const Json toc = manual_json(lang, kMaker)["toc"];
    std::vector<std::string> got;
    // The titles compared are those of the top level; the parts of a chapter sit under its "sub"
    // and are searched through the dump below.
    for (const auto& entry : toc) got.push_back(entry["title"].get<std::string>());
    EXPECT_EQ(got, titles) << lang;
    const std::string dump = base::json_compact(toc);
    // The closing quote belongs to the search: it makes the title end there, so a heading with a
    // remark after "mode" would fail. The language is a plain character pointer here, so it is
    // turned into a string to compare its text and not its address.
    EXPECT_TRUE(
        has(dump, lang == std::string("es") ? "Modo análisis de partidas\"" : "Match analysis mode\""));
    EXPECT_FALSE(has(dump, "eliminado")) << lang;
    EXPECT_FALSE(has(dump, "removed")) << lang;
  }
}

TEST(ManualPage, PrintWordAndPrintScript) {
  // The page's language and its button word are decided apart. "" and "EN" both give the Spanish
  // page, but with "PDF / Print"; the exact "es" is needed for "Imprimir".
  const struct {
    std::string lang;
    bool print;
    std::string_view html_lang, button;
  } cases[] = {
      {"", false, "es", "PDF / Print"},  // the Spanish page, its button word only for "es"
      {"es", true, "es", "PDF / Imprimir"},
      {"en", false, "en", "PDF / Print"},
      {"EN", false, "es", "PDF / Print"},
  };
  for (const auto& c : cases) {
    const std::string page = manual_page_html(c.lang, c.print, kMaker);
    EXPECT_TRUE(page.starts_with("<!doctype html><html lang=\"" + std::string(c.html_lang) + "\">"))
        << c.lang;
    EXPECT_TRUE(has(page, std::string("<button onclick=\"print()\">") + std::string(c.button) + "</button>"))
        << c.lang;
    const std::string_view script =
        "<script>addEventListener('load',()=>setTimeout(()=>print(),400))</script>";
    // The comparison works both ways: with print asked for, the script must be the last thing in
    // the body, and without it the page must not end with the script.
    EXPECT_EQ(page.ends_with(std::string(script) + "</body></html>"), c.print) << c.lang;
    EXPECT_TRUE(page.ends_with("</body></html>"));
  }
}

// The contents list carries its titles as text and the page escapes them once: a title with "&" reads
// "&amp;" in the page's source, never "&amp;amp;", and one with mark-up is shown as its characters.
TEST(ManualPage, ContentsTitlesEscapedOnce) {
  // The small manual holds the cases that matter: a version marker, a main title that must stay
  // out of the contents, a chapter with a part, and one without.
  const std::string_view markdown =
      "<!-- manual-version: 1.0 -->\n# M\n\n## Tirones & pausas\n\n### Con \"comillas\" y <b>\n\n## Sin "
      "partes\n";
  const Json reply = manual_json("es", kMaker, markdown);
  // The version comes from the marker in the text passed in, so it differs from the program's own
  // number.
  EXPECT_EQ(reply["src_version"], "1.0");
  // Ids keep words and join them with hyphens: "&", the quotes and "<b>" leave nothing behind,
  // giving "tirones-pausas" and "con-comillas-y". A third-level heading goes into the "sub" of the
  // chapter above it, and a chapter without parts keeps an empty array. Titles stay unescaped here
  // because the page does that step.
  EXPECT_EQ(reply["toc"], Json::parse(R"([{"id":"tirones-pausas","title":"Tirones & pausas",
      "sub":[{"id":"con-comillas-y","title":"Con \"comillas\" y <b>"}]},
      {"id":"sin-partes","title":"Sin partes","sub":[]}])"));
  const std::string page = manual_page_html("es", false, kMaker, markdown);
  // The links use the same ids as the list in the reply, and they have to match the heading ids in
  // the text or a click would lead nowhere.
  EXPECT_TRUE(has(page,
                  "<ol><li><a href=\"#tirones-pausas\">Tirones &amp; pausas</a><ol><li><a "
                  "href=\"#con-comillas-y\">Con &quot;comillas&quot; y &lt;b&gt;</a></li></ol></li><li><a "
                  "href=\"#sin-partes\">Sin partes</a></li></ol>"));
  EXPECT_FALSE(has(page, "&amp;amp;"));
  // The text itself is the converter's, inserted as it is.
  EXPECT_TRUE(has(page, "<h2 id=\"tirones-pausas\">Tirones &amp; pausas</h2>"));
}

TEST(ManualPage, MakerLinksOnlyWhenSet) {
  const std::string full = manual_page_html("es", false, kMaker);
  // The address appears as a link in the text and again as plain text in two other places, so each
  // is checked by its own surroundings.
  EXPECT_TRUE(has(full, "<a href=\"mailto:autor@example.org\">autor@example.org</a>"));
  EXPECT_TRUE(has(full, "<a href=\"https://example.org/cafe\">☕ Donar / Donate</a>"));
  EXPECT_TRUE(has(full, " · Contacto: autor@example.org</div>"));
  EXPECT_TRUE(has(full, "<small>autor@example.org</small>"));
  EXPECT_TRUE(has(full, "href=\"https://example.org/\""));

  for (const auto& lang : {"es", "en"}) {
    // With no maker details, the mark-up around each one has to go as well, not just the value.
    // The checks below look for what a half-removed one would leave: a link with an empty target,
    // an empty small line, or a label ending in ": " with nothing after it.
    const std::string bare = manual_page_html(lang, false, ManualMaker{});
    EXPECT_FALSE(has(bare, "mailto:")) << lang;
    EXPECT_FALSE(has(bare, "href=\"\"")) << lang;
    EXPECT_FALSE(has(bare, "class=\"pdon\"")) << lang;
    EXPECT_FALSE(has(bare, "<small>")) << lang;
    EXPECT_FALSE(has(bare, ": </div>")) << lang;
    // Without its target a link would be left in the text as its bare words.
    EXPECT_FALSE(has(bare, "](")) << lang;
    const Json reply = manual_json(lang, ManualMaker{});
    // The reply keeps both keys as empty strings, not as null.
    EXPECT_EQ(reply["contact"], "");
    EXPECT_EQ(reply["donate"], "");
  }
}

}  // namespace
}  // namespace vq::report
