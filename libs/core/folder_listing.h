// Stepping through the names of one folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/unique_handle.h"

namespace vq::core {

// An open listing of one folder; "." and ".." never appear.
class FolderCursor {
 public:
  explicit FolderCursor(const std::filesystem::path& folder);

  // The next file name (UTF-8, without the folder), or nothing at the end, and from then on.
  std::optional<std::string> next();

 private:
  UniqueFindHandle search_;
  std::optional<std::string> pending_;  // the entry FindFirstFileW returned
  bool finished_ = false;
};

inline std::optional<std::string> next_folder_entry(FolderCursor& cursor) { return cursor.next(); }

}  // namespace vq::core
