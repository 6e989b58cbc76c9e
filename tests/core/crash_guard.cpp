// Under Wine an unhandled exception starts the debugger, which ends the process with exit code 0, so
// a crashing test would pass. This filter ends it with the exception code instead.
#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI exit_with_exception_code(EXCEPTION_POINTERS* exception) {
  const DWORD code = exception->ExceptionRecord->ExceptionCode;
  std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n", static_cast<unsigned long>(code),
               exception->ExceptionRecord->ExceptionAddress);
  std::fflush(stderr);
  ExitProcess(code);
}

[[maybe_unused]] const auto kPrevious = SetUnhandledExceptionFilter(exit_with_exception_code);

}  // namespace
