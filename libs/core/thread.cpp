#include "core/thread.h"

#include <process.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <system_error>

#include "core/program_log.h"
#include "core/system_error.h"
#include "core/wide.h"

namespace vq::core {
namespace {

constexpr std::uintptr_t kPage = 4096;
// What the caller is about to use below its frame stays: faulting it back in would cost more than it saves.
constexpr std::uintptr_t kKeptBelowFrame = 32 * 1024;

// The thread's name, as debuggers and the system's process tools show it. Looked up: older systems
// lack it.
void name_this_thread(const std::string& name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr) return;
  const auto set = reinterpret_cast<SetDescription>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "SetThreadDescription")));
  if (set != nullptr) set(GetCurrentThread(), to_wide(name).c_str());
}

std::function<void()> guarded(std::string name, std::function<void()> body) {
  return [name = std::move(name), body = std::move(body)] {
    name_this_thread(name);
    release_unused_stack();
    try {
      body();
    } catch (const std::exception& error) {
      log_line("hilo " + name + ": " + error.what());
    } catch (...) {
      log_line("hilo " + name + ": excepción desconocida");
    }
  };
}

// The start routine of a detached thread: it owns the body it is handed.
unsigned __stdcall run_detached(void* argument) {
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
  (*body)();
  return 0;
}

// What a library's thread is started with, handed to the start routine below that owns it.
struct LibraryThreadStart {
  void* (*body)(void*) = nullptr;
  void* argument = nullptr;
};

void* run_library_thread(void* start) {
  const LibraryThreadStart owned = *static_cast<LibraryThreadStart*>(start);
  delete static_cast<LibraryThreadStart*>(start);
  release_unused_stack();
  return owned.body(owned.argument);
}

}  // namespace

void release_unused_stack() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (frame < low + kKeptBelowFrame) return;
  const std::uintptr_t end = (frame - kKeptBelowFrame) & ~(kPage - 1);
  // Only committed pages that are neither the guard page nor closed are reset; the reserved part of a
  // stack on Windows is skipped as it is.
  for (std::uintptr_t at = low; at < end;) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region) == 0) return;
    const std::uintptr_t region_end =
        std::min(end, reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize);
    if (region.State == MEM_COMMIT && (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0)
      VirtualAlloc(reinterpret_cast<void*>(at), region_end - at, MEM_RESET, PAGE_READWRITE);
    at = region_end;
  }
}

std::thread start_thread(std::string name, std::function<void()> body) {
  return std::thread(guarded(std::move(name), std::move(body)));
}

std::thread try_start_thread(std::string name, std::function<void()> body) {
  try {
    return start_thread(name, std::move(body));
  } catch (const std::system_error& error) {
    log_line("hilo " + name + ": no se pudo crear: " + error.what());
    return std::thread();
  }
}

// Not std::thread and detach(): with MinGW's POSIX thread layer, threads detached while others start
// and end now and then hand a new thread a null argument (a page fault in
// execute_native_thread_routine), which a busy start-up meets. A thread of the C runtime whose handle
// is closed at once never goes through that layer's records.
std::optional<std::string> start_detached_thread_or_error(const std::string& name,
                                                          std::function<void()> body) {
  auto owned = std::make_unique<std::function<void()>>(guarded(name, std::move(body)));
  _doserrno = 0;
  const std::uintptr_t handle = _beginthreadex(nullptr, 0, run_detached, owned.get(), 0, nullptr);
  if (handle == 0) {
    std::string error = thread_refusal_text();
    log_line("hilo " + name + ": no se pudo crear: " + error);
    return error;
  }
  owned.release();  // the thread owns it now
  CloseHandle(reinterpret_cast<HANDLE>(handle));
  return std::nullopt;
}

std::string thread_refusal_text() {
  const unsigned long code = _doserrno != 0 ? _doserrno : ERROR_NOT_ENOUGH_MEMORY;
  return system_error_text(static_cast<std::uint32_t>(code));
}

bool start_detached_thread(const std::string& name, std::function<void()> body) {
  return !start_detached_thread_or_error(name, std::move(body));
}

int create_thread_handing_back_stack(pthread_t* thread, const pthread_attr_t* attributes,
                                     void* (*body)(void*), void* argument) {
  auto* start = new LibraryThreadStart{body, argument};
  const int error = pthread_create(thread, attributes, run_library_thread, start);
  if (error != 0) delete start;
  return error;
}

}  // namespace vq::core
