/*
 * Reads an update archive whole into memory and writes the files below its top folder to the
 * destination. The end record gives the place of the directory, the directory gives the entries,
 * and the entries are sifted by path; only then is the earlier tree removed and each file
 * unpacked. The later stages point into the archive bytes and the entry list, so both must stay in
 * place until the last file is written. The first failure ends the run and is returned as a text.
 */
#include "update/zip_package.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "base/crc32.h"
#include "base/inflate.h"
#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::update {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kDirectorySignature = 0x02014B50;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kLongestComment = 65'535;
constexpr std::size_t kDirectoryRecordSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kFlagEncrypted = 1;
constexpr std::uint16_t kFlagUtf8Name = 1 << 11;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
// A ZIP64 archive fills a field too small for its number with all ones, so these two values mean
// that the real number stands elsewhere.
constexpr std::uint16_t kZip64Entries = 0xFFFF;
constexpr std::uint32_t kZip64Field = 0xFFFFFFFF;
constexpr std::size_t kMaxReserve = 268'435'456;
constexpr std::string_view kTopFolder = "VQControl/";

constexpr std::string_view kNotZip = "File is not a zip file";
constexpr std::string_view kZip64 = "zip64 no soportado";

// The upper half of code page 437, 0x80 to 0xFF.
constexpr std::u32string_view kCp437High =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// zip_name_cp437 indexes the table with byte - 0x80, up to 127, without a check of its own, so a
// character lost or added must stop the build.
static_assert(kCp437High.size() == 128);

struct Entry {
  std::string name;
  std::uint32_t crc = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t size = 0;
  std::uint64_t local_offset = 0;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
};

// `entry` points into the vector given to select_files, which must outlive this and must not grow
// meanwhile.
struct Selected {
  const Entry* entry;
  std::vector<std::string> segments;
};

// Little-endian whatever the machine: bytes 50 4B give 0x4B50. The casts keep a byte above 0x7F
// from turning negative. The caller makes sure that at + 1 lies inside `bytes`.
std::uint16_t read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t read32(std::string_view bytes, std::size_t at) {
  return read16(bytes, at) | (static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16);
}

base::Failure system_failure(const std::error_code& error) { return base::failure(error.message()); }

// Searches backwards, as a comment of up to 65,535 bytes may follow the record: in 70,000 bytes it
// tries 69,978 down to 4,443. Fewer than 22 bytes would wrap the subtraction, so read_directory
// checks the size first.
std::optional<std::size_t> find_end_record(std::string_view archive) {
  const std::size_t last = archive.size() - kEndRecordSize;
  const std::size_t first = archive.size() > kEndRecordSize + kLongestComment
                                ? archive.size() - kEndRecordSize - kLongestComment
                                : 0;
  for (std::size_t at = last + 1; at-- > first;) {
    if (read32(archive, at) == kEndSignature) return at;
  }
  return std::nullopt;
}

