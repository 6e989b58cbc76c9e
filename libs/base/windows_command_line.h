// Command-line arguments by the Windows rules (those of CommandLineToArgvW and the C runtime): in
// quotes, an inner quote as \", backslashes doubled where they stand before a quote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vq::base {

// The argument in quotes when `always` is set or it is empty or holds a blank, tab, line break or
// quote; otherwise unchanged.
std::string quote_windows_argument(std::string_view argument, bool always = false);

// The arguments quoted where needed and joined with one blank.
std::string join_windows_arguments(const std::vector<std::string>& arguments);

// How the C runtime splits a command line (to check the quoting).
std::vector<std::string> split_windows_arguments(std::string_view command_line);

}  // namespace vq::base
