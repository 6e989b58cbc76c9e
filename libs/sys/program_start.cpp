#include "sys/program_start.h"

#include <windows.h>

#include <string>

#include "base/file_path.h"
#include "core/child_process.h"
#include "core/unique_handle.h"
#include "core/wide.h"

namespace vq::sys {

namespace {

std::optional<std::uint32_t> start_program(const std::filesystem::path& executable,
                                           const std::filesystem::path& working_dir,
                                           const std::vector<std::string>& arguments, core::ChildLife life) {
  std::wstring command_line =
      core::to_wide(core::child_command_line(base::path_to_utf8(executable), arguments));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring folder = working_dir.wstring();
  const bool joins_job = life == core::ChildLife::ends_with_program;
  const DWORD flags = DETACHED_PROCESS | (joins_job ? CREATE_SUSPENDED : 0);
  if (!CreateProcessW(executable.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return std::nullopt;
  }
  const core::UniqueHandle process_handle(process.hProcess);
  const core::UniqueHandle thread_handle(process.hThread);
  if (joins_job) {
    (void)core::join_child_job(process.hProcess);
    ResumeThread(process.hThread);
  }
  return static_cast<std::uint32_t>(process.dwProcessId);
}

}  // namespace

std::optional<std::uint32_t> start_detached_program(const std::filesystem::path& executable,
                                                    const std::filesystem::path& working_dir,
                                                    const std::vector<std::string>& arguments) {
  return start_program(executable, working_dir, arguments, core::ChildLife::outlives_program);
}

std::optional<std::uint32_t> start_owned_program(const std::filesystem::path& executable,
                                                 const std::filesystem::path& working_dir,
                                                 const std::vector<std::string>& arguments) {
  return start_program(executable, working_dir, arguments, core::ChildLife::ends_with_program);
}

}  // namespace vq::sys
