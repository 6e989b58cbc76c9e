// The gzip container (RFC 1952) of capture files: one member written by the program's own
// compressor, and a reader that takes any valid gzip file, several members and the optional header
// fields included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/inflate.h"
#include "base/json.h"

namespace vq::base {

// The ten header bytes of every file the program writes: no flags, MTIME 0, XFL 0, OS 255.
inline constexpr std::string_view kGzipHeader{"\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10};

// The most a gzip file may decompress to; a larger output is refused before it is held. A capture
// of hours of play is some hundreds of megabytes of JSON text, and no more than this fits in memory
// beside the parsed value.
inline constexpr std::size_t kGunzipMaxOutput = std::size_t{1} << 30;

// One gzip member holding `text`, appended to `out`.
void gzip_compress(std::string_view text, std::string& out);
std::string gzip_compress(std::string_view text);

enum class GunzipError : std::uint8_t {
  none,
  not_gzip,         // no member at the start: too short, or not 1F 8B 08
  header_too_long,  // the optional header fields run past the end of the file
  bad_deflate,      // the DEFLATE data is broken or cut short (see `inflate`)
  too_large,        // the output would pass the limit
  no_trailer,       // fewer than 8 bytes after the DEFLATE data
  bad_crc,          // a member's CRC-32 differs from its data's
};

struct GunzipResult {
  GunzipError error = GunzipError::none;
  InflateError inflate = InflateError::none;  // the decoder's reason for bad_deflate and too_large
};

// Decompresses every member of a gzip file into `out` (which is cleared first). On failure `out`
// holds no meaningful text. Bytes after the last member are ignored when fewer than 18 remain or
// when they do not start with 1F 8B 08.
GunzipResult gzip_decompress(std::string_view file, std::string& out,
                             std::size_t max_output = kGunzipMaxOutput);

// The decompressed text, or nothing for any failure.
std::optional<std::string> gzip_decompress(std::string_view file, std::size_t max_output = kGunzipMaxOutput);

// The text a capture file holds: its bytes decompressed when the path ends in ".gz" (case
// included), as they are otherwise. Nothing when the file cannot be read or decompressed.
std::optional<std::string> read_capture_text(const std::filesystem::path& path);

// The JSON value a capture file holds (`read_capture_text` read by `parse_py_json`), or nothing
// when the file cannot be read, decompressed or parsed, or is not UTF-8. No reason is given.
std::optional<Json> gunzip(const std::filesystem::path& path);

}  // namespace vq::base
