// A lock that processes share by name: a mutex of the user's session. The system frees it when its
// holder ends, however it ends, so a lock is never left held by a process that is gone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/unique_handle.h"

namespace vq::core {

class NamedLock {
 public:
  // Takes the lock named `name` (no backslash), waiting up to `wait_ms`; nothing when another
  // process or thread holds it all that time. One whose holder ended without letting go is taken.
  static std::optional<NamedLock> take(std::string_view name, std::uint32_t wait_ms);

  NamedLock(NamedLock&& other) noexcept = default;
  NamedLock& operator=(NamedLock&&) = delete;
  ~NamedLock();

 private:
  explicit NamedLock(UniqueHandle mutex) : mutex_(std::move(mutex)) {}
  UniqueHandle mutex_;
};

}  // namespace vq::core
