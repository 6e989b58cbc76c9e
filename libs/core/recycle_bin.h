// The Recycle Bin of all drives.
#pragma once

#include <cstdint>
#include <optional>

namespace vq::core {

// The bytes it holds; nothing when the shell cannot tell.
std::optional<std::uint64_t> recycle_bin_bytes();

// Empties it without asking, showing progress or playing a sound.
void empty_recycle_bin();

}  // namespace vq::core
