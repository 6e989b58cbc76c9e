#include "core/unique_handle.h"

#include <windows.h>
#include <winhttp.h>

namespace vq::core::handle_closers {

bool Kernel::valid(void* handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
void Kernel::close(void* handle) noexcept { CloseHandle(handle); }

void RegistryKey::close(void* handle) noexcept { RegCloseKey(static_cast<HKEY>(handle)); }

void Internet::close(void* handle) noexcept { WinHttpCloseHandle(handle); }

bool FindSearch::valid(void* handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
void FindSearch::close(void* handle) noexcept { FindClose(handle); }

}  // namespace vq::core::handle_closers
