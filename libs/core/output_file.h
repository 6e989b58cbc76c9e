// A file written from the start, piece by piece, whose failures carry the system's own reason: a
// download's bytes going to disk, where "disk full" or "access denied" is what the player needs to read.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"
#include "core/unique_handle.h"

namespace vq::core {

class OutputFile {
 public:
  // Creates the file, or empties it when it exists; the system's text when it cannot.
  static base::Result<OutputFile> create(const std::filesystem::path& file);

  // Writes all of `bytes`; the system's text when the disk refuses them.
  base::Status write(std::string_view bytes);

  // Closes the file, so that it can be moved; a later write fails.
  void close() { handle_.reset(); }

 private:
  explicit OutputFile(UniqueHandle handle) : handle_(std::move(handle)) {}
  UniqueHandle handle_;
};

}  // namespace vq::core
