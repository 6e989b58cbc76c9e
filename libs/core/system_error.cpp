/*
 * Asks Windows for an error code's text and puts the code's decimal number after it, so a code
 * without a message still gives its number.
 */
#include "core/system_error.h"

#include <windows.h>

#include "core/wide.h"

namespace vq::core {

std::string system_error_text(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string message;
  if (length > 0 && buffer != nullptr) {
    message = from_wide(std::wstring_view(buffer, length));
    // FormatMessageW allocated this buffer, and the text has been converted out of it by now.
    LocalFree(buffer);
  }
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message + " (os error " + std::to_string(code) + ")";
}

std::string last_error_text() { return system_error_text(GetLastError()); }

}  // namespace vq::core
