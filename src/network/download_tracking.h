// The game's TCP downloads beside its play traffic, from the kernel network trace, once a second.
#pragma once

#include "network/net_watch_state.h"

namespace vq::network {

void download_trace_pass(NetWatchState& state);

}  // namespace vq::network
