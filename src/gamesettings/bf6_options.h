// Battlefield 6 (and REDSEC): the options the program recommends in the game's profile, how an
// option's value reads to the user, and the shape of its check rows.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "common/check_rows.h"

namespace vq::gamesettings {

struct Bf6Option {
  std::string_view key;  // as the game writes it in PROFSAVE_profile; compared ignoring ASCII case
  std::string_view label;
  std::string_view explanation;
  std::vector<std::string_view> pros;
  std::vector<std::string_view> cons;
  double value = 0.0;       // the recommended value
  bool level = false;       // a quality-level index, shown by its level name
  std::string_view vendor;  // "nvidia", "amd", "intel"; empty for every card
};

inline constexpr std::string_view kBf6FixPrefix = "bf6:";
inline constexpr std::string_view kBf6Category = "Battlefield 6 / REDSEC: archivo de configuración";

// The 34 options, in the order they are shown.
std::span<const Bf6Option> bf6_options();

// The display text of an option value.
std::string bf6_option_label(std::string_view key, bool level, double value);

base::Json bf6_config_check_row(std::string_view id, std::string_view name, common::CheckStatus status,
                                base::Json value, base::Json rec, std::string_view detail, base::Json action,
                                std::span<const std::string_view> pros,
                                std::span<const std::string_view> cons);

}  // namespace vq::gamesettings
