// Pages kept as files embedded in the program. A file holds named pieces: a line "@@ name" starts a
// piece, which runs up to the line feed before the next such line, so a piece may end without a line
// feed; the file's own last line feed is not part of its last piece. In a piece, "{{key}}" marks a
// slot that `fill_slots` fills.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace vq::report {

class PageTemplate {
 public:
  explicit PageTemplate(std::string_view file);

  // The piece of that name; empty when the file has none.
  std::string_view piece(std::string_view name) const;

 private:
  std::map<std::string, std::string_view, std::less<>> pieces_;
};

struct Slot {
  std::string_view key;
  std::string_view value;
};

// The piece with each "{{key}}" replaced by its value, inserted as it is; a slot without a value is
// left in place. The values are not searched for slots again.
std::string fill_slots(std::string_view piece, std::initializer_list<Slot> slots);

}  // namespace vq::report
