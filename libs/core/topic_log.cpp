#include "core/topic_log.h"

#include <windows.h>

#include "base/clock.h"
#include "base/rounding.h"

namespace vq::core {

std::string log_line_text(double unix_secs, std::string_view text) {
  // An exact half goes to the even neighbour: 100.5 gives 100.
  const double seconds = unix_secs > 0 ? base::round_half_even(unix_secs) : 0.0;
  std::string line = seconds < 1.8e19 ? std::to_string(static_cast<std::uint64_t>(seconds)) : "0";
  line.reserve(line.size() + text.size() + 2);
  line += ' ';
  line += text;
  line += '\n';
  return line;
}

void append_log_line(const std::filesystem::path& file, std::string_view text) {
  HANDLE handle =
      CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  // One write per line keeps the lines of concurrent callers apart.
  const std::string line = log_line_text(base::now_unix_secs(), text);
  DWORD written = 0;
  WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(handle);
}

}  // namespace vq::core
