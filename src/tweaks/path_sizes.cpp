#include "tweaks/path_sizes.h"

#include <string>

#include "base/file_path.h"
#include "core/environment.h"
#include "core/folder_tree.h"

namespace vq::tweaks {
namespace fs = std::filesystem;
namespace {

// The entries of a folder; an unreadable folder, or one that fails half-way, gives what was read.
std::vector<fs::directory_entry> folder_entries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) entries.push_back(*it);
  return entries;
}

struct SizeWalk {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  bool full() const { return files > kMaxCountedFiles; }
};

// A link counts as an entry of no size: what it points to is not this folder's.
std::uint64_t entry_size(const fs::path& path) {
  if (!core::is_plain_file(path)) return 0;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// A folder the walk enters: a real one, never a link or a junction.
bool is_real_folder(const fs::path& path) { return core::is_real_folder(path); }

// A folder a pattern names may be a link to the folder meant; the walk starts inside it.
bool is_named_folder(const fs::path& path) {
  const core::EntryKind kind = core::entry_kind(path);
  if (kind == core::EntryKind::folder) return true;
  std::error_code error;
  return kind == core::EntryKind::link && fs::is_directory(path, error);
}

void walk_folder(const fs::path& folder, SizeWalk& walk) {
  for (const fs::directory_entry& entry : folder_entries(folder)) {
    if (walk.full()) return;
    if (is_real_folder(entry.path())) {
      walk_folder(entry.path(), walk);
      continue;
    }
    ++walk.files;
    walk.bytes += entry_size(entry.path());
  }
}

std::uint64_t tree_size(const fs::path& folder) {
  SizeWalk walk;
  walk_folder(folder, walk);
  return walk.bytes;
}

// Deletes a file or link (never what the link points to); its size when it went.
std::uint64_t delete_entry(const fs::path& path) {
  const std::uint64_t size = entry_size(path);
  return core::remove_tree(path) ? size : 0;
}

std::uint64_t delete_subfolder(const fs::path& folder) {
  const std::uint64_t before = tree_size(folder);
  if (core::remove_tree(folder)) return before;
  const std::uint64_t left = tree_size(folder);
  return left < before ? before - left : 0;
}

std::uint64_t empty_folder(const fs::path& folder) {
  std::uint64_t freed = 0;
  for (const fs::directory_entry& entry : folder_entries(folder)) {
    freed += is_real_folder(entry.path()) ? delete_subfolder(entry.path()) : delete_entry(entry.path());
  }
  return freed;
}

}  // namespace

std::vector<fs::path> expand_path_pattern(std::string_view pattern) {
  std::vector<fs::path> found;
  // A clean-up path that is not absolute after expansion is no path: it would be the program's folder.
  const std::optional<fs::path> expanded = core::expand_env_path(pattern);
  if (!expanded) return found;
  const std::string text = base::path_to_utf8(*expanded);
  const std::size_t star = text.find('*');
  if (star == std::string::npos) {
    if (core::entry_exists(*expanded)) found.push_back(*expanded);
    return found;
  }
  const std::string prefix = text.substr(0, star);
  const std::string suffix = text.substr(star + 1);
  const fs::path parent = expanded->parent_path();
  for (const fs::directory_entry& entry : folder_entries(parent)) {
    const std::string full = base::path_to_utf8(entry.path());
    if (full.size() >= prefix.size() + suffix.size() && full.starts_with(prefix) && full.ends_with(suffix)) {
      found.push_back(entry.path());
    }
  }
  return found;
}

std::uint64_t paths_size(std::span<const std::string_view> patterns) {
  SizeWalk walk;
  for (const std::string_view pattern : patterns) {
    for (const fs::path& path : expand_path_pattern(pattern)) {
      if (walk.full()) return walk.bytes;
      if (is_named_folder(path)) {
        walk_folder(path, walk);
      } else {
        walk.bytes += entry_size(path);
      }
    }
  }
  return walk.bytes;
}

std::uint64_t clean_paths(std::span<const std::string_view> patterns) {
  std::uint64_t freed = 0;
  for (const std::string_view pattern : patterns) {
    for (const fs::path& path : expand_path_pattern(pattern)) {
      freed += is_named_folder(path) ? empty_folder(path) : delete_entry(path);
    }
  }
  return freed;
}

}  // namespace vq::tweaks
