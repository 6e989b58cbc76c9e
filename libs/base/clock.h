#pragma once

namespace vq::base {

// Unix time in seconds from the precise system clock.
double now_unix_secs();

}  // namespace vq::base