// The name stops at the first NUL. Backslashes become slashes here, before the path checks, so
// that `VQControl\..\x` is split into segments and refused like its slash form.
std::string entry_name(std::string_view raw, std::uint16_t flags) {
  raw = raw.substr(0, raw.find('\0'));
  std::string name = (flags & kFlagUtf8Name) != 0 ? base::repair_utf8(raw) : zip_name_cp437(raw);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

base::Result<std::vector<Entry>> read_directory(std::string_view archive) {
  if (archive.size() < kEndRecordSize) return base::failure(std::string{kNotZip});
  const std::optional<std::size_t> end = find_end_record(archive);
  if (!end) return base::failure(std::string{kNotZip});
  const std::uint16_t total = read16(archive, *end + 10);
  const std::uint32_t directory_size = read32(archive, *end + 12);
  const std::uint32_t directory_offset = read32(archive, *end + 16);
  if (total == kZip64Entries || directory_offset == kZip64Field) return base::failure(std::string{kZip64});
  // Bytes placed before the archive (a self-extracting program in front of it) shift every offset it
  // records.
  const auto shift = static_cast<std::int64_t>(*end) - directory_size - directory_offset;
  // With directory offset 1000, size 200 and the end record at 1712, the shift is 512 and the
  // directory starts at 1512. A negative shift means that the directory would not fit before the
  // end record.
  if (shift < 0) return base::failure(std::string{kNotZip});

  std::vector<Entry> entries;
  entries.reserve(total);
  std::uint64_t at = directory_offset + static_cast<std::uint64_t>(shift);
  // `total` is at most 65,534 here, since 65,535 was refused above, so the 16-bit counter cannot
  // wrap.
  for (std::uint16_t i = 0; i < total; ++i) {
    if (at + 4 > archive.size() || read32(archive, at) != kDirectorySignature) {
      return base::failure("Bad magic number for central directory");
    }
    if (at + kDirectoryRecordSize > archive.size()) return base::failure(std::string{kNotZip});
    Entry entry;
    entry.flags = read16(archive, at + 8);
    entry.method = read16(archive, at + 10);
    entry.crc = read32(archive, at + 16);
    entry.compressed_size = read32(archive, at + 20);
    entry.size = read32(archive, at + 24);
    const std::uint16_t name_length = read16(archive, at + 28);
    const std::uint16_t extra_length = read16(archive, at + 30);
    const std::uint16_t comment_length = read16(archive, at + 32);
    const std::uint32_t local_offset = read32(archive, at + 42);
    if (entry.compressed_size == kZip64Field || entry.size == kZip64Field || local_offset == kZip64Field) {
      return base::failure(std::string{kZip64});
    }
    // Only the name is read, so only it must lie inside the archive; a skip past the end is caught
    // by the next record's check.
    if (at + kDirectoryRecordSize + name_length > archive.size()) return base::failure(std::string{kNotZip});
    entry.name = entry_name(archive.substr(at + kDirectoryRecordSize, name_length), entry.flags);
    entry.local_offset = local_offset + static_cast<std::uint64_t>(shift);
    entries.push_back(std::move(entry));
    at += kDirectoryRecordSize + name_length + extra_length + comment_length;
  }
  return entries;
}

std::vector<std::string> split_segments(std::string_view rest) {
  std::vector<std::string> segments;
  while (true) {
    const std::size_t slash = rest.find('/');
    segments.emplace_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) return segments;
    rest.remove_prefix(slash + 1);
  }
}

bool unsafe_segment(const std::string& segment) {
  return segment == "." || segment == ".." || segment.find(':') != std::string::npos;
}

// One bad path below the top folder refuses the whole package, even under `data` or `tools`,
// because the path check comes before they are left out. Folder entries are passed over;
// extract_update_zip makes the folders that files need.
base::Result<std::vector<Selected>> select_files(const std::vector<Entry>& entries) {
  std::vector<Selected> selected;
  for (const Entry& entry : entries) {
    if (entry.name.ends_with('/') || !entry.name.starts_with(kTopFolder)) continue;
    const std::string_view rest = std::string_view{entry.name}.substr(kTopFolder.size());
    std::vector<std::string> segments = split_segments(rest);
    if (rest.starts_with('/') || std::any_of(segments.begin(), segments.end(), unsafe_segment)) {
      return base::failure("ruta no permitida en el paquete: " + entry.name);
    }
    std::erase(segments, std::string{});
    if (segments.empty()) continue;
    // Compared in lower case, since Windows by default takes `Data` and `data` for the same
    // folder; only the first segment counts, so `bin/data/x` is still taken.
    const std::string first = base::ascii_lower(segments.front());
    // The user's data and the tools stay as the installed program has them.
    if (first == "data" || first == "tools") continue;
    selected.push_back({&entry, std::move(segments)});
  }
  if (selected.empty()) return base::failure("el paquete no trae la carpeta VQControl");
  return selected;
}

