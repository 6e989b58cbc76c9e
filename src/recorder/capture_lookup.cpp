/*
 * Resolves an id by scanning the capture folder, then unpacks the file and passes it through
 * `capture_stats`.
 */
#include "recorder/capture_lookup.h"

#include "base/gzip.h"
#include "recorder/capture_stats.h"
#include "recorder/capture_store.h"

namespace vq::recorder {

std::filesystem::path find_capture_file(const Recorder& recorder, std::string_view id) {
  const std::string safe = safe_capture_id(id);
  auto scan = scan_capture_files(recorder.capture_folder);
  if (const auto it = scan.find(safe); it != scan.end()) return it->second;
  // This path need not exist; `delete_capture` then reports a missing file.
  return recorder.capture_folder / std::filesystem::u8path(safe + std::string(kCaptureExtension));
}

std::optional<base::Json> load_capture(Recorder& recorder, std::string_view id) {
  const std::filesystem::path path = find_capture_file(recorder, id);
  auto capture = base::gunzip(path);
  if (!capture) return std::nullopt;
  // Loading can also write: outdated statistics are recomputed and saved back.
  return capture_stats(recorder, std::move(*capture), path);
}

}  // namespace vq::recorder
