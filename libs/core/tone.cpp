/*
 * Passes both values to Beep, which blocks, and drops its result.
 */
#include "core/tone.h"

#include <windows.h>

namespace vq::core {

void play_tone(std::uint32_t hz, std::uint32_t ms) { Beep(hz, ms); }

}  // namespace vq::core
