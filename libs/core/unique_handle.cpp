#include "core/unique_handle.h"

#include <windows.h>
#include <winhttp.h>

namespace vq::core::handle_closers {

bool Kernel::valid(void* handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
void Kernel::close(void* handle) noexcept { CloseHandle(handle); }

void RegistryKey::close(void* handle) noexcept { RegCloseKey(static_cast<HKEY>(handle)); }

// A WinHTTP handle exists only once the library is loaded (it is loaded at the first request).
void Internet::close(void* handle) noexcept {
  using Close = decltype(&::WinHttpCloseHandle);
  if (const HMODULE module = GetModuleHandleW(L"winhttp.dll")) {
    if (const auto close =
            reinterpret_cast<Close>(reinterpret_cast<void*>(GetProcAddress(module, "WinHttpCloseHandle"))))
      close(handle);
  }
}

bool FindSearch::valid(void* handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
void FindSearch::close(void* handle) noexcept { FindClose(handle); }

}  // namespace vq::core::handle_closers
