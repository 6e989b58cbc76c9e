// Starting another program that lives on by itself: no arguments, no console of ours, no handles
// inherited, nothing waited for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vq::sys {

// The new process's id; nothing when it could not be started.
std::optional<std::uint32_t> start_detached_program(const std::filesystem::path& executable,
                                                    const std::filesystem::path& working_dir);

}  // namespace vq::sys
