// Asking another program to close: WM_CLOSE to the visible top-level windows of one of its processes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vq::sys {

// Posts WM_CLOSE to every visible top-level window of the process, in EnumWindows order, without
// waiting; the number of windows asked.
std::size_t post_close_to_windows(std::uint32_t pid);

}  // namespace vq::sys
