// An update package, extracted into a folder of its own.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "bytes.h"
#include "fuzz_target.h"
#include "update/zip_package.h"

using namespace vq;

namespace {

// The package is read from a file: each fuzzing process has a folder of its own, gone when it ends.
struct ScratchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vq-fuzz-zip-" + std::to_string(getpid()));
  ScratchFolder() { std::filesystem::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

VQ_FUZZ_TARGET(zip) {
  (void)update::inflate_entry(bytes, 1 << 16);
  static const ScratchFolder scratch;
  const std::filesystem::path& folder = scratch.path;
  const std::filesystem::path package = folder / "package.zip";
  std::ofstream(package, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::filesystem::path destination = folder / "out";
  // No link is ever made here, and the library's removal does not follow one on this system.
  (void)update::extract_update_zip(package, destination, [](const std::filesystem::path& tree) {
    std::error_code ignored;
    std::filesystem::remove_all(tree, ignored);
    return !ignored;
  });
  // Nothing may land outside the destination, whatever the names in the archive say.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::filesystem::path& path = entry.path();
    if (path == package || path == destination) continue;
    const auto [end, _] = std::mismatch(destination.begin(), destination.end(), path.begin(), path.end());
    if (end != destination.end()) fuzz::broken_promise("a package wrote outside its destination");
  }
  std::filesystem::remove_all(destination);
}
