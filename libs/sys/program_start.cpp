#include "sys/program_start.h"

#include <windows.h>

#include <string>

#include "core/unique_handle.h"

namespace vq::sys {

std::optional<std::uint32_t> start_detached_program(const std::filesystem::path& executable,
                                                    const std::filesystem::path& working_dir) {
  std::wstring command_line = L"\"" + executable.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring folder = working_dir.wstring();
  if (!CreateProcessW(executable.c_str(), command_line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return std::nullopt;
  }
  const core::UniqueHandle process_handle(process.hProcess);
  const core::UniqueHandle thread_handle(process.hThread);
  return static_cast<std::uint32_t>(process.dwProcessId);
}

}  // namespace vq::sys
