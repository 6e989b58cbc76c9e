#include "network/live_network.h"

#include "base/clock.h"
#include "network/net_settings.h"
#include "network/net_snapshot.h"
#include "network/ping_monitor.h"

namespace vq::network {

void set_probe_flags(bool network_wanted, bool pings_wanted, bool spike_pauses_network) {
  const bool pause = spike_pauses_network || !network_wanted;
  bool changed = probe_flags().net_probe_pause.exchange(pause) != pause;
  for (const SharedPingMonitor& monitor : {internet_monitor(), gateway_monitor()}) {
    if (monitor) changed |= monitor->enabled.exchange(pings_wanted) != pings_wanted;
  }
  // Every tick sets the flags; the resting threads are woken only when one of them changed.
  if (changed) probe_flags().changed();
}

void follow_game_traffic(std::optional<std::uint32_t> game_pid) {
  if (const SharedNetWatch state = net_watch()) netgame_watch_pid(*state, game_pid);
}

void network_capture_stopped() {
  if (const SharedNetWatch state = net_watch()) netgame_watch_pid(*state, std::nullopt);
}

void start_trace_ahead_of_game() {
  const SharedNetWatch state = net_watch();
  if (!state) return;
  probe_flags().keep_trace.store(true);
  {
    // A followed game's trace counts that game's traffic; one counting nothing must not replace it.
    const auto watch = state->watch.lock();
    if (watch->game_pid) return;
    const auto trace = state->trace.lock();
    if (trace->has_value() && (*trace)->runs()) return;
    if (!state->trace_control.start) return;
    *trace = state->trace_control.start(0);
  }
  // After the record's locks: the download series, resting without a trace, drains this one.
  probe_flags().changed();
}

base::Json live_server_block() {
  const SharedNetWatch state = net_watch();
  if (!state || !state->server_watch) return base::Json();
  return netgame_snapshot(*state, true, base::now_unix_secs());
}

base::Json live_ping_block() { return ping_monitors_json(); }

}  // namespace vq::network
