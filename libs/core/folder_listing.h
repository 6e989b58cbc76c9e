// Stepping through the names of one folder, and emptying a folder tree.
#pragma once

#include <cstdint>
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

// Deletes everything inside the folder, never following links (a link is removed as an entry),
// read-only files included; keeps the folder itself. Adds the sizes of the deleted files to
// `bytes_freed` and counts the files that stayed in `failed`.
void delete_tree_contents(const std::filesystem::path& folder, std::uint64_t& bytes_freed,
                          std::uint64_t& failed);

}  // namespace vq::core
