// The pings to the Internet and to the home router: one echo a second each, the newest 120 kept.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"
#include "network/probes.h"
#include "network/sample_ring.h"

namespace vq::network {

struct PingMonitor {
  explicit PingMonitor(std::string target) : host(std::move(target)) {}
  const std::string host;
  base::Guarded<SampleRing<std::optional<double>, 120>> samples;
  std::atomic<bool> enabled{false};
  std::atomic<bool> unavailable{false};  // no ICMP handle could be opened: it never measures
};

using SharedPingMonitor = std::shared_ptr<PingMonitor>;

// One round of the monitor's thread; returns the seconds to sleep.
double ping_monitor_round(PingMonitor& monitor, const EchoFn& echo,
                          const std::function<double()>& monotonic_secs);

// The figures over the newest 60 samples; `unavailable` true when this PC cannot ping.
base::Json ping_monitor_stats(const PingMonitor& monitor);

// The two process-wide monitors, each made once; empty until then.
SharedPingMonitor internet_monitor();
SharedPingMonitor gateway_monitor();
// True when this call made the slot's monitor.
bool publish_internet_monitor(SharedPingMonitor monitor);
bool publish_gateway_monitor(SharedPingMonitor monitor);

// The live snapshot's `net` block: `inet` (null without the monitor) and `gw` (only with it).
base::Json ping_monitors_json();

}  // namespace vq::network
