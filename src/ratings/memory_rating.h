// How well the PC's memory suits the game: amount, speed for its type, and channels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace vq::ratings {

struct MemoryFacts {
  double gb = 0.0;
  std::optional<std::string> ram_type;  // "DDR4", "DDR5" or what the firmware says
  std::optional<std::uint64_t> speed;   // MT/s
  std::optional<std::uint64_t> modules;
  std::optional<std::string> cpu_name;
};

// {gb, type, speed, modules, score, label, level, items}; each item {label, value, status, text}.
base::Json memory_rating(const MemoryFacts& facts);

}  // namespace vq::ratings
