#include "core/detached_process.h"

#include <windows.h>

#include "base/file_path.h"
#include "core/child_process.h"
#include "core/processes.h"
#include "core/system_error.h"
#include "core/unique_handle.h"
#include "core/wide.h"

namespace vq::core {

std::optional<std::string> start_detached_process(const std::filesystem::path& program,
                                                  const std::vector<std::string>& args,
                                                  const std::filesystem::path& working_folder) {
  std::wstring command_line = to_wide(child_command_line(base::path_to_utf8(program), args));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  const std::wstring folder = working_folder.wstring();
  if (!CreateProcessW(program.wstring().c_str(), command_line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    return last_error_text();
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return std::nullopt;
}

bool wait_for_process_end(std::uint32_t pid, std::uint32_t limit_ms) {
  const UniqueHandle process = open_process(pid, ProcessAccess::synchronize);
  if (!process.valid()) return false;
  WaitForSingleObject(process.get(), limit_ms);
  return true;
}

}  // namespace vq::core
