// State files: read whole, replaced whole. A replacement goes through a temporary file beside the
// target and a rename, so the target holds either its old content or the complete new one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/json.h"
#include "base/result.h"

namespace vq::core {

// The temporary file of a target: its extension replaced by "tmp" (a name without a dot gets ".tmp").
// config.json is staged as config.tmp; two targets that differ only in their extension share one.
std::filesystem::path staging_path(const std::filesystem::path& target);

// The whole file as bytes, or the system's message for why it could not be opened or read, in the
// language of the player's Windows.
base::Result<std::string> read_file_or_reason(const std::filesystem::path& file);

// The file's whole content replaced by `bytes` in place (a missing file is made), or the system's
// message for why it could not be opened or written, in the language of the player's Windows. A file
// that cannot be opened for writing (read-only, held by another program) is left as it was.
base::Status replace_file_or_reason(const std::filesystem::path& file, std::string_view bytes);

// The whole file as bytes; nothing when it is missing or cannot be read.
std::optional<std::string> read_file_bytes(const std::filesystem::path& file);

// One JSON value of strict UTF-8 text with only blanks, tabs, CR and LF around it. Every failure
// (missing, unreadable, not UTF-8, a byte-order mark, not exactly one value) gives nothing.
std::optional<base::Json> read_json_file(const std::filesystem::path& file);

// Replaces the file with `text` through its staging path. Creates the missing parent folders. Returns
// the error of the first step that failed, or an empty error code; the target is untouched when it fails.
std::error_code write_file_atomic(const std::filesystem::path& target, std::string_view text);

// The same through a staging file of the caller's choosing, for a file whose staging name is fixed.
std::error_code write_file_staged(const std::filesystem::path& target, const std::filesystem::path& staged,
                                  std::string_view text);

// The same with the value in the compact form of state files.
std::error_code write_json_atomic(const std::filesystem::path& target, const base::Json& value);

}  // namespace vq::core
