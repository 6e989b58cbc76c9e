/*
 * Wraps DEFLATE data in gzip framing and takes it off again. Writing appends a fixed header, the
 * compressed text, then its CRC-32 and length. Reading walks the file member by member, each one's
 * text landing behind the last in a single output string, and a member's checksum is tested before
 * the next is looked at. The file readers at the end load the whole file first and turn their
 * failures into an empty optional.
 */
#include "base/gzip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>

#include "base/crc32.h"
#include "base/deflate.h"
#include "base/file_path.h"
#include "base/py_json.h"

namespace vq::base {
namespace {

constexpr std::size_t kMinMember = 18;  // header, the shortest DEFLATE stream and the trailer
constexpr std::uint8_t kFlagHeaderCrc = 2;
constexpr std::uint8_t kFlagExtra = 4;
constexpr std::uint8_t kFlagName = 8;
constexpr std::uint8_t kFlagComment = 16;
// The last member's ISIZE sizes the output buffer when it is plausible for text; a larger claim,
// true or not, gets the buffer grown as the data comes instead.
constexpr std::size_t kPlausibleRatio = 64;

std::uint32_t load_le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void append_le32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// The size test must come first: `header_length` reads bytes 3, 10 and 11 without checking,
// relying on the 18 bytes promised here.
bool starts_member(const unsigned char* bytes, std::size_t left) {
  return left >= kMinMember && bytes[0] == 0x1F && bytes[1] == 0x8B && bytes[2] == 8;
}

// The header's length with its optional fields; it may exceed the bytes left.
std::size_t header_length(const unsigned char* member, std::size_t left) {
  const std::uint8_t flags = member[3];
  std::size_t length = 10;
  // The two-byte length of the extra field sits at offset 10, so bytes 05 00 there put the next
  // field at 12 + 5 = 17.
  if (flags & kFlagExtra) length = 12 + (member[10] | static_cast<std::size_t>(member[11]) << 8);
  const auto past_zero = [&](std::size_t from) {
    // `left + 1` means "ran off the end". It stays above `left` through the later steps, so the
    // caller's single comparison catches it.
    if (from >= left) return left + 1;
    const void* zero = std::memchr(member + from, 0, left - from);
    return zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - member) + 1 : left + 1;
  };
  if (flags & kFlagName) length = past_zero(length);
  if (flags & kFlagComment) length = past_zero(length);
  if (flags & kFlagHeaderCrc) length += 2;  // present, not compared
  return length;
}

GunzipResult decompress_members(std::string_view file, std::string& out, std::size_t max_output) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  const std::size_t n = file.size();
  const InflateOptions options{.check_stored_lengths = false, .max_output = max_output};
  std::size_t s = 0;
  while (starts_member(bytes + s, n - s)) {
    const std::size_t h = header_length(bytes + s, n - s);
    if (h > n - s) return {GunzipError::header_too_long};
    // `out` gathers the text of all members, while each checksum covers one member, so its start
    // is kept.
    const std::size_t member_start = out.size();
    const InflateResult inflated = inflate_append(file.substr(s + h), out, options);
    if (inflated.error == InflateError::too_large) return {GunzipError::too_large, inflated.error};
    if (inflated.error != InflateError::none) return {GunzipError::bad_deflate, inflated.error};
    // `consumed` counts a partly used last byte as whole, so this lands on the byte boundary where
    // the trailer begins.
    const std::size_t trailer = s + h + inflated.consumed;
    if (n - trailer < 8) return {GunzipError::no_trailer};
    const std::string_view member_text = std::string_view(out).substr(member_start);
    if (crc32_update(member_text) != load_le32(bytes + trailer)) return {GunzipError::bad_crc};
    s = trailer + 8;
    // Ending exactly at the file's end succeeds even with no text; the test after the loop would
    // take an empty `out` for a file without members.
    if (s == n) return {};
  }
  return out.empty() ? GunzipResult{GunzipError::not_gzip} : GunzipResult{};
}

}  // namespace

void gzip_compress(std::string_view text, std::string& out) {
  out.reserve(out.size() + kGzipHeader.size() + text.size() / 4 + 64 + 8);
  out.append(kGzipHeader);
  deflate_compress(text, out);
  append_le32(out, crc32_update(text));
  // The cast keeps the length modulo 2^32: a text of 4294967301 bytes is recorded as 5.
  append_le32(out, static_cast<std::uint32_t>(text.size()));
}

std::string gzip_compress(std::string_view text) {
  std::string out;
  gzip_compress(text, out);
  return out;
}

GunzipResult gzip_decompress(std::string_view file, std::string& out, std::size_t max_output) {
  out.clear();
  std::size_t hint = file.size() * 4;
  if (file.size() >= kMinMember) {
    const std::size_t isize =
        load_le32(reinterpret_cast<const unsigned char*>(file.data()) + file.size() - 4);
    // For a 1000-byte file the hint starts at 4000; a claimed 50000 raises it, while 100000
    // exceeds 64000 and is ignored.
    if (isize <= file.size() * kPlausibleRatio) hint = std::max(hint, isize);
  }
  hint = std::min(hint, max_output);
  try {
    out.reserve(hint);
    return decompress_members(file, out, max_output);
  } catch (const std::bad_alloc&) {
    // Clearing alone would keep the capacity, so the shrink asks for the memory back too.
    out.clear();
    out.shrink_to_fit();
    return {GunzipError::too_large, InflateError::too_large};
  }
}

std::optional<std::string> gzip_decompress(std::string_view file, std::size_t max_output) {
  std::string out;
  if (gzip_decompress(file, out, max_output).error != GunzipError::none) return std::nullopt;
  return out;
}

std::optional<std::string> read_capture_text(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return std::nullopt;
  std::string bytes;
  try {
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    // `tellg` gives -1 on failure, which must not reach the conversion to an unsigned size.
    if (size < 0) return std::nullopt;
    stream.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (!stream.read(bytes.data(), size)) return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  if (!path_to_utf8(path).ends_with(".gz")) return bytes;
  return gzip_decompress(bytes);
}

std::optional<Json> gunzip(const std::filesystem::path& path) {
  const std::optional<std::string> text = read_capture_text(path);
  if (!text) return std::nullopt;
  try {
    return parse_py_json(*text);  // strict UTF-8: a text that is not UTF-8 does not parse
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace vq::base
