/*
 * Reads and changes the scheduling of another process by its id. Each function opens the process
 * with the access its own call needs and keeps the handle for that call only, so no state is
 * shared between them. A process that does not open gives no value or false.
 */
#include "core/process_priority.h"

#include <windows.h>

#include "core/processes.h"
#include "core/unique_handle.h"

namespace vq::core {
namespace {

constexpr DWORD kQuota = 0x0100;  // PROCESS_SET_QUOTA

UniqueHandle open_with(std::uint32_t pid, DWORD access) {
  return UniqueHandle(OpenProcess(access, FALSE, pid));
}

}  // namespace

std::optional<std::uint32_t> process_priority_class(std::uint32_t pid) {
  const UniqueHandle process = open_with(pid, PROCESS_QUERY_LIMITED_INFORMATION);
  if (!process) return std::nullopt;
  const DWORD value = GetPriorityClass(process.get());
  // GetPriorityClass reports failure as 0, which is no priority class.
  if (value == 0) return std::nullopt;
  return value;
}

bool set_process_priority_class(std::uint32_t pid, std::uint32_t priority_class) {
  const UniqueHandle process = open_with(pid, PROCESS_SET_INFORMATION);
  return process && SetPriorityClass(process.get(), priority_class) != FALSE;
}

bool set_process_power_throttling(std::uint32_t pid, bool on) {
  // Looked up at run time: older systems (and Wine) may lack it.
  using SetProcessInformationFn = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
  const auto set = reinterpret_cast<SetProcessInformationFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetProcessInformation")));
  if (set == nullptr) return false;
  const UniqueHandle process = open_with(pid, PROCESS_SET_INFORMATION);
  if (!process) return false;
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  // ControlMask says which setting is being decided and StateMask gives its value. Keeping the
  // control bit when `on` is false turns throttling off explicitly, rather than leaving the choice
  // to Windows.
  state.ControlMask = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
  state.StateMask = on ? PROCESS_POWER_THROTTLING_EXECUTION_SPEED : 0;
  return set(process.get(), ProcessPowerThrottling, &state, sizeof state) != FALSE;
}

bool trim_process_working_set(std::uint32_t pid) {
  const UniqueHandle process = open_with(pid, kQuota | PROCESS_QUERY_LIMITED_INFORMATION);
  // Both sizes at -1 ask Windows to empty the working set; the process gets its pages back as it
  // touches them.
  return process &&
         SetProcessWorkingSetSize(process.get(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1)) != FALSE;
}

std::optional<std::uint64_t> process_affinity_mask(std::uint32_t pid) {
  const UniqueHandle process = open_with(pid, PROCESS_QUERY_LIMITED_INFORMATION);
  if (!process) return std::nullopt;
  DWORD_PTR mine = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(process.get(), &mine, &system) == FALSE) return std::nullopt;
  // One bit per logical processor: 0x0F means the first four. The system's mask is fetched only
  // because the call requires it.
  return static_cast<std::uint64_t>(mine);
}

}  // namespace vq::core
