#include "core/data_folder.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace vq::core {

std::filesystem::path executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::filesystem::path program_dir() {
  static std::once_flag once;
  static std::filesystem::path folder;
  std::call_once(once, [] {
    const std::filesystem::path executable = executable_path();
    folder = executable.empty() || !executable.has_parent_path() ? std::filesystem::path(".")
                                                                 : executable.parent_path();
  });
  return folder;
}

std::filesystem::path data_dir() { return program_dir() / "data"; }

}  // namespace vq::core
