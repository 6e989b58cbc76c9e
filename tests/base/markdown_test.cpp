/*
 * Compares the HTML made from small Markdown texts character by character. markdown_inline is
 * tested for the mark-up inside a line; markdown_to_html splits a text into headings, paragraphs,
 * notes, tables and lists, and also returns the contents list built from the headings. The last
 * test sends generated texts through the whole conversion.
 */
#include "base/markdown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vq::base {
namespace {

std::string html(std::string_view text) { return markdown_to_html(text).html; }

TEST(Markdown, InlineMarkUp) {
  struct Case {
    const char* markdown;
    const char* html;
  };
  // Bold still works inside code, but bold or italics left open at a line end stay as typed.
  // Asterisks between digits or beside a blank are plain text. A target such as manual.pdf or
  // javascript: keeps only its label, while http, https, mailto and # become links, the web ones
  // opening a new tab. A target ends at the first closing bracket, so "[js](javascript:alert(1))"
  // leaves "js)".
  for (const Case& c : {
           Case{"a < b & c", "a &lt; b &amp; c"},
           Case{"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
           Case{"run `cmd **x**` now", "run <code>cmd <b>x</b></code> now"},
           Case{"`` `a`", "`<code> </code>a`"},
           Case{"**bold** and **un\nclosed**", "<b>bold</b> and **un\nclosed**"},
           Case{"***a**", "<b>*a</b>"},
           Case{"*x*", "<i>x</i>"},
           Case{"2*3*4", "2*3*4"},
           Case{"a * b*", "a * b*"},
           Case{"*a\nb*", "*a\nb*"},
           Case{"(*énfasis*).", "(<i>énfasis</i>)."},
           Case{"[web](https://vq.example/a)",
                "<a href=\"https://vq.example/a\" target=\"_blank\" rel=\"noopener\">web</a>"},
           Case{"[mail](mailto:a@b.c) [top](#inicio)",
                "<a href=\"mailto:a@b.c\">mail</a> <a href=\"#inicio\">top</a>"},
           Case{"[file](manual.pdf) [js](javascript:alert(1))", "file js)"},
           Case{"[a](http://x/\"q)", "<a href=\"http://x/&quot;q\" target=\"_blank\" rel=\"noopener\">a</a>"},
           Case{"**[b](#c)**", "<b><a href=\"#c\">b</a></b>"},
           Case{"[open `[x](y` end", "[open <code>[x](y</code> end"},
       }) {
    EXPECT_EQ(markdown_inline(c.markdown), c.html) << c.markdown;
  }
  // A tag needs at least one character between the angle brackets and a closing one, so "<>" and
  // the open "<e" stay.
  EXPECT_EQ(strip_tags("a<b>c</b><>d<e"), "ac<>d<e");
  EXPECT_EQ(html_escape_attr("\"'&"), "&quot;&#x27;&amp;");
}

TEST(Markdown, HeadingsGetUniqueAnchorsAndTheContentsList) {
  // Anchors are in lower case, without accents and with hyphens for blanks. A repeated one gets
  // -2, then -3, and a title with no usable character gets "s". The first-level heading has no
  // anchor. "##Title", with no blank after the marks, and the fourth-level heading are ordinary
  // text and join into one paragraph. The HTML comment at the top disappears.
  const MarkdownPage page = markdown_to_html(
      "<!-- v2 -->\n# Manual de usuario\n### Antes\n## Versión de la BIOS\n### Tirones (stuttering)\n## "
      "Overlay\n"
      "## Overlay\n## Overlay\n## ¿?\n##Title\n#### Four\n## **Rápido** `ya`");
  EXPECT_EQ(page.html,
            "<h1>Manual de usuario</h1>\n<h3 id=\"antes\">Antes</h3>\n"
            "<h2 id=\"version-de-la-bios\">Versión de la BIOS</h2>\n"
            "<h3 id=\"tirones-stuttering\">Tirones (stuttering)</h3>\n<h2 id=\"overlay\">Overlay</h2>\n"
            "<h2 id=\"overlay-2\">Overlay</h2>\n<h2 id=\"overlay-3\">Overlay</h2>\n<h2 id=\"s\">¿?</h2>\n"
            "<p>##Title #### Four</p>\n<h2 id=\"rapido-ya\"><b>Rápido</b> <code>ya</code></h2>");
  // Only second-level headings open an entry, and third-level ones go under the last of these.
  // "Antes" comes before the first and is left out, although its heading has an anchor. Titles
  // carry no tags. The raw strings need the delimiter j because a bracket followed by a quote, as
  // in "(stuttering)", would end a plain one.
  EXPECT_EQ(
      json_compact(page.contents),
      R"j([{"id":"version-de-la-bios","title":"Versión de la BIOS","sub":[{"id":"tirones-stuttering",)j"
      R"j("title":"Tirones (stuttering)"}]},{"id":"overlay","title":"Overlay","sub":[]},)j"
      R"j({"id":"overlay-2","title":"Overlay","sub":[]},{"id":"overlay-3","title":"Overlay","sub":[]},)j"
      R"j({"id":"s","title":"¿?","sub":[]},{"id":"rapido-ya","title":"Rápido ya","sub":[]}])j");
}

TEST(Markdown, ParagraphsNotesAndTables) {
  EXPECT_EQ(html("uno\n  dos  \n\ntres"), "<p>uno dos</p>\n<p>tres</p>");
  // The mark may be indented and needs no blank after it. Lines that follow each other form one
  // note, and the first line without a mark ends it.
  EXPECT_EQ(html("antes\n> una\n  > *dos*\n>tres\ndespués"),
            "<p>antes</p>\n<div class=\"mnote\">una <i>dos</i> tres</div>\n<p>después</p>");
  // The second row only separates head and body and is dropped, while the later "| - | :-: |" is
  // kept as data. A row may have more cells than the head, as the 3 here shows.
  EXPECT_EQ(html("| A | **B** |\n|---|:---:|\n| 1 | 2 | 3 |\n| - | :-: |\nfin"),
            "<table><thead><tr><th>A</th><th><b>B</b></th></tr></thead><tbody><tr><td>1</td><td>2</td><td>3</"
            "td></tr>"
            "<tr><td>-</td><td>:-:</td></tr></tbody></table>\n<p>fin</p>");
  EXPECT_EQ(html("| solo |"), "<table><thead><tr><th>solo</th></tr></thead><tbody></tbody></table>");
  // Windows line ends must give the same page as plain ones.
  EXPECT_EQ(html("a\r\n\r\n- b\r\n"), html("a\n\n- b\n"));
}

TEST(Markdown, ListsOfTwoLevels) {
  EXPECT_EQ(html("- a\n  - b\n- c"), "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>");
  // The first item decides the kind of list: the dash after two numbered items does not start a
  // new one.
  EXPECT_EQ(html("1. uno\n2. dos\n- tres"), "<ol><li>uno</li><li>dos</li><li>tres</li></ol>");
  // Three blanks carry on the item's text, but a line with two blanks and no marker ends the list
  // and becomes a paragraph.
  EXPECT_EQ(html("* a\n   sigue\n  aparte"), "<ul><li>a sigue</li></ul>\n<p>aparte</p>");
  // A marker counts only with a blank after it, so a dash alone is text too.
  EXPECT_EQ(html("-x\n1.x\n-"), "<p>-x 1.x -</p>");
  // A first item deeper than a later one still opens the list.
  EXPECT_EQ(html("  - a\n- b"), "<ul><li>a</li><li>b</li></ul>");
}

// Mark-up characters, blanks, line ends and broken UTF-8 in every mix: an answer, never a crash.
TEST(Markdown, AnyTextConverts) {
  constexpr std::string_view kAlphabet = "#*`[]()|>-1. \n\r\t:_<!a\xc3\xa9\xff\xe2";
  std::uint32_t seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = 1 + round % 60;
    for (int i = 0; i < length; ++i) {
      // The arithmetic wraps at 32 bits, which is well defined for unsigned numbers, so each run
      // makes the same texts. The upper half of the seed picks the character, because the low bits
      // of such a generator repeat after a few steps.
      seed = seed * 1103515245 + 12345;
      text.push_back(kAlphabet[(seed >> 16) % kAlphabet.size()]);
    }
    const MarkdownPage page = markdown_to_html(text);
    EXPECT_EQ(page.html.find("<script"), std::string::npos);
  }
}

}  // namespace
}  // namespace vq::base
