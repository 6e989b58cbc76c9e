#include "tweaks/path_sizes.h"

#include <string>

#include "base/file_path.h"
#include "core/environment.h"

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

std::uint64_t entry_size(const fs::directory_entry& entry) {
  std::error_code error;
  const auto status = entry.symlink_status(error);
  if (error || fs::is_symlink(status)) return 0;
  const std::uintmax_t size = entry.file_size(error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

bool is_real_folder(const fs::path& path) {
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  return !error && fs::is_directory(status);
}

void walk_folder(const fs::path& folder, SizeWalk& walk) {
  for (const fs::directory_entry& entry : folder_entries(folder)) {
    if (walk.full()) return;
    if (is_real_folder(entry.path())) {
      walk_folder(entry.path(), walk);
      continue;
    }
    ++walk.files;
    walk.bytes += entry_size(entry);
  }
}

std::uint64_t tree_size(const fs::path& folder) {
  SizeWalk walk;
  walk_folder(folder, walk);
  return walk.bytes;
}

// Deletes a file or link; its size when it went.
std::uint64_t delete_entry(const fs::path& path) {
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  std::uint64_t size = 0;
  if (!error && fs::is_regular_file(status)) size = static_cast<std::uint64_t>(fs::file_size(path, error));
  if (error) size = 0;
  return fs::remove(path, error) && !error ? size : 0;
}

std::uint64_t delete_subfolder(const fs::path& folder) {
  const std::uint64_t before = tree_size(folder);
  std::error_code error;
  fs::remove_all(folder, error);
  if (!fs::exists(folder, error)) return before;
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
  const std::string text = core::expand_env_vars(pattern);
  std::vector<fs::path> found;
  std::error_code error;
  const std::size_t star = text.find('*');
  if (star == std::string::npos) {
    const fs::path path = base::path_from_utf8(text);
    if (fs::exists(fs::symlink_status(path, error))) found.push_back(path);
    return found;
  }
  const std::string prefix = text.substr(0, star);
  const std::string suffix = text.substr(star + 1);
  const fs::path parent = base::path_from_utf8(text).parent_path();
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
      if (is_real_folder(path)) {
        walk_folder(path, walk);
      } else {
        walk.bytes += entry_size(fs::directory_entry(path));
      }
    }
  }
  return walk.bytes;
}

std::uint64_t clean_paths(std::span<const std::string_view> patterns) {
  std::uint64_t freed = 0;
  for (const std::string_view pattern : patterns) {
    for (const fs::path& path : expand_path_pattern(pattern)) {
      std::error_code error;
      freed += fs::is_directory(path, error) ? empty_folder(path) : delete_entry(path);
    }
  }
  return freed;
}

}  // namespace vq::tweaks
