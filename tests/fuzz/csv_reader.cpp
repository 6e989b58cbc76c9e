// PresentMon's CSV: the header, then the rows read by its column map.
#include <vector>

#include "frames/presentmon_columns.h"
#include "fuzz_target.h"

using namespace vq;

VQ_FUZZ_TARGET(csv) {
  const std::size_t end_of_header = bytes.find('\n');
  const std::string_view header = bytes.substr(0, end_of_header);
  (void)frames::is_header_line(header);
  const frames::ColumnMap map = frames::ColumnMap::from_header(header);
  // Without a line feed the whole input is the header; npos + 1 would wrap to 0 and feed that
  // header back as a row.
  if (end_of_header == std::string_view::npos) return;
  frames::RowReader rows(map);
  std::string_view rest = bytes.substr(end_of_header + 1);
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    const std::string_view line = rest.substr(0, lf);
    if (rows.split(line)) (void)rows.parse();
    // A line feed in last place leaves an empty rest, which ends the loop.
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
  }
}
