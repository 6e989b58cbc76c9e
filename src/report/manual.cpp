/*
 * Builds the manual as a JSON payload and, from that same payload, as a printable page. The
 * Markdown source first has its marks filled with the maker's addresses, the version and the date,
 * and is then converted to HTML with a list of contents. Contents titles travel as plain text in
 * the payload and are escaped again when the page is put together. Parsed templates and texts are
 * kept in function statics, so they are built on first use and shared by later calls.
 */
#include "report/manual.h"

#include <array>
#include <charconv>
#include <vector>

#include "base/json_lookup.h"
#include "base/markdown.h"
#include "base/pattern.h"
#include "base/unicode.h"
#include "embedded/manual_en.h"
#include "embedded/manual_es.h"
#include "embedded/manual_page.h"
#include "embedded/manual_style.h"
#include "embedded/manual_words.h"
#include "report/page_template.h"

namespace vq::report {
namespace {

using base::Json;

constexpr std::string_view kVersion = "2.3.107";
constexpr std::string_view kBuildDate = "2026-12-04";

// The pieces are views into the text given to the constructor, so the embedded page must stay in
// place for as long as the program uses them.
const PageTemplate& page_template() {
  static const PageTemplate pieces(embedded::manual_page());
  return pieces;
}

std::string text_member(const Json& object, std::string_view key) {
  return std::string(base::json_text(base::json_member(object, key)).value_or(""));
}

// The search goes on after the inserted text, so a `to` that contains `from` is not replaced again
// and the loop ends. `from` must not be empty, because an empty string is found at every position.
void replace_every(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A line that names an address the build left empty is left out, so the manual shows no link to
// nowhere.
std::string without_lines_naming(std::string_view text, const std::vector<std::string_view>& marks) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // The last line may lack a line feed: `find` then gives npos, which the minimum turns into the
    // text's size, and `at` moves past the end to finish the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    bool names_empty = false;
    for (const auto mark : marks) names_empty = names_empty || line.find(mark) != std::string_view::npos;
    // A dropped line takes its line feed with it, so no blank line is left in its place, which
    // Markdown would read as a paragraph break.
    if (!names_empty) {
      out.append(line);
      if (end < text.size()) out += '\n';
    }
    at = end + 1;
  }
  return out;
}

std::string filled_manual(std::string_view source, const ManualMaker& maker, std::string_view date) {
  std::vector<std::string_view> empty_marks;
  if (maker.donate.empty()) empty_marks.push_back("{{DONATE}}");
  if (maker.contact.empty()) empty_marks.push_back("{{CONTACT}}");
  if (maker.site.empty()) empty_marks.push_back("{{SITE}}");
  // This has to come before the replacements: lines are recognised by their marks, and once a mark
  // is replaced by an empty address nothing tells the line apart.
  std::string text = without_lines_naming(source, empty_marks);
  replace_every(text, "{{DONATE}}", maker.donate);
  replace_every(text, "{{SITE}}", maker.site);
  replace_every(text, "{{VERSION}}", kVersion);
  replace_every(text, "{{DATE}}", date);
  replace_every(text, "{{CONTACT}}", maker.contact);
  return text;
}

// The converter gives the contents titles as escaped HTML; the payload carries them as text, so the
// page escapes them once and the window shows them as they are written.
std::string unescaped(std::string_view html) {
  std::string out(html);
  replace_every(out, "&lt;", "<");
  replace_every(out, "&gt;", ">");
  // The ampersand comes last. A title written as `&lt;` arrives as `&amp;lt;` and becomes `&lt;`
  // again; with the ampersand first, it would go on to turn into `<`.
  replace_every(out, "&amp;", "&");
  return out;
}

// Rebuilds the contents with two levels, entries and their `sub` lists. `sub` is present even when
// empty, and other members of an entry are not carried over.
Json plain_contents(const Json& contents) {
  Json out = Json::array();
  for (const auto& entry : contents) {
    Json item = Json::object();
    item["id"] = text_member(entry, "id");
    item["title"] = unescaped(text_member(entry, "title"));
    Json sub = Json::array();
    for (const auto& child : base::json_get_array(entry, "sub"))
      sub.push_back(
          Json{{"id", text_member(child, "id")}, {"title", unescaped(text_member(child, "title"))}});
    item["sub"] = std::move(sub);
    out.push_back(std::move(item));
  }
  return out;
}

// Reads the version from a comment such as `<!-- manual-version: 1.2 -->`, which gives the string
// "1.2". Null when the text has no such comment.
Json source_version(std::string_view markdown) {
  static const base::Pattern marker(R"(<!--\s*manual-version:\s*([\d.]+)\s*-->)");
  const auto match = marker.search(markdown);
  if (!match || match->size() < 2 || !(*match)[1]) return nullptr;
  return *(*match)[1];
}

// Accepts a string only when all of it is digits that fit an unsigned: "04" gives 4, while "4a",
// "-4" and an empty string give nothing.
std::optional<unsigned> whole_number(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string escaped(std::string_view text) { return base::html_escape_attr(text); }

// Titles are escaped here because the payload holds them as plain text; ids go in as they are. An
// entry without children gets an empty `sub` slot instead of an empty list element.
std::string contents_items(const Json& contents) {
  const PageTemplate& page = page_template();
  std::string items;
  for (const auto& entry : contents) {
    std::string sub_items;
    for (const auto& child : base::json_get_array(entry, "sub")) {
      sub_items += fill_slots(page.piece("toc_sub_item"), {{"id", text_member(child, "id")},
                                                           {"title", escaped(text_member(child, "title"))}});
    }
    const std::string sub =
        sub_items.empty() ? std::string() : fill_slots(page.piece("toc_sub_list"), {{"items", sub_items}});
    items += fill_slots(
        page.piece("toc_item"),
        {{"id", text_member(entry, "id")}, {"title", escaped(text_member(entry, "title"))}, {"sub", sub}});
  }
  return items;
}

}  // namespace

bool manual_is_english(std::string_view lang) { return lang == "en"; }

const Json& manual_texts() {
  static const Json texts = base::parse_json(embedded::manual_words()).value_or(Json::object());
  return texts;
}

// Expects exactly two hyphens with whole numbers around them. Whatever does not fit, a month
// without a name included, returns the date as it is written in the constant, so the manual still
// shows a date.
std::string manual_date_text(bool english) {
  const std::string_view date = kBuildDate;
  const auto first = date.find('-');
  const auto second = first == std::string_view::npos ? first : date.find('-', first + 1);
  if (second == std::string_view::npos || date.find('-', second + 1) != std::string_view::npos)
    return std::string(date);
  const auto year = whole_number(date.substr(0, first));
  const auto month = whole_number(date.substr(first + 1, second - first - 1));
  const auto day = whole_number(date.substr(second + 1));
  // Month 0 has to be turned away here, as the unsigned `*month - 1` below would wrap to a huge
  // index.
  if (!year || !month || !day || *month == 0) return std::string(date);
  const Json& months = base::json_get_object(manual_texts(), "months");
  // The month names are indexed from zero: month 12 reads element 11.
  const auto name =
      base::json_text(base::json_element(base::json_get_array(months, english ? "en" : "es"), *month - 1));
  if (!name) return std::string(date);
  if (english) return std::string(*name) + " " + std::to_string(*day) + ", " + std::to_string(*year);
  return std::to_string(*day) + " de " + std::string(*name) + " de " + std::to_string(*year);
}

Json manual_json(std::string_view lang, const ManualMaker& maker, std::optional<std::string_view> source) {
  const bool english = manual_is_english(lang);
  const std::string date = manual_date_text(english);
  // A given source replaces the built-in text but goes through the same filling, so its marks work
  // too.
  const std::string markdown =
      filled_manual(source.value_or(english ? embedded::manual_en() : embedded::manual_es()), maker, date);
  const base::MarkdownPage page = base::markdown_to_html(markdown);
  // Null when the texts lack the language; `txt` is then null and the file name empty, and the
  // rest of the reply is still built.
  const Json* words = base::json_member(base::json_member(manual_texts(), "txt"), english ? "en" : "es");
  std::string pdf_name = words != nullptr ? text_member(*words, "file") : std::string();
  replace_every(pdf_name, "{0}", kVersion);

  Json reply = Json::object();
  reply["ok"] = true;
  reply["lang"] = english ? "en" : "es";
  reply["html"] = page.html;
  reply["toc"] = plain_contents(page.contents);
  reply["version"] = std::string(kVersion);
  reply["date"] = date;
  reply["contact"] = maker.contact;
  reply["author"] = text_member(manual_texts(), "author");
  reply["txt"] = words != nullptr ? *words : Json(nullptr);
  // Taken from the filled text, so this is the version the manual's source declares, while
  // `version` is the program's own.
  reply["src_version"] = source_version(markdown);
  reply["pdf_name"] = pdf_name;
  reply["donate"] = maker.donate;
  reply["site"] = maker.site;
  return reply;
}

std::string manual_page_html(std::string_view lang, bool print, const ManualMaker& maker,
                             std::optional<std::string_view> source) {
  // The page takes its texts, contents and body from the JSON reply, so the window and the printed
  // manual cannot differ in them. `words` below refers into this object, which therefore has to
  // outlive it.
  const Json payload = manual_json(lang, maker, source);
  const Json& words = base::json_get_object(payload, "txt");
  const auto word = [&](std::string_view key) { return text_member(words, key); };
  const std::string version = text_member(payload, "version");
  const std::string author = escaped(text_member(payload, "author"));
  const std::string contact = escaped(maker.contact);
  const std::string contact_label = word("contact");
  const PageTemplate& page = page_template();

  // The contact appears in three places of the page, and without an address each of them is left
  // out whole, label included.
  const auto when_contact = [&](std::string_view piece) {
    if (contact.empty()) return std::string();
    return fill_slots(page.piece(piece), {{"contact_label", contact_label}, {"contact", contact}});
  };
  const std::string screen_bar =
      fill_slots(page.piece("screen_bar"), {{"title", word("title")},
                                            {"ver", word("ver")},
                                            {"version", version},
                                            {"print_word", lang == "es" ? "Imprimir" : "Print"}});
  const std::string donation =
      maker.donate.empty()
          ? std::string()
          : fill_slots(page.piece("donation"),
                       {{"don_t", word("don_t")}, {"don", word("don")}, {"donate", escaped(maker.donate)}});

  // Slots hold views, not copies. The temporary strings made in this list live until the full
  // expression ends, which is after `fill_slots` has copied them into its result. Values go in
  // unescaped, so whatever needs escaping was escaped above, while `html` has to stay markup.
  return fill_slots(page.piece("page"),
                    {{"lang", text_member(payload, "lang")},
                     {"app", word("app")},
                     {"title", word("title")},
                     {"version", version},
                     {"css", embedded::manual_style()},
                     {"screen_bar", screen_bar},
                     {"title_upper", base::to_upper_utf8(word("title"))},
                     {"sub", word("sub")},
                     {"ver", word("ver")},
                     {"date_label", word("date")},
                     {"date", text_member(payload, "date")},
                     {"author", author},
                     {"by", word("by")},
                     {"cover_contact", when_contact("cover_contact")},
                     {"runhead_contact", when_contact("runhead_contact")},
                     {"end_contact", when_contact("end_contact")},
                     {"toc_label", word("toc")},
                     {"toc", contents_items(base::json_get_array(payload, "toc"))},
                     {"html", text_member(payload, "html")},
                     {"donation", donation},
                     {"print_script", print ? page.piece("print_script") : std::string_view{}}});
}

}  // namespace vq::report