base::Result<std::string> entry_bytes(std::string_view archive, const Entry& entry) {
  const std::uint64_t at = entry.local_offset;
  if (at + 4 > archive.size() || read32(archive, at) != kLocalSignature) {
    return base::failure("Bad magic number for file header");
  }
  if ((entry.flags & kFlagEncrypted) != 0) {
    return base::failure(fmt::format("File '{}' is encrypted, password required for extraction", entry.name));
  }
  if (at + kLocalHeaderSize > archive.size()) return base::failure(std::string{kNotZip});
  // The lengths come from the local header, whose extra field may differ from the directory's. For
  // `VQControl/app.exe` at offset 0 without an extra field, the data starts at 30 + 17 = 47.
  const std::uint64_t data = at + kLocalHeaderSize + read16(archive, at + 26) + read16(archive, at + 28);
  // The first test keeps the subtraction in the second from wrapping below zero.
  if (data > archive.size() || entry.compressed_size > archive.size() - data) {
    return base::failure(std::string{kNotZip});
  }
  const std::string_view stored = archive.substr(data, entry.compressed_size);
  base::Result<std::string> bytes = std::string{};
  if (entry.method == kMethodStored) {
    bytes = std::string{stored};
  } else if (entry.method == kMethodDeflate) {
    bytes = inflate_entry(stored, entry.size);
  } else {
    return base::failure(fmt::format("compression type {}", entry.method));
  }
  if (bytes && base::crc32_update(*bytes) != entry.crc) {
    return base::failure(fmt::format("Bad CRC-32 for file '{}'", entry.name));
  }
  return bytes;
}

// The C library's reason for the last failed open, read or write.
base::Failure last_file_failure() { return system_failure(std::error_code(errno, std::generic_category())); }

// errno is cleared first so that an older error is not reported. The close is explicit because the
// last buffered bytes may only be written then, and a failure in the destructor would go unseen.
base::Result<void> write_file(const std::filesystem::path& target, std::string_view bytes) {
  errno = 0;
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file) file.close();
  if (!file) return last_file_failure();
  return {};
}

std::filesystem::path target_of(const std::filesystem::path& destination,
                                const std::vector<std::string>& segments) {
  std::filesystem::path target = destination;
  for (const std::string& segment : segments) {
    target /= std::filesystem::path(std::u8string(segment.begin(), segment.end()));
  }
  return target;
}

base::Result<std::string> read_package(const std::filesystem::path& package) {
  errno = 0;
  std::ifstream file(package, std::ios::binary);
  if (!file) return last_file_failure();
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return last_file_failure();
  return bytes;
}

}  // namespace

// Byte 0x81 takes table entry 1, `ü`, stored as C3 BC. Without the unsigned cast a negative char
// would pass for ASCII.
std::string zip_name_cp437(std::string_view raw) {
  std::string name;
  name.reserve(raw.size());
  for (const char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      name.push_back(c);
    } else {
      base::append_utf8(name, kCp437High[byte - 0x80]);
    }
  }
  return name;
}

base::Result<std::string> inflate_entry(std::string_view compressed, std::size_t size_hint) {
  std::string out;
  // The hint comes from the archive and may be wrong, so at most 256 MiB is set aside beforehand;
  // the cap does not limit the output itself.
  out.reserve(std::min(size_hint, kMaxReserve));
  base::InflateOptions options;
  options.check_stored_lengths = true;
  const base::InflateResult result = base::inflate_append(compressed, out, options);
  if (result.error != base::InflateError::none) {
    return base::failure("Error -3 while decompressing data: " +
                         std::string{base::inflate_error_reason(result.error)});
  }
  return out;
}

base::Result<std::size_t> extract_update_zip(const std::filesystem::path& package,
                                             const std::filesystem::path& destination,
                                             const RemoveTree& remove_earlier) {
  base::Result<std::string> archive = read_package(package);
  if (!archive) return base::failure(archive.error());
  base::Result<std::vector<Entry>> entries = read_directory(*archive);
  if (!entries) return base::failure(entries.error());
  // The last step that can fail with the destination untouched; a failure after the removal below
  // leaves the files written so far.
  base::Result<std::vector<Selected>> selected = select_files(*entries);
  if (!selected) return base::failure(selected.error());

  (void)remove_earlier(destination);
  std::size_t written = 0;
  for (const Selected& file : *selected) {
    const std::filesystem::path target = target_of(destination, file.segments);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return system_failure(error);
    // Unpacked and checked against its CRC before the target is opened, so a damaged entry leaves
    // no file of its own.
    base::Result<std::string> bytes = entry_bytes(*archive, *file.entry);
    if (!bytes) return base::failure(bytes.error());
    if (base::Result<void> saved = write_file(target, *bytes); !saved) return base::failure(saved.error());
    ++written;
  }
  return written;
}

}  // namespace vq::update
