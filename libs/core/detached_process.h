// Starting a program that outlives this one, and waiting for another process to end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vq::core {

// Starts `program` with `args` (quoted by the Windows rules) in `working_folder`, detached from any
// console and in a process group of its own, without waiting for it; the system's text when it
// cannot start.
std::optional<std::string> start_detached_process(const std::filesystem::path& program,
                                                  const std::vector<std::string>& args,
                                                  const std::filesystem::path& working_folder);

// Waits at most `limit_ms` for the process to end; false when it cannot be opened to wait on.
bool wait_for_process_end(std::uint32_t pid, std::uint32_t limit_ms);

}  // namespace vq::core
