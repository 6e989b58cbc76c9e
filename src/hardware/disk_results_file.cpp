/*
 * Loads and stores the per-drive results file, with a mutex around the whole read, change and
 * write of a store.
 */
#include <mutex>

#include "base/json.h"
#include "core/data_folder.h"
#include "core/state_files.h"
#include "hardware/disk_results.h"

namespace vq::hardware {
namespace {

std::mutex& store_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path results_path() { return core::data_dir() / kDiskResultsFile; }

// Takes no lock, so store_disk_result can call it while holding the non-recursive mutex.
base::Json read_results() {
  std::optional<base::Json> stored = core::read_json_file(results_path());
  if (!stored || !stored->is_object()) return base::Json::object();
  return std::move(*stored);
}

}  // namespace

base::Json load_disk_results() { return read_results(); }

void store_disk_result(std::string_view letter, const base::Json& result) {
  // Taken before the read; otherwise two stores could start from the same contents and lose one
  // result.
  const std::lock_guard guard(store_mutex());
  const base::Json results = with_disk_result(read_results(), letter, result);
  (void)core::write_file_atomic(results_path(), base::json_indented(results, 2));
}

}  // namespace vq::hardware
