/*
 * Looks up NtSetTimerResolution in ntdll.dll on each call and passes the request on.
 */
#include "sys/timer_resolution.h"

#include <windows.h>

namespace vq::sys {
namespace {

using NtSetTimerResolutionFn = LONG(WINAPI*)(ULONG, BOOLEAN, PULONG);

}  // namespace

bool set_timer_resolution(std::uint32_t units_100ns, bool set) {
  const auto call = reinterpret_cast<NtSetTimerResolutionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetTimerResolution")));
  if (call == nullptr) return false;
  ULONG current = 0;
  // An NTSTATUS of zero or more is success; the resolution reported in current is dropped.
  return call(units_100ns, set ? TRUE : FALSE, &current) >= 0;
}

}  // namespace vq::sys
