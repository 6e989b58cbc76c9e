// Small look-ups of the running system: environment references and the firmware type.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vq::core {

// Replaces each %NAME% by the value of that environment variable (case ignored, single pass). An
// unknown name, a lone "%" and "%%" stay as written.
std::string expand_env_vars(std::string_view text);

// One environment variable; nothing when it is not set.
std::optional<std::string> env_var(std::string_view name);

// The path a text with %NAME% references names, only when it is absolute once expanded: a variable
// that is unset (left as "%TEMP%"), empty or relative ("loose", ".") would otherwise name a place
// under the working folder, which is the program's own.
std::optional<std::filesystem::path> expand_env_path(std::string_view text);

// The folder an environment variable names, under the same rule.
std::optional<std::filesystem::path> env_folder(std::string_view name);

// "UEFI" or "BIOS", or nothing when the system cannot tell.
std::optional<std::string> firmware_type();

}  // namespace vq::core
