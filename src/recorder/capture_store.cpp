/*
 * Keeps a folder of capture files and a JSON index of their summaries in step. A write turns the
 * capture into compact JSON, compresses it, replaces the file through a staged copy, and only then
 * reads the index, changes one entry and saves it. The index is a cache beside the files: a failed
 * capture write leaves it alone, and a failed index write does not fail the capture. The
 * recorder's index lock covers the whole read, change and save of the index.
 */
#include "recorder/capture_store.h"

#include <vector>

#include "base/gzip.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/state_files.h"
#include "recorder/capture_summary.h"

namespace vq::recorder {
namespace {

using base::Json;

constexpr std::string_view kIndexName = "indice.json";
// A capture and the index are written under their own name with this after it, then renamed.
constexpr std::string_view kStagingSuffix = ".tmp";
// Names this short cannot hold an id and an extension.
constexpr std::size_t kShortestCaptureName = 5;

std::filesystem::path folder_file(const Recorder& recorder, std::string_view id, std::string_view extension) {
  std::string name(id);
  name += extension;
  return recorder.capture_folder / std::filesystem::u8path(name);
}

// "x.json.gz" is staged as "x.json.gz.tmp", which ends in neither capture extension, so
// scan_capture_files passes over it.
std::filesystem::path staged_beside(std::filesystem::path target) {
  target += kStagingSuffix;
  return target;
}

// The lock spans the read and the save; released between them, two writers could each save a map
// lacking the other's entry.
void refresh_index_entry(Recorder& recorder, std::string_view id, const Json& capture) {
  const std::lock_guard lock(recorder.index_lock);
  Json map = read_json_map(recorder.index_path);
  map[std::string(id)] = capture_summary(capture);
  save_capture_index(recorder, map);
}

}  // namespace

// Works on decoded characters, not bytes, so "a/../b" gives "ab" and accented letters stay whole.
// An id made only of dropped characters comes back empty.
std::string safe_capture_id(std::string_view id) {
  std::string out;
  for (const char32_t c : base::decode_utf8(id)) {
    if (base::is_alphanumeric(c) || c == U'-' || c == U'_') base::append_utf8(out, c);
  }
  return out;
}

std::map<std::string, std::filesystem::path> scan_capture_files(const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> scan;
  std::vector<std::pair<std::string, std::filesystem::path>> plain;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return scan;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::u8string raw = it->path().filename().u8string();
    const std::string name(raw.begin(), raw.end());
    if (name.size() < kShortestCaptureName) continue;
    if (name.ends_with(kCaptureExtension)) {
      scan[name.substr(0, name.size() - kCaptureExtension.size())] = it->path();
    } else if (name.ends_with(kPlainCaptureExtension) && name != kIndexName) {
      plain.emplace_back(name.substr(0, name.size() - kPlainCaptureExtension.size()), it->path());
    }
  }
  // Plain files wait until the listing is over because emplace keeps an entry that is already
  // there: the compressed file wins in whatever order the folder lists the two.
  for (auto& [id, path] : plain) scan.emplace(std::move(id), std::move(path));
  return scan;
}

Json read_json_map(const std::filesystem::path& path) {
  const auto text = core::read_file_bytes(path);
  if (!text) return Json::object();
  auto value = base::parse_py_json(*text);
  if (!value || !value->is_object()) return Json::object();
  return std::move(*value);
}

void save_capture_index(Recorder& recorder, const Json& map) {
  std::string text;
  base::py_json_dumps(map, base::kPyItemSeparator, base::kPyKeySeparator, text);
  (void)core::write_file_staged(recorder.index_path, staged_beside(recorder.index_path), text);
}

// Removing "b" from a, b, c, d gives a, d, c. When the id is the last entry, the loop stops before
// it and it is simply not carried over.
void remove_index_entry(Json& map, std::string_view id) {
  if (!map.is_object() || !map.contains(id)) return;
  Json out = Json::object();
  const auto last = std::prev(map.end());
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it == last) break;
    if (it.key() == id) {
      out[last.key()] = std::move(last.value());
    } else {
      out[it.key()] = std::move(it.value());
    }
  }
  map = std::move(out);
}

std::error_code write_capture_gz(Recorder& recorder, std::string_view id, const Json& capture) {
  std::string text;
  base::py_json_dumps(capture, base::kCaptureItemSeparator, base::kCaptureKeySeparator, text);
  const std::filesystem::path file = folder_file(recorder, id, kCaptureExtension);
  const std::filesystem::path staged = staged_beside(file);
  if (const auto error = core::write_file_staged(file, staged, base::gzip_compress(text))) {
    // A capture that could not be saved is told as lost: its whole staged copy would stay in the
    // folder for good, never listed and never counted against the folder's limit.
    std::error_code ignored;
    std::filesystem::remove(staged, ignored);
    return error;
  }
  std::error_code ignored;
  // Removed only after the compressed file is in place, so a failed write still leaves the older
  // plain capture. If the removal fails, the scan prefers the compressed one anyway.
  std::filesystem::remove(folder_file(recorder, id, kPlainCaptureExtension), ignored);
  refresh_index_entry(recorder, id, capture);
  return {};
}

}  // namespace vq::recorder
