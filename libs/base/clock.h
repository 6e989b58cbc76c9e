#pragma once

namespace vq::base {

// Unix time in seconds from the precise system clock.
double now_unix_secs();

// Seconds on the steady clock, for measuring spans: never set back, with no meaning of its own.
double monotonic_secs();

}  // namespace vq::base
