// Starting another program that runs by itself: no console of ours, no handles inherited, nothing
// waited for; either for good, or only as long as this program runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/child_job.h"

namespace vq::sys {

// The new process's id; nothing when it could not be started.
std::optional<std::uint32_t> start_detached_program(const std::filesystem::path& executable,
                                                    const std::filesystem::path& working_dir,
                                                    const std::vector<std::string>& arguments = {});

// The same start for a helper that ends with this program (in the helpers' job), such as the hardware
// monitor.
std::optional<std::uint32_t> start_owned_program(const std::filesystem::path& executable,
                                                 const std::filesystem::path& working_dir,
                                                 const std::vector<std::string>& arguments = {});

}  // namespace vq::sys
