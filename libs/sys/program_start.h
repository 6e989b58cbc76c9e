// Starting another program that lives on by itself: no console of ours, no handles inherited,
// nothing waited for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vq::sys {

// The new process's id; nothing when it could not be started.
std::optional<std::uint32_t> start_detached_program(const std::filesystem::path& executable,
                                                    const std::filesystem::path& working_dir,
                                                    const std::vector<std::string>& arguments = {});

}  // namespace vq::sys
