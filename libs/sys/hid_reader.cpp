#include "sys/hid_reader.h"

#include <windows.h>

#include "core/wide.h"

namespace vq::sys {

std::optional<HidReportReader> HidReportReader::open(const std::string& path) {
  core::UniqueHandle handle(CreateFileW(core::to_wide(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
  if (!handle) return std::nullopt;
  return HidReportReader(std::move(handle));
}

bool HidReportReader::read(std::span<std::uint8_t> buffer) const {
  DWORD got = 0;
  return ReadFile(handle_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) != FALSE;
}

void cancel_hid_reads(void* device) { CancelIoEx(device, nullptr); }

}  // namespace vq::sys
