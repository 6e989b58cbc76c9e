/*
 * Parses the embedded page once and serves its named pieces, with their slots filled, to the
 * section writers.
 */
#include "report/report_pieces.h"

#include "embedded/report_page.h"
#include "report/report_text.h"

namespace vq::report {

// Built on the first call, which C++ makes thread-safe, and kept until the program ends.
const PageTemplate& report_pieces() {
  static const PageTemplate pieces(embedded::report_page());
  return pieces;
}

std::string report_piece(std::string_view name, std::initializer_list<Slot> slots) {
  return fill_slots(report_pieces().piece(name), slots);
}

std::string report_badge(std::string_view css_class, std::string_view text) {
  return report_piece("badge", {{"class", css_class}, {"text", text}});
}

// For a key that holds a pair, false picks the Spanish text.
std::string_view same_word(std::string_view key) { return report_word(key, false); }

}  // namespace vq::report
