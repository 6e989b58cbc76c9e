// The connection test: the ping at rest, the download and the upload with the ping under load, and
// the bufferbloat grade with tips. One test at a time, on a thread of its own.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "network/probes.h"

namespace vq::network {

using NettestState = base::Guarded<base::Json>;

struct TransferRequest {
  std::string method;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  const std::string* body = nullptr;
  int timeout_ms = 0;
  std::function<bool(std::string_view chunk)> sink;  // false stops the reading
};

// The status of a reply, or the text of a transport failure.
using TransferOutcome = std::variant<std::uint16_t, std::string>;

struct NettestIo {
  std::string service_url;   // the speed-test service, base URL
  std::string fallback_url;  // the fallback download server, base URL
  std::string ping_host;
  std::array<double, 3> phase_secs{4.0, 7.0, 8.0};
  std::function<TransferOutcome(const TransferRequest&)> transfer;
  // An echo function of a fresh ICMP handle, empty when none opens.
  std::function<EchoFn()> open_echo;
  std::function<bool(std::function<void()>)> start_thread;  // false: the system would not start it
  // Starts one of the test's pings or transfers, which the test joins; a thread that is not joinable
  // when the system would not start one.
  std::function<std::thread(std::function<void()>)> start_joined;
};

struct NettestPhaseResult {
  std::optional<double> rate_mbps;
  std::vector<double> pings;
  std::optional<std::string> error;
  bool started = true;  // false: a thread of the phase did not start, and the phase measured nothing
};

enum class Direction { rest, down, up };

// POST /api/nettest/start: starts a test unless one runs.
base::Json start_nettest(NettestState& state, const NettestIo& io);
// GET /api/nettest: a copy of the state.
base::Json nettest_state(const NettestState& state);

// The test itself. It always ends the state's `running`: a thread of a phase that did not start ends
// the test with an error, and so does an exception, which goes on to the caller.
void nettest_thread(NettestState& state, const NettestIo& io);
NettestPhaseResult nettest_phase(NettestState& state, const NettestIo& io, Direction direction,
                                 double seconds, std::string_view text, int progress);

std::optional<double> nettest_median(std::vector<double> values);

// The final state from the three phases; `clock_text` is the "%H:%M" of the end.
base::Json nettest_outcome(const NettestPhaseResult& rest, const NettestPhaseResult& down,
                           const NettestPhaseResult& up, const std::string& clock_text);

}  // namespace vq::network
