/*
 * Opens a hub by its device path and sends it I/O controls in which request and reply share one
 * buffer. UsbHub owns the handle and closes it with itself, and its queries change nothing in the
 * object.
 */
#include "sys/usb_hubs.h"

#include <windows.h>

#include <cstring>

#include "core/wide.h"
#include "sys/device_interfaces.h"

namespace vq::sys {
namespace {

constexpr DWORD kGetNodeInformation = 0x220408;
constexpr DWORD kGetNodeConnectionInformationEx = 0x220448;

std::optional<std::string> device_control(void* handle, DWORD code, std::string buffer) {
  DWORD returned = 0;
  if (!DeviceIoControl(handle, code, buffer.data(), static_cast<DWORD>(buffer.size()), buffer.data(),
                       static_cast<DWORD>(buffer.size()), &returned, nullptr)) {
    return std::nullopt;
  }
  // Keeps the full size asked for, however few bytes the driver returned, so the length says
  // nothing about how much was filled.
  return buffer;
}

}  // namespace

std::optional<UsbHub> UsbHub::open(const std::string& path) {
  core::UniqueHandle handle(CreateFileW(core::to_wide(path).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
  if (!handle) return std::nullopt;
  return UsbHub(std::move(handle));
}

std::optional<std::string> UsbHub::node_information() const {
  return device_control(handle_.get(), kGetNodeInformation, std::string(kHubNodeReplyBytes, '\0'));
}

std::optional<std::string> UsbHub::connection_information(std::uint32_t port) const {
  std::string buffer(kConnectionReplyBytes, '\0');
  // The request names its port in the first four bytes of the record; the reply is then written
  // over the same buffer.
  std::memcpy(buffer.data(), &port, sizeof port);
  return device_control(handle_.get(), kGetNodeConnectionInformationEx, std::move(buffer));
}

std::vector<std::string> list_usb_hubs() { return list_device_interfaces(kUsbHubInterface); }

}  // namespace vq::sys
