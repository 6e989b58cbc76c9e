/*
 * Converts text to HTML in two layers. Converter cuts the text into lines, and block_at hands each
 * block to a handler that adds finished HTML to `blocks_` and returns the index of the next line
 * to read; plain lines wait in `pending_` until something ends the paragraph. The text inside a
 * block goes through markdown_inline, which escapes it and then runs the passes for code, bold,
 * italic and links, each reading the output of the one before, tags included. The passes work on
 * decoded characters, so their indexes never fall inside a UTF-8 sequence.
 */
#include "base/markdown.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::base {
namespace {

using Chars = std::u32string;

bool is_space(char32_t c) { return is_white_space(c); }

// The asterisk and the underscore count as word characters, so an asterisk right after another one
// cannot open italics, nor can one right before another close them.
bool is_word_char(char32_t c) { return c == U'*' || c == U'_' || is_alphabetic(c) || is_numeric(c); }

bool starts_with(const Chars& text, std::size_t at, std::u32string_view prefix) {
  // Near the end `compare` takes what is left, and a shorter piece is unequal. `at` must not
  // exceed the size, or it throws.
  return text.compare(at, prefix.size(), prefix) == 0;
}

// `code`: the nearest later backtick with something between; an empty pair leaves the first one.
Chars code_spans(const Chars& in) {
  Chars out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'`') {
      const std::size_t close = in.find(U'`', i + 1);
      // In ``x` the first backtick finds its neighbour and is kept as text; the second one then
      // pairs with the third.
      if (close != Chars::npos && close > i + 1) {
        out += U"<code>" + in.substr(i + 1, close - i - 1) + U"</code>";
        i = close;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

// **bold**: the nearest later pair of asterisks with something between and no line feed inside.
Chars bold(const Chars& in) {
  Chars out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (starts_with(in, i, U"**")) {
      // Starting at i + 3 leaves at least one character between the pairs, so **** stays as it is.
      const std::size_t close = in.find(U"**", i + 3);
      // Without a line feed `find` gives npos, the largest value, so the test holds both for none
      // and for one after the close.
      if (close != Chars::npos && in.find(U'\n', i + 2) >= close) {
        out += U"<b>" + in.substr(i + 2, close - i - 2) + U"</b>";
        i = close + 1;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

// Finds the asterisk that closes the one at `open`. An opener may not follow a word character, so
// 2*3*4 stays plain, nor stand before white space. A closer may not follow white space or stand
// before a word character: in *a*b* the middle one is passed over and the last one closes, giving
// a*b in italics.
std::optional<std::size_t> italic_close(const Chars& in, std::size_t open) {
  if (open > 0 && is_word_char(in[open - 1])) return std::nullopt;
  if (open + 1 >= in.size() || is_space(in[open + 1])) return std::nullopt;
  for (std::size_t j = open + 2; j < in.size(); ++j) {
    if (in[j] != U'*' || is_space(in[j - 1])) continue;
    if (j + 1 < in.size() && is_word_char(in[j + 1])) continue;
    // A line feed in between ends the search, since every later closer would have it in between
    // too.
    if (std::find(in.begin() + static_cast<std::ptrdiff_t>(open), in.begin() + static_cast<std::ptrdiff_t>(j),
                  U'\n') != in.begin() + static_cast<std::ptrdiff_t>(j)) {
      return std::nullopt;
    }
    return j;
  }
  return std::nullopt;
}

Chars italic(const Chars& in) {
  Chars out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'*') {
      if (const std::optional<std::size_t> close = italic_close(in, i)) {
        out += U"<i>" + in.substr(i + 1, *close - i - 1) + U"</i>";
        i = *close;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

struct Link {
  Chars text;
  Chars target;
  std::size_t end = 0;  // one past the ")"
};

// `open` is the index of a "[". The text ends at the nearest "]", which needs "(" right after it,
// and the target runs to the first ")" without white space. Neither may be empty. So [a](b c) is
// no link, and [a](b(1)) has the target b(1 and leaves the last bracket as text.
std::optional<Link> link_at(const Chars& in, std::size_t open) {
  const std::size_t close = in.find(U']', open + 1);
  if (close == Chars::npos || close == open + 1 || close + 1 >= in.size() || in[close + 1] != U'(') {
    return std::nullopt;
  }
  std::size_t end = close + 2;
  while (end < in.size() && in[end] != U')' && !is_space(in[end])) ++end;
  if (end == close + 2 || end >= in.size() || in[end] != U')') return std::nullopt;
  return Link{in.substr(open + 1, close - open - 1), in.substr(close + 2, end - close - 2), end + 1};
}

// The target is already escaped as text; only the quotes are left for the attribute.
std::string attribute_quotes(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '"') {
      out += "&quot;";
    } else if (c == '\'') {
      out += "&#x27;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

Chars links(const Chars& in) {
  Chars out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'[') {
      if (const std::optional<Link> link = link_at(in, i)) {
        const std::string target = encode_utf8(link->target);
        const bool web = target.starts_with("http://") || target.starts_with("https://");
        // The prefixes are compared with their letter case. [a](page.html) matches none and comes
        // out as plain a.
        if (web || target.starts_with("mailto:") || target.starts_with("#")) {
          std::string tag = "<a href=\"" + attribute_quotes(target) + "\"";
          if (web) tag += " target=\"_blank\" rel=\"noopener\"";
          tag += ">";
          // The link text goes in as it stands: it is already escaped and may hold tags from the
          // earlier passes.
          out += decode_utf8(tag) + link->text + U"</a>";
        } else {
          out += link->text;
        }
        // `end` is one past the bracket, and the loop adds one itself.
        i = link->end - 1;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

// ---- Blocks ----

struct ListItem {
  // White-space characters before the marker, so a tab counts as one.
  std::size_t indent = 0;
  bool ordered = false;
  std::string text;
};

// Serves as the test for a list line in block_at and as the parser in `list`. "  12. x" gives
// indent 2, ordered, text x; the number itself is dropped. White space after the marker is
// required, which keeps **bold** or -5 at the start of a line from becoming an item.
std::optional<ListItem> list_item(std::string_view raw) {
  const Chars line = decode_utf8(raw);
  std::size_t at = 0;
  while (at < line.size() && is_space(line[at])) ++at;
  if (at == line.size()) return std::nullopt;
  ListItem item;
  item.indent = at;
  if (line[at] == U'-' || line[at] == U'*') {
    ++at;
  } else {
    const std::size_t digits = at;
    while (at < line.size() && line[at] >= U'0' && line[at] <= U'9') ++at;
    if (at == digits || at >= line.size() || line[at] != U'.') return std::nullopt;
    ++at;
    item.ordered = true;
  }
  if (at >= line.size() || !is_space(line[at])) return std::nullopt;
  while (at < line.size() && is_space(line[at])) ++at;
  item.text = encode_utf8(line.substr(at));
  return item;
}

// Built for one text: `run` moves the page out but leaves blocks and anchors behind, so a second
// run on the same object would carry them over. Headings, notes, tables and lists flush the
// waiting paragraph before adding their own block, which keeps the blocks in document order.
class Converter {
 public:
  MarkdownPage run(std::string_view text) {
    std::string normalised;
    normalised.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A carriage return goes only when a line feed follows; a lone one stays in its line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      normalised.push_back(text[i]);
    }
    // The views here and in `pending_` point into `normalised`, so all blocks must be finished
    // before this function returns.
    std::vector<std::string_view> lines;
    std::string_view rest = normalised;
    while (true) {
      const std::size_t feed = rest.find('\n');
      lines.push_back(rest.substr(0, feed));
      if (feed == std::string_view::npos) break;
      rest.remove_prefix(feed + 1);
    }
    // Each handler has to return a larger index than it was given, or this would not end. Those
    // for notes, tables and lists take their first line by the same test that chose them.
    for (std::size_t i = 0; i < lines.size();) i = block_at(lines, i);
    flush_paragraph();
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      if (i > 0) page_.html.push_back('\n');
      page_.html += blocks_[i];
    }
    return std::move(page_);
  }

 private:
  // Handles the block that starts at line `i`; the index of the next line to look at.
  std::size_t block_at(const std::vector<std::string_view>& lines, std::size_t i) {
    const std::string_view t = trim_white_space(lines[i]);
    if (t.empty()) {
      flush_paragraph();
      return i + 1;
    }
    // Drops this one line and still ends the paragraph.
    if (t.starts_with("<!--")) {
      flush_paragraph();
      return i + 1;
    }
    if (heading(t)) return i + 1;
    if (t.starts_with('>')) return note(lines, i);
    if (t.starts_with('|')) return table(lines, i);
    // Gets the untrimmed line, since the indent decides the level.
    if (list_item(lines[i])) return list(lines, i);
    pending_.push_back(lines[i]);
    return i + 1;
  }

  void flush_paragraph() {
    if (pending_.empty()) return;
    // Lines are joined before the inline passes, so bold opened on one line can close on the next.
    std::string joined;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      if (i > 0) joined.push_back(' ');
      joined += trim_white_space(pending_[i]);
    }
    blocks_.push_back("<p>" + markdown_inline(joined) + "</p>");
    pending_.clear();
  }

  // Changes nothing when it returns false, and block_at then tries the line as something else:
  // #tag, or a line with four #, ends up as paragraph text. That is why the flush waits until the
  // last check has passed.
  bool heading(std::string_view t) {
    std::size_t level = 0;
    while (level < t.size() && t[level] == '#') ++level;
    if (level < 1 || level > 3) return false;
    const std::optional<Utf8Step> next = decode_utf8_at(t, level);
    if (!next || !is_space(next->character)) return false;
    const std::string_view text = trim_white_space(t.substr(level));
    if (text.empty()) return false;
    flush_paragraph();
    const std::string html = markdown_inline(text);
    if (level == 1) {
      blocks_.push_back("<h1>" + html + "</h1>");
      return true;
    }
    // Level 1 has returned already and so gets neither an anchor nor an entry in the contents.
    const std::string anchor = unique_anchor(text);
    blocks_.push_back("<h" + std::to_string(level) + " id=\"" + anchor + "\">" + html + "</h" +
                      std::to_string(level) + ">");
    // Taken from the finished HTML, so the title loses its tags but keeps its entities: & stays
    // &amp;.
    const std::string title = strip_tags(html);
    if (level == 2) {
      page_.contents.push_back(Json{{"id", anchor}, {"title", title}, {"sub", Json::array()}});
    } else if (!page_.contents.empty()) {
      page_.contents.back()["sub"].push_back(Json{{"id", anchor}, {"title", title}});
    }
    return true;
  }

  // Lower-cases the text, folds the accented letters of the table, turns each run of other bytes
  // into one hyphen and trims the ends: "¿Qué es?" becomes que-es.
  std::string unique_anchor(std::string_view heading_text) {
    std::string lowered = to_lower_utf8(strip_tags(heading_text));
    static constexpr std::array<std::pair<std::string_view, char>, 7> kFolded{
        {{"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ñ", 'n'}, {"ü", 'u'}}};
    for (const auto& [accented, plain] : kFolded) {
      for (std::size_t at = lowered.find(accented); at != std::string::npos;
           at = lowered.find(accented, at + 1)) {
        lowered.replace(at, accented.size(), 1, plain);
      }
    }
    std::string base;
    bool in_run = false;
    for (const char c : lowered) {
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        base.push_back(c);
        in_run = false;
      } else if (!in_run) {
        base.push_back('-');
        in_run = true;
      }
    }
    const std::size_t first = base.find_first_not_of('-');
    base = first == std::string::npos ? std::string{}
                                      : base.substr(first, base.find_last_not_of('-') - first + 1);
    // A heading without a usable letter or digit still needs an id.
    if (base.empty()) base = "s";
    std::string candidate = base;
    // Every candidate is checked, not just the base: with intro and intro-2 taken, the next
    // "Intro" gets intro-3.
    for (int counter = 2; anchors_.contains(candidate); ++counter)
      candidate = base + "-" + std::to_string(counter);
    anchors_.insert(candidate);
    return candidate;
  }

  // Joins the directly following lines that start with > into one block. One > is removed per
  // line, so >> a keeps its second one.
  std::size_t note(const std::vector<std::string_view>& lines, std::size_t i) {
    flush_paragraph();
    std::string joined;
    for (; i < lines.size(); ++i) {
      const std::string_view t = trim_white_space(lines[i]);
      if (t.empty() || !t.starts_with('>')) break;
      if (!joined.empty()) joined.push_back(' ');
      joined += trim_white_space(t.substr(1));
    }
    blocks_.push_back("<div class=\"mnote\">" + markdown_inline(joined) + "</div>");
    return i;
  }

  // After an optional colon at either end, at least two hyphens must remain: :--: passes, :-: does
  // not.
  static bool separator_cell(std::string_view cell) {
    if (cell.starts_with(':')) cell.remove_prefix(1);
    if (cell.ends_with(':')) cell.remove_suffix(1);
    return cell.size() >= 2 && cell.find_first_not_of('-') == std::string_view::npos;
  }

  // Takes at least the line that block_at tested, so `rows.front()` exists. The first row is the
  // head whether or not a separator row follows.
  std::size_t table(const std::vector<std::string_view>& lines, std::size_t i) {
    flush_paragraph();
    std::vector<std::vector<std::string_view>> rows;
    for (; i < lines.size(); ++i) {
      std::string_view t = trim_white_space(lines[i]);
      if (t.empty() || !t.starts_with('|')) break;
      // All outer bars go, so | a | b | gives two cells and not four, and a row of bars alone
      // gives one empty cell. Between filled cells an empty one stays: a||b gives three.
      const std::size_t first = t.find_first_not_of('|');
      t = first == std::string_view::npos ? std::string_view{}
                                          : t.substr(first, t.find_last_not_of('|') - first + 1);
      std::vector<std::string_view> cells;
      while (true) {
        const std::size_t bar = t.find('|');
        cells.push_back(trim_white_space(t.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        t.remove_prefix(bar + 1);
      }
      rows.push_back(std::move(cells));
    }
    std::string html = "<table><thead><tr>";
    for (const std::string_view cell : rows.front()) html += "<th>" + markdown_inline(cell) + "</th>";
    html += "</tr></thead><tbody>";
    for (std::size_t r = 1; r < rows.size(); ++r) {
      // Separator rows are skipped wherever they stand below the head.
      if (std::all_of(rows[r].begin(), rows[r].end(), separator_cell)) continue;
      html += "<tr>";
      for (const std::string_view cell : rows[r]) html += "<td>" + markdown_inline(cell) + "</td>";
      html += "</tr>";
    }
    html += "</tbody></table>";
    blocks_.push_back(std::move(html));
    return i;
  }

  // Gathers the items first, because the levels depend on the smallest indent of the whole list,
  // and then writes them with `open` as the stack of list tags not yet closed.
  std::size_t list(const std::vector<std::string_view>& lines, std::size_t i) {
    flush_paragraph();
    std::vector<ListItem> items;
    for (; i < lines.size(); ++i) {
      if (std::optional<ListItem> item = list_item(lines[i])) {
        items.push_back(std::move(*item));
        continue;
      }
      const std::string_view t = trim_white_space(lines[i]);
      // Three leading blanks make a line that is no item part of the item before it; an empty line
      // or other text ends the list. The first line is an item, so `items.back()` exists.
      if (!lines[i].starts_with("   ") || t.empty()) break;
      items.back().text += " ";
      items.back().text += t;
    }
    std::size_t min_indent = items.front().indent;
    for (const ListItem& item : items) min_indent = std::min(min_indent, item.indent);
    std::string html;
    std::vector<std::string_view> open;
    for (const ListItem& item : items) {
      // A first item indented deeper than a later one still opens the list.
      const std::size_t depth = std::min<std::size_t>(item.indent > min_indent ? 2 : 1, open.size() + 1);
      const std::string_view tag = item.ordered ? "ol" : "ul";
      if (depth < open.size()) {
        // This is the step from level 2 back to 1, so one pop is enough: it closes the inner item
        // and list, then the outer item that held them, and opens the next.
        html += "</li></" + std::string{open.back()} + ">";
        open.pop_back();
        html += "</li><li>";
      } else if (depth == open.size() + 1) {
        // An inner list opens inside the outer item, whose closing tag is written later.
        html += "<" + std::string{tag} + "><li>";
        open.push_back(tag);
      } else {
        // The open list keeps its kind, so a numbered line after a dashed one at the same level
        // stays in the bulleted list.
        html += "</li><li>";
      }
      html += markdown_inline(item.text);
    }
    while (!open.empty()) {
      html += "</li></" + std::string{open.back()} + ">";
      open.pop_back();
    }
    blocks_.push_back(std::move(html));
    return i;
  }

  MarkdownPage page_;
  std::vector<std::string> blocks_;
  std::vector<std::string_view> pending_;
  std::set<std::string> anchors_;
};

}  // namespace

std::string html_escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the & of an entity just written is not escaped again; an entity
  // already in the input is, &lt; giving &amp;lt;.
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The quotes must come second, or the & of their entities would be escaped.
std::string html_escape_attr(std::string_view text) { return attribute_quotes(html_escape_text(text)); }

// An unclosed < is kept with all that follows it, and <> is kept for having nothing inside: a<b>c
// gives ac, while a < b stays whole.
std::string strip_tags(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) {
        out += text.substr(i);
        break;
      }
      if (close > i + 1) {
        i = close;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string markdown_inline(std::string_view text) {
  // Escaping comes first, as it would otherwise break the tags that the passes add. Bold goes
  // before italic, which would read **a** as italics around *a*. Links go last, so their text can
  // hold the other marks.
  return encode_utf8(links(italic(bold(code_spans(decode_utf8(html_escape_text(text)))))));
}

// A new Converter per call, so anchors are unique within one text but not across texts.
MarkdownPage markdown_to_html(std::string_view text) { return Converter{}.run(text); }

}  // namespace vq::base
