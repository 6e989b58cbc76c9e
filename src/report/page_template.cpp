/*
 * Splits an embedded file into named pieces in one pass and fills the slots of a piece in another.
 * Pieces are views into the file's text, which must outlive the template and the views it hands
 * out.
 */
#include "report/page_template.h"

#include <algorithm>

namespace vq::report {
namespace {

constexpr std::string_view kPieceMark = "@@ ";
constexpr std::string_view kSlotOpen = "{{";
constexpr std::string_view kSlotClose = "}}";

}  // namespace

PageTemplate::PageTemplate(std::string_view file) {
  std::string name;
  std::size_t body = std::string_view::npos;
  // Text before the first mark belongs to no piece and is dropped. When two marks follow each
  // other directly, `end` falls one short of `body`, which gives an empty piece. A repeated name
  // keeps the later piece.
  const auto close_piece = [&](std::size_t end) {
    if (body == std::string_view::npos) return;
    pieces_[name] = file.substr(body, end > body ? end - body : 0);
  };
  std::size_t at = 0;
  while (at <= file.size()) {
    const std::size_t line_end = std::min(file.find('\n', at), file.size());
    const std::string_view line = file.substr(at, line_end - at);
    if (line.starts_with(kPieceMark)) {
      // The line feed before the mark belongs to the mark, not to the piece above it.
      close_piece(at == 0 ? 0 : at - 1);
      name = std::string(line.substr(kPieceMark.size()));
      body = std::min(line_end + 1, file.size());
    }
    if (line_end == file.size()) break;
    at = line_end + 1;
  }
  // The file's own last line feed, which editors add, is not part of its last piece.
  close_piece(file.ends_with('\n') ? file.size() - 1 : file.size());
}

std::string_view PageTemplate::piece(std::string_view name) const {
  const auto found = pieces_.find(name);
  return found == pieces_.end() ? std::string_view{} : found->second;
}

// If a key is given twice, the last slot wins. An opening without a closing ends the loop, and the
// rest of the piece is copied as it stands.
std::string fill_slots(std::string_view piece, std::initializer_list<Slot> slots) {
  std::string out;
  out.reserve(piece.size());
  std::size_t at = 0;
  while (at < piece.size()) {
    const std::size_t open = piece.find(kSlotOpen, at);
    if (open == std::string_view::npos) break;
    const std::size_t close = piece.find(kSlotClose, open + kSlotOpen.size());
    if (close == std::string_view::npos) break;
    const std::string_view key = piece.substr(open + kSlotOpen.size(), close - open - kSlotOpen.size());
    const Slot* match = nullptr;
    for (const Slot& slot : slots)
      if (slot.key == key) match = &slot;
    out.append(piece.substr(at, open - at));
    // A null match means an unknown key; a slot with an empty value does match, and its mark
    // disappears.
    if (match != nullptr) {
      out.append(match->value);
    } else {
      out.append(piece.substr(open, close + kSlotClose.size() - open));
    }
    at = close + kSlotClose.size();
  }
  out.append(piece.substr(std::min(at, piece.size())));
  return out;
}

}  // namespace vq::report
