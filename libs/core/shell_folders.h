// The user's shell folders, and showing a file in Explorer.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vq::core {

// The user's Downloads folder as the shell knows it; nothing when the shell cannot tell.
std::optional<std::filesystem::path> known_downloads_folder();

// Starts Explorer without a window and without waiting, with `arguments` written into its command
// line as they are (no quoting added); a failure to start is not reported.
void start_explorer_raw(std::string_view arguments);

}  // namespace vq::core
