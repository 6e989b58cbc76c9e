// The game's TCP downloads beside its play traffic, from the kernel network trace, once a second.
#pragma once

#include "network/net_watch_state.h"

namespace vq::network {

void download_trace_pass(NetWatchState& state);

// No game is followed and no trace runs: a pass would only find the series empty again.
bool nothing_to_drain(NetWatchState& state);

}  // namespace vq::network
