// The report's mark-up as named pieces with slots, read once from the page built into the program,
// and the few small pieces every section writes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "report/page_template.h"

namespace vq::report {

// The separator of values written on one line.
inline constexpr std::string_view kReportDot = " \xC2\xB7 ";

const PageTemplate& report_pieces();

// The named piece with its slots filled.
std::string report_piece(std::string_view name, std::initializer_list<Slot> slots);

// A status badge of the given class.
std::string report_badge(std::string_view css_class, std::string_view text);

// A text the page shows the same in both languages.
std::string_view same_word(std::string_view key);

}  // namespace vq::report
