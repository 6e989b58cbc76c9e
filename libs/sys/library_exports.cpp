/*
 * Wraps LoadLibraryW and GetProcAddress behind plain pointers; the module from load_library goes
 * to either lookup, and a null one passes through as a null export, so callers may check only the
 * final result.
 */
#include "sys/library_exports.h"

#include <windows.h>

#include "core/wide.h"

namespace vq::sys {

void* load_library(std::string_view file_name) {
  return reinterpret_cast<void*>(LoadLibraryW(core::to_wide(file_name).c_str()));
}

void* library_export(void* module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void* library_export_ordinal(void* module, std::uint16_t ordinal) {
  if (module == nullptr) return nullptr;
  // MAKEINTRESOURCEA puts the ordinal in the low word of the name pointer, which GetProcAddress
  // reads as a number instead of text.
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(module), MAKEINTRESOURCEA(static_cast<ULONG_PTR>(ordinal))));
}

}  // namespace vq::sys
