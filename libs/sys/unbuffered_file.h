// A file opened past the system cache, for measuring a drive: a buffer aligned as such I/O needs,
// whole-buffer writes and reads, and moving the file pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/unique_handle.h"

namespace vq::sys {

// Page-aligned memory that is freed with its owner; empty when it could not be had.
class AlignedBuffer {
 public:
  explicit AlignedBuffer(std::size_t size);
  ~AlignedBuffer();
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  bool empty() const { return data_ == nullptr; }
  std::span<std::byte> bytes() const { return {static_cast<std::byte*>(data_), data_ ? size_ : 0}; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

enum class UnbufferedMode {
  create_write_through,  // created or truncated, read and write, not shared
  read_shared,           // an existing file, read only, others may read
};

struct UnbufferedOpen {
  core::UniqueHandle file;
  std::uint32_t error = 0;  // the Windows code when `file` is not valid
};

UnbufferedOpen open_unbuffered(const std::filesystem::path& path, UnbufferedMode mode);

// The whole span written; false on an error or a write of nothing.
bool write_whole(const core::UniqueHandle& file, std::span<const std::byte> data);

// Reads until the span is full; false on an error or the end of the file before that.
bool read_whole(const core::UniqueHandle& file, std::span<std::byte> data);

void seek_from_start(const core::UniqueHandle& file, std::uint64_t offset);

}  // namespace vq::sys
