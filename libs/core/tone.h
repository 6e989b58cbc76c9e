// A plain tone from the PC's speaker or sound card.
#pragma once

#include <cstdint>

namespace vq::core {

// Plays `hz` for `ms` milliseconds and returns when it ends; a tone that cannot be played is silence.
void play_tone(std::uint32_t hz, std::uint32_t ms);

}  // namespace vq::core
