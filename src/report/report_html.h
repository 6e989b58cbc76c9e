// The technical report page: one printable HTML page made from a gathered report record.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::report {

// English when `lang` is "en" in any letter case; else Spanish.
bool report_is_english(std::string_view lang);

// The whole page. `print` adds the script that opens the print dialog once the page has loaded.
// `maker_site` is the maker's web address shown in the footer; empty, the footer names the maker alone.
std::string render_report_html(const base::Json& report, std::string_view lang, bool print,
                               std::string_view maker_site = {});

}  // namespace vq::report
