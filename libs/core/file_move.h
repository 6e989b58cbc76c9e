// Renaming a file or folder, with the system's reason when it fails.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vq::core {

struct MoveFailure {
  std::string text;     // the system's message
  bool in_use = false;  // access denied, or the file is open or locked by another process
};

// Renames `from` to `to` on the same volume, replacing a file of that name.
std::optional<MoveFailure> move_path(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vq::core
