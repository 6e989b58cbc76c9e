#include "core/output_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "core/system_error.h"

namespace vq::core {

namespace {

// WriteFile takes a 32-bit count; larger pieces go in turns.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

}  // namespace

base::Result<OutputFile> OutputFile::create(const std::filesystem::path& file) {
  UniqueHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) return base::failure(last_error_text());
  return OutputFile(std::move(handle));
}

base::Status OutputFile::write(std::string_view bytes) {
  if (!handle_.valid()) return base::failure(system_error_text(ERROR_INVALID_HANDLE));
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    DWORD written = 0;
    if (!WriteFile(handle_.get(), bytes.data(), piece, &written, nullptr))
      return base::failure(last_error_text());
    // A write that takes nothing and reports no error would loop for ever: the disk is full.
    if (written == 0) return base::failure(system_error_text(ERROR_DISK_FULL));
    bytes.remove_prefix(written);
  }
  return {};
}

}  // namespace vq::core
