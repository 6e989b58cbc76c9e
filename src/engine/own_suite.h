// The processes of this program and of its four sibling apps: their engines, their app windows'
// browsers and whatever they started.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/processes.h"

namespace vq::engine {

// The five apps of the suite, by the folder (and executable) name each is installed under.
struct SuiteApp {
  std::string_view folder;
  std::string_view label;
};
inline constexpr std::array kSuiteApps{
    SuiteApp{"vqcontrol", "VQ Control"}, SuiteApp{"vqtessane", "VQ Tessane"},
    SuiteApp{"vqbrovik", "VQ Brovik"},   SuiteApp{"vqlumeta", "VQ Lumeta"},
    SuiteApp{"vqhallor", "VQ Hallor"},
};
inline constexpr std::string_view kOwnAppLabel = "VQ Control";

// pid → app label.
using SuiteProcesses = std::map<std::uint32_t, std::string>;

// The first suite folder name that stands as a whole path component ("\name\" or "/name/") in
// lower-case text, trying the names in `order`; nothing without one.
std::optional<std::string_view> suite_label_in_path(std::string_view lower_text,
                                                    std::span<const SuiteApp> order);

// The suite's processes of the list. `own_window_profile` is the program's window profile folder,
// normalised ("\" separators, lower case).
SuiteProcesses own_suite_processes(std::span<const core::ProcInfo> list, std::string_view own_window_profile,
                                   const core::CommandLineReader& read_command_line);

// The same with the program's own data folder and the processes' real command lines.
SuiteProcesses own_suite_processes(std::span<const core::ProcInfo> list);

}  // namespace vq::engine
