#include "sys/program_start.h"

#include <windows.h>

#include <string>

#include "base/file_path.h"
#include "core/child_process.h"
#include "core/unique_handle.h"
#include "core/wide.h"

namespace vq::sys {

std::optional<std::uint32_t> start_detached_program(const std::filesystem::path& executable,
                                                    const std::filesystem::path& working_dir,
                                                    const std::vector<std::string>& arguments) {
  std::wstring command_line =
      core::to_wide(core::child_command_line(base::path_to_utf8(executable), arguments));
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
