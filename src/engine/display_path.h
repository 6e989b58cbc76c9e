// The snapshot's `measure` block: what exactly is being measured and how the picture reaches the
// screen, with warnings when the numbers mean something other than the player expects (another
// card renders the game, the monitor hangs on another card, several swap chains, a composed image).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/json.h"

namespace vq::engine {

// From the game display object, the number of swap chains the captured process presents through and
// the label of its present mode.
base::Json display_path_measure(const base::Json& game_display, std::uint64_t swap_chains,
                                std::string_view present_mode);

// Two card names match when both are non-empty and, lower-cased, one contains the other.
bool card_names_match(std::string_view a, std::string_view b);

}  // namespace vq::engine
