/*
 * Makes a trimmed view of the pending bytes, repaired through decoded_ when invalid, usable until
 * either string changes.
 */
#include "frames/csv_lines.h"

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::frames {

std::string_view LineAssembler::finish_line() {
  std::string_view line = pending_;
  if (!base::is_valid_utf8(line)) {
    decoded_ = base::repair_utf8(line);
    line = decoded_;
  }
  return base::trim_white_space(line);
}

}  // namespace vq::frames
