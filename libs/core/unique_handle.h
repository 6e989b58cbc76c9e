// Every Windows handle has an owner that closes it. The handles are held as `void*` so that no header
// shows a Windows type; each kind of handle has its own closer.
#pragma once

#include <utility>

namespace vq::core {

namespace handle_closers {
// A kernel object (process, thread, file, pipe, event…): CloseHandle. Null and INVALID_HANDLE_VALUE
// are both "no handle".
struct Kernel {
  static bool valid(void* handle) noexcept;
  static void close(void* handle) noexcept;
};
// An open registry key: RegCloseKey.
struct RegistryKey {
  static bool valid(void* handle) noexcept { return handle != nullptr; }
  static void close(void* handle) noexcept;
};
// A WinHTTP session, connection or request: WinHttpCloseHandle.
struct Internet {
  static bool valid(void* handle) noexcept { return handle != nullptr; }
  static void close(void* handle) noexcept;
};
// A directory search of FindFirstFileW: FindClose.
struct FindSearch {
  static bool valid(void* handle) noexcept;
  static void close(void* handle) noexcept;
};
// A Toolhelp32 snapshot is a kernel object; the name says what it holds.
using Snapshot = Kernel;
}  // namespace handle_closers

template <class Closer>
class UniqueResource {
 public:
  UniqueResource() = default;
  explicit UniqueResource(void* handle) noexcept : handle_(handle) {}
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : handle_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueResource() { reset(); }

  void* get() const noexcept { return handle_; }
  bool valid() const noexcept { return Closer::valid(handle_); }
  explicit operator bool() const noexcept { return valid(); }

  // Gives up ownership without closing.
  void* release() noexcept { return std::exchange(handle_, nullptr); }

  // Closes the held handle (when there is one) and takes the new one.
  void reset(void* handle = nullptr) noexcept {
    void* old = std::exchange(handle_, handle);
    if (Closer::valid(old)) Closer::close(old);
  }

 private:
  void* handle_ = nullptr;
};

using UniqueHandle = UniqueResource<handle_closers::Kernel>;
using UniqueRegKey = UniqueResource<handle_closers::RegistryKey>;
using UniqueInternet = UniqueResource<handle_closers::Internet>;
using UniqueFindHandle = UniqueResource<handle_closers::FindSearch>;

}  // namespace vq::core
