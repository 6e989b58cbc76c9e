// Small facts the checks build on: the Ryzen X3D models with two CCDs and the display the game runs on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::checks {

// A Ryzen 9 7900X3D, 7950X3D, 9900X3D or 9950X3D: only one of its two CCDs has the extra cache.
bool is_dual_ccd_x3d(std::string_view cpu_name);

struct DisplayChoice {
  std::size_t index = 0;
  std::string reason;  // shown to the player
};

// The display of the game's monitor setting, else the primary one; nothing for an empty list.
std::optional<DisplayChoice> game_display_choice(const base::Json& displays,
                                                 const std::optional<std::string>& setting);

}  // namespace vq::checks
