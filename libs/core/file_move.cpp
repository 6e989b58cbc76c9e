#include "core/file_move.h"

#include <windows.h>

#include "core/system_error.h"

namespace vq::core {

std::optional<MoveFailure> move_path(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_REPLACE_EXISTING))
    return std::nullopt;
  const DWORD code = GetLastError();
  const bool in_use =
      code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
  return MoveFailure{system_error_text(code), in_use};
}

}  // namespace vq::core
