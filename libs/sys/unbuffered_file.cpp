/*
 * Opens files past the system cache and moves whole spans through them, starting at the file
 * pointer. Windows wants sector-aligned addresses, lengths and offsets on such handles;
 * AlignedBuffer takes care of the address, while lengths and offsets are up to the caller.
 */
#include "sys/unbuffered_file.h"

#include <windows.h>

#include <algorithm>

namespace vq::sys {
namespace {

// 1 GiB fits the DWORD length of one call and is a multiple of the sector size, so splitting a
// long span keeps its parts aligned.
constexpr DWORD kMaxChunk = 0x40000000;

}  // namespace

AlignedBuffer::AlignedBuffer(std::size_t size)
    : data_(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)), size_(size) {}

AlignedBuffer::~AlignedBuffer() {
  // MEM_RELEASE demands a size of 0 and frees the whole reservation.
  if (data_ != nullptr) VirtualFree(data_, 0, MEM_RELEASE);
}

UnbufferedOpen open_unbuffered(const std::filesystem::path& path, UnbufferedMode mode) {
  const bool write = mode == UnbufferedMode::create_write_through;
  const DWORD access = write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  const DWORD share = write ? 0 : FILE_SHARE_READ;
  const DWORD disposition = write ? CREATE_ALWAYS : OPEN_EXISTING;
  const DWORD flags = write ? FILE_FLAG_NO_BUFFERING | FILE_FLAG_WRITE_THROUGH : FILE_FLAG_NO_BUFFERING;
  UnbufferedOpen opened;
  HANDLE handle = CreateFileW(path.wstring().c_str(), access, share, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Read at once, before another call can replace the thread's last error.
    opened.error = GetLastError();
    return opened;
  }
  opened.file = core::UniqueHandle(handle);
  return opened;
}

bool write_whole(const core::UniqueHandle& file, std::span<const std::byte> data) {
  while (!data.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), kMaxChunk));
    // Without the zero test, a success that moved nothing would loop forever.
    if (!WriteFile(file.get(), data.data(), chunk, &written, nullptr) || written == 0) return false;
    data = data.subspan(written);
  }
  return true;
}

bool read_whole(const core::UniqueHandle& file, std::span<std::byte> data) {
  while (!data.empty()) {
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), kMaxChunk));
    // A successful read of zero bytes is the end of the file.
    if (!ReadFile(file.get(), data.data(), chunk, &read, nullptr) || read == 0) return false;
    data = data.subspan(read);
  }
  return true;
}

void seek_from_start(const core::UniqueHandle& file, std::uint64_t offset) {
  LARGE_INTEGER distance{};
  distance.QuadPart = static_cast<LONGLONG>(offset);
  (void)SetFilePointerEx(file.get(), distance, nullptr, FILE_BEGIN);
}

}  // namespace vq::sys
