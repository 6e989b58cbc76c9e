// The polling-rate test: for 5.6 s every connected controller, or the chosen one, is watched and the
// arrival time of each of its reports taken; the first 0.6 s warm up and are not used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/json.h"
#include "controller/controller_state.h"
#include "controller/pad_list.h"

namespace vq::controller {

// One HID controller opened for its input reports.
class ReportStream {
 public:
  virtual ~ReportStream() = default;
  // Waits for the next report; false when the read fails or was cancelled.
  virtual bool read(std::span<std::uint8_t> buffer) = 0;
  // Ends a read that waits, from another thread.
  virtual void cancel() = 0;
};

// Where a test finds the controllers and reads them.
struct PollSources {
  std::function<PadScan()> enumerate;
  // Null when the device cannot be opened for reading.
  std::function<std::unique_ptr<ReportStream>(const std::string& path)> open_reports;
  // The packet number of an XInput slot; nothing when no controller is there.
  std::function<std::optional<std::uint32_t>(std::uint32_t slot)> xinput_packet;
};

// The PC's own: the enumeration, HID.dll's devices and XInput.
PollSources machine_poll_sources();

// The test over given sources.
base::Json pad_poll_test(const std::optional<std::string>& key, const PollSources& sources);

// {devices, date, t}; {devices: [], error} when the chosen controller is not connected. Blocks the
// calling thread for the whole run.
base::Json pad_poll_test(const std::optional<std::string>& key);

// POST /api/pad/test: one test at a time; a result with controllers is stored with the others.
base::Json run_pad_test(const base::Json& body, ControllerTestState& state);

}  // namespace vq::controller
