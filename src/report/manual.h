// The user manual: the program's own manual in Spanish and English, as JSON for the window's manual
// view and as a printable page with a cover, contents and a running head.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::report {

// The maker's addresses, build settings of the program; an empty one is left out of the manual.
struct ManualMaker {
  std::string contact;  // the maker's mail address, without "mailto:"
  std::string donate;   // the donation page
  std::string site;     // the maker's web site
};

// English only when `lang` is exactly "en".
bool manual_is_english(std::string_view lang);

// The manual's texts of the window and the page (parsed once).
const base::Json& manual_texts();

// "4 de diciembre de 2026" or "December 4, 2026": the program's build date spelled out.
std::string manual_date_text(bool english);

// GET /api/manual: {ok, lang, html, toc, version, date, contact, author, txt, src_version, pdf_name,
// donate, site}. The titles of `toc` are plain text. `markdown` stands in for the built-in manual of
// the language.
base::Json manual_json(std::string_view lang, const ManualMaker& maker,
                       std::optional<std::string_view> markdown = std::nullopt);

// GET /manual: the whole page. `lang` is the query's value as given; `print` opens the print dialog
// once the page has loaded.
std::string manual_page_html(std::string_view lang, bool print, const ManualMaker& maker,
                             std::optional<std::string_view> markdown = std::nullopt);

}  // namespace vq::report
