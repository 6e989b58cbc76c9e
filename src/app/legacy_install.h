// Removing what the older installation left behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace vq::app {

using LogLine = std::function<void(std::string_view line)>;

// Removes one leftover: a folder (not a link to one) with everything in it, or a file; logs the
// removal only when it succeeded. Failures are silent.
void remove_legacy_path(const std::filesystem::path& path, const LogLine& log);

// Does nothing unless `program_dir` holds `vqcontrol.exe`; then removes the leftovers of the
// program and data folders and the old packages in `actualizacion`.
void remove_legacy_install(const std::filesystem::path& program_dir, const std::filesystem::path& data_dir,
                           const LogLine& log);

}  // namespace vq::app
