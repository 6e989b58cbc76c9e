#include "core/named_lock.h"

#include <windows.h>

#include <string>

#include "core/wide.h"

namespace vq::core {

std::optional<NamedLock> NamedLock::take(std::string_view name, std::uint32_t wait_ms) {
  const std::wstring full_name = L"Local\\" + to_wide(name);
  UniqueHandle mutex(CreateMutexW(nullptr, FALSE, full_name.c_str()));
  // A mutex that a process with other rights made cannot even be opened: someone holds it.
  if (!mutex) return std::nullopt;
  const DWORD waited = WaitForSingleObject(mutex.get(), wait_ms);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return std::nullopt;
  return NamedLock(std::move(mutex));
}

NamedLock::~NamedLock() {
  if (mutex_) ReleaseMutex(mutex_.get());
}

}  // namespace vq::core
