// The small markdown of the user manual and the update notes, as HTML for the program's pages:
// headings, paragraphs, notes ("> "), tables, lists of two levels, code, bold, italic and links.
// Every character of the input is escaped before a tag is added, so the output carries no markup
// that the converter did not write.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::base {

// & < > as entities, in that order.
std::string html_escape_text(std::string_view text);
// As `html_escape_text`, and " and ' as well.
std::string html_escape_attr(std::string_view text);
// Without the tags: every "<", one or more characters other than ">", and ">".
std::string strip_tags(std::string_view text);

// One line's inline mark-up: `code`, **bold**, *italic* and [text](target) links; a link to
// anything but a web page, a mail address or an anchor keeps only its text.
std::string markdown_inline(std::string_view text);

struct MarkdownPage {
  std::string html;
  // One {id, title, sub} per level-2 heading; `sub` holds the {id, title} of the level-3 ones after it.
  Json contents = Json::array();
};

// The whole text as blocks joined by line feeds, with the anchors of its level-2 and level-3
// headings unique within the text.
MarkdownPage markdown_to_html(std::string_view text);

}  // namespace vq::base
