#include "core/recycle_bin.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

namespace vq::core {

std::optional<std::uint64_t> recycle_bin_bytes() {
  SHQUERYRBINFO info{};
  info.cbSize = sizeof(info);
  if (FAILED(SHQueryRecycleBinW(nullptr, &info))) return std::nullopt;
  return static_cast<std::uint64_t>(info.i64Size);
}

void empty_recycle_bin() {
  (void)SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
}

}  // namespace vq::core
