// The USB hubs of the PC and the raw replies of their I/O controls: the hub's node record and one
// connection record per port. Reading those bytes is left to the callers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/unique_handle.h"

namespace vq::sys {

// The reply sizes asked for: the node record, and a connection record with room for 32 pipes.
inline constexpr std::size_t kHubNodeReplyBytes = 80;
inline constexpr std::size_t kConnectionReplyBytes = 35 + 32 * 11;

class UsbHub {
 public:
  // Opened for its I/O controls; nothing when it cannot be opened.
  static std::optional<UsbHub> open(const std::string& path);

  // The node record; nothing when the call fails.
  std::optional<std::string> node_information() const;

  // The connection record of one port (counted from 1); nothing when the call fails.
  std::optional<std::string> connection_information(std::uint32_t port) const;

 private:
  explicit UsbHub(core::UniqueHandle handle) : handle_(std::move(handle)) {}
  core::UniqueHandle handle_;
};

// The device paths of the USB hubs present now.
std::vector<std::string> list_usb_hubs();

}  // namespace vq::sys
