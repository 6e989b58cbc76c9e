// The option lists tried, in order, until one PresentMon accepts and delivers CSV with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vq::frames {

using ArgList = std::vector<std::string>;

struct ArgTarget {
  std::uint32_t pid = 0;
  std::optional<std::string> process_name;  // name mode when present
  std::string session_name;                 // used in name mode
  // Name mode only: PresentMon writes its CSV to this file instead of standard output.
  std::optional<std::filesystem::path> csv_file;
};

std::vector<ArgList> presentmon_arg_variants(const ArgTarget& target);

// The CSV file of file mode: "<session name>.csv" beside presentmon.log.
std::filesystem::path presentmon_csv_path(const std::filesystem::path& presentmon_log,
                                          const std::string& session_name);

// The value after "--output_file", when the list has one.
std::optional<std::string> output_file_of(const ArgList& args);

// The value of --session_name in an argument list.
std::optional<std::string> session_name_of(const ArgList& args);

}  // namespace vq::frames
