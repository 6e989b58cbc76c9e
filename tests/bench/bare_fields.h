// The least a reader of PresentMon's rows does with one: cut it at its commas and read every field as
// a number. The bare readers of the bench share it, so their figures measure the same work.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace vq::bench {

inline double sum_of_fields(std::string_view line) {
  double sum = 0;
  while (!line.empty()) {
    const std::size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    line.remove_prefix(comma == std::string_view::npos ? line.size() : comma + 1);
    double value = 0;
    if (std::from_chars(field.data(), field.data() + field.size(), value).ec == std::errc()) sum += value;
  }
  return sum;
}

}  // namespace vq::bench
