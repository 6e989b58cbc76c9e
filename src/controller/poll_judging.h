// What a polling test makes of the arrival times it gathered: the rate of each controller, how it
// compares with what the USB device declares, and the colour and advice of its entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "controller/pad_list.h"

namespace vq::controller {

struct IntervalRate {
  std::optional<std::int64_t> hz;  // nothing with too few reports
  std::size_t reports = 0;         // the arrival times given
};

// The polling rate of ascending arrival times (Unix seconds), snapped to a standard rate when within
// 12 % of one. HID readers see every report, so when nearly all gaps are short the span is used;
// XInput's polling sees only changes, so its median gap is.
IntervalRate pad_interval_stats(std::span<const double> times, bool hid);

// The rate the USB device declares for the controller's ids: for XInput when it has a vendor id and
// is not on Bluetooth, for HID only over USB.
std::optional<std::int64_t> declared_xinput_rate(const base::Json& device, const UsbRates& rates);
std::optional<std::int64_t> declared_hid_rate(const base::Json& device, const UsbRates& rates);

struct MeasuredPad {
  base::Json device;  // the device object of the enumeration
  std::optional<std::int64_t> declared_hz;
  IntervalRate measured;
  bool hid = false;
  std::optional<std::string> error;  // the HID reader's, when it could not open the device
};

// The device object followed by the test's keys: declared_hz, measured_hz, reports, err (HID),
// key (when missing), hz, status, note, wait_ms, date.
base::Json test_entry(const MeasuredPad& pad, const std::string& date);

// Controllers with a rate first, then those on USB; otherwise the order stays.
void sort_test_entries(base::Json& entries);

}  // namespace vq::controller
