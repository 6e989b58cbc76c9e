#include "core/child_start.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/child_process.h"
#include "core/system_error.h"
#include "core/wide.h"

namespace vq::core {

UniqueHandle open_null_device(bool for_writing) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return UniqueHandle(CreateFileW(L"NUL", for_writing ? GENERIC_WRITE : GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

namespace {

constexpr int kStartTries = 2;
constexpr DWORD kStartRetryPauseMs = 250;

bool passing_refusal(DWORD error) {
  return error == ERROR_INTERNAL_ERROR || error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
         error == ERROR_NO_SYSTEM_RESOURCES || error == ERROR_COMMITMENT_LIMIT;
}

}  // namespace

// The child inherits its three standard handles and nothing else, so two children started at the same
// time never hold each other's pipes. A handle given for two streams (output and errors to one place)
// is listed once: Windows refuses a list that names a handle twice.
std::optional<std::string> start_child_process(std::string_view program, const std::vector<std::string>& args,
                                               const ChildStreams& streams, ChildLife life,
                                               StartedChild& started) {
  std::vector<HANDLE> inherited;
  for (HANDLE handle : {streams.input, streams.output, streams.error}) {
    if (std::find(inherited.begin(), inherited.end(), handle) == inherited.end()) inherited.push_back(handle);
  }
  SIZE_T list_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
  std::vector<unsigned char> list_storage(list_size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size)) return last_error_text();
  struct ListOwner {
    LPPROC_THREAD_ATTRIBUTE_LIST list;
    ~ListOwner() { DeleteProcThreadAttributeList(list); }
  } owner{attributes};
  if (!UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                 inherited.size() * sizeof(HANDLE), nullptr, nullptr)) {
    return last_error_text();
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = streams.input;
  startup.StartupInfo.hStdOutput = streams.output;
  startup.StartupInfo.hStdError = streams.error;
  startup.lpAttributeList = attributes;

  const std::wstring command = to_wide(child_command_line(program, args));
  const bool joins_job = life == ChildLife::ends_with_program;
  const DWORD flags = CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT |
                      (joins_job ? CREATE_SUSPENDED : 0);
  PROCESS_INFORMATION process{};
  for (int attempt = 1;; ++attempt) {
    std::wstring command_line = command;
    if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                       &startup.StartupInfo, &process)) {
      break;
    }
    const DWORD error = GetLastError();
    if (attempt >= kStartTries || !passing_refusal(error)) return system_error_text(error);
    Sleep(kStartRetryPauseMs);
  }
  if (joins_job) {
    (void)join_child_job(process.hProcess);
    ResumeThread(process.hThread);
  }
  CloseHandle(process.hThread);
  started.process.reset(process.hProcess);
  started.pid = process.dwProcessId;
  return std::nullopt;
}

}  // namespace vq::core
