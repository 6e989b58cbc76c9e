// UTF-8 text and the UTF-16 text of Windows calls. Strings are UTF-8 everywhere in the program and
// become UTF-16 only at the call.
#pragma once

#include <string>
#include <string_view>

namespace vq::core {

// UTF-8 to UTF-16; every invalid byte sequence becomes U+FFFD.
std::wstring to_wide(std::string_view text);

// UTF-16 to UTF-8; every unpaired surrogate becomes U+FFFD.
std::string from_wide(std::wstring_view text);

// The same for a NUL-terminated buffer of at most `capacity` units: the text stops at the first NUL.
std::string from_wide_buffer(const wchar_t* units, std::size_t capacity);

// Whether the UTF-16 text has no unpaired surrogate.
bool is_valid_utf16(std::wstring_view text);

}  // namespace vq::core
