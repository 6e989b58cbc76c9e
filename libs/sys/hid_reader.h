// One HID device opened for blocking reads of its input reports, and the way another thread stops a
// read that waits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/unique_handle.h"

namespace vq::sys {

class HidReportReader {
 public:
  // Opened for reading, shared; nothing when another program holds it exclusively or it is gone.
  static std::optional<HidReportReader> open(const std::string& path);

  // The device, for `cancel_hid_reads` from another thread while this reader lives.
  void* device() const { return handle_.get(); }

  // Waits for the next input report; false when the read fails or was cancelled.
  bool read(std::span<std::uint8_t> buffer) const;

 private:
  explicit HidReportReader(core::UniqueHandle handle) : handle_(std::move(handle)) {}
  core::UniqueHandle handle_;
};

// Ends every read that waits on the device.
void cancel_hid_reads(void* device);

}  // namespace vq::sys
