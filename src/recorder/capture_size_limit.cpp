/*
 * Measures the capture folder and, when it is over the limit, deletes files in scan order until
 * the total fits or the minimum count is reached. Each deletion is followed by its own locked
 * index update.
 */
#include "recorder/capture_size_limit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "recorder/capture_store.h"

namespace vq::recorder {
namespace {

constexpr std::uint64_t kBytesPerMb = std::uint64_t{1} << 20;

std::uint64_t size_of(const std::filesystem::path& path) {
  // With an error code instead of an exception, a file that cannot be measured counts as 0 bytes.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

void forget_capture(Recorder& recorder, const std::string& id) {
  const std::lock_guard lock(recorder.index_lock);
  base::Json map = read_json_map(recorder.index_path);
  remove_index_entry(map, id);
  save_capture_index(recorder, map);
}

}  // namespace

std::size_t enforce_capture_limit(Recorder& recorder, std::string_view saved_id) {
  const auto scan = scan_capture_files(recorder.capture_folder);
  std::vector<std::uint64_t> sizes;
  std::uint64_t total = 0;
  for (const auto& [id, path] : scan) {
    sizes.push_back(size_of(path));
    total += sizes.back();
  }
  const auto mb = static_cast<std::uint64_t>(std::max<std::int64_t>(recorder.captures_max_mb, 0));
  // A negative limit counts as 0, and one too large to express in bytes is capped instead of
  // wrapping round to a small number.
  const std::uint64_t limit = mb > UINT64_MAX / kBytesPerMb ? UINT64_MAX : mb * kBytesPerMb;
  if (total <= limit) return 0;

  std::size_t deleted = 0;
  std::size_t index = 0;
  for (const auto& [id, path] : scan) {
    // Advances before any `continue`, keeping `sizes` in step with `scan`.
    const std::uint64_t size = sizes[index++];
    if (scan.size() - deleted <= kMinCapturesKept) break;
    if (id == saved_id) continue;
    std::error_code error;
    if (std::filesystem::remove(path, error) && !error) {
      forget_capture(recorder, id);
      ++deleted;
      total -= size;
    }
    if (total <= limit) break;
  }
  return deleted;
}

}  // namespace vq::recorder
