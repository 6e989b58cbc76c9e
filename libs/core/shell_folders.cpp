#include "core/shell_folders.h"

#include <windows.h>
// The shell's folders need the Windows types first.
#include <shlobj.h>

#include <string>

#include "core/wide.h"

namespace vq::core {

std::optional<std::filesystem::path> known_downloads_folder() {
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path);
  std::optional<std::filesystem::path> folder;
  if (SUCCEEDED(result) && path != nullptr) folder = std::filesystem::path(path);
  CoTaskMemFree(path);
  return folder;
}

void start_explorer_raw(std::string_view arguments) {
  std::wstring line = L"explorer " + to_wide(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                     &startup, &info)) {
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

}  // namespace vq::core
