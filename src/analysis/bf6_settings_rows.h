// The rows that take the place of the main game's settings rows when the chosen settings file is
// Battlefield 6's: its profile file, each option the table judges, and the thread limits of user.cfg.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace vq::analysis {

// The settings lines of a profile or a user.cfg as (key, value), in file order.
std::vector<std::pair<std::string, std::string>> parse_config_pairs(std::string_view text);

// "key value" of every line that holds the game to fewer processor threads than the PC has.
std::vector<std::string> thread_limit_lines(const std::vector<std::pair<std::string, std::string>>& pairs,
                                            std::uint64_t processor_count);

// What the rows are made from, as read from the PC.
struct Bf6Facts {
  std::string profile_path;
  base::Result<std::string> profile_text = base::failure("");
  std::optional<double> profile_mtime;
  std::string gpu_vendor;                   // the analysis's `gpu_vendor`
  std::optional<std::string> usercfg_path;  // the user.cfg judged; none without an install folder
  bool usercfg_exists = false;
  std::string usercfg_text;  // empty when it cannot be read
  std::uint64_t processor_count = 1;
  std::function<std::string(double)> format_time;
};

base::Json bf6_settings_rows(const Bf6Facts& facts);

// Where the facts come from.
struct Bf6Sources {
  std::function<std::optional<std::string>()> find_profile;
  std::function<std::vector<std::string>()> find_install;
  std::function<base::Result<std::string>(const std::string& path)> read_text;
  std::function<std::optional<double>(const std::string& path)> mtime_of;
  std::function<bool(const std::string& path)> file_exists;
  std::function<std::uint64_t()> processor_count;
  std::function<std::string(double)> format_time;
};

Bf6Sources machine_bf6_sources();

// Replaces the main game's settings rows of the analysis by Battlefield 6's and adds its category.
void add_bf6_rows(base::Json& analysis, const Bf6Sources& sources);

}  // namespace vq::analysis
