// The capture folder and its index: which files are captures, the index that caches their
// summaries, and writing a capture with its index entry.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "base/json.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// The extensions of capture files: the compressed form written now, and the plain form of older
// captures, still read.
inline constexpr std::string_view kCaptureExtension = ".json.gz";
inline constexpr std::string_view kPlainCaptureExtension = ".json";

// The id with every character dropped but letters, digits (any script), "-" and "_": what is
// left can name a file and reach nothing outside the capture folder.
std::string safe_capture_id(std::string_view id);

// The capture files of a folder by id, ascending; a compressed file wins over a plain one of the
// same id. The index and temporary files are never captures. Empty when the folder cannot be listed.
std::map<std::string, std::filesystem::path> scan_capture_files(const std::filesystem::path& folder);

// The index as an object from id to summary; empty when missing, damaged or not an object.
base::Json read_json_map(const std::filesystem::path& path);

// Replaces the index with `map` on one line. A failure leaves the old index. Callers hold the
// index lock.
void save_capture_index(Recorder& recorder, const base::Json& map);

// Removes one entry, the last entry taking its place; nothing when absent.
void remove_index_entry(base::Json& map, std::string_view id);

// Writes the capture under `id`, replacing an older file of that id (and its plain form), then
// refreshes its index entry. The error of writing or moving the file; the index is not touched then.
std::error_code write_capture_gz(Recorder& recorder, std::string_view id, const base::Json& capture);

}  // namespace vq::recorder
