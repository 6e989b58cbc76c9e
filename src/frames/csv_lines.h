// Cuts a byte stream into lines: each up to and including its line feed, decoded as UTF-8 with
// invalid bytes replaced and trimmed of white space.
#pragma once

#include <string>
#include <string_view>

namespace vq::frames {

class LineAssembler {
 public:
  LineAssembler() { pending_.reserve(512); }

  // Calls `take(line)` for every line the bytes complete; stops early when it returns false.
  template <class Take>
  bool feed(std::string_view bytes, Take&& take) {
    while (!bytes.empty()) {
      const std::size_t lf = bytes.find('\n');
      if (lf == std::string_view::npos) {
        pending_.append(bytes);
        return true;
      }
      pending_.append(bytes.substr(0, lf + 1));
      bytes.remove_prefix(lf + 1);
      const bool go_on = take(finish_line());
      pending_.clear();
      if (!go_on) return false;
    }
    return true;
  }

  // The last line, cut short by the end of input (empty when there was none).
  std::string_view flush() {
    std::string_view line = finish_line();
    return line;
  }
  void clear() { pending_.clear(); }

 private:
  std::string_view finish_line();

  std::string pending_;
  std::string decoded_;
};

}  // namespace vq::frames
