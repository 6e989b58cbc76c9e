// One pass of the system analysis as its checks see it: the facts gathered before the first check,
// the `info` object the checks fill beside their rows, and the rows themselves in the order the checks
// appended them. Every check section is a function over this one record, so the run is a table of
// sections and each section can be tried on facts made by hand.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::checks {

struct CheckRun {
  base::Json config = base::Json::object();    // a copy of the configuration
  std::optional<std::string> game_folder;      // the folder of the game process last seen
  base::Json nvml_gpu = base::Json::object();  // the NVIDIA library's description of the card
  bool nvml_ok = false;                        // nvml_gpu has at least one key
  std::vector<std::string> game_dirs;          // existing game folders, the first one the game's disk
  std::vector<char> game_letters;              // their drive letters, upper case, sorted, no repeats
  base::Json probe = base::Json::object();     // what the probe script printed; {} when it failed
  base::Json info = base::Json::object();      // the facts returned beside the rows
  base::Json rows = base::Json::array();       // the check rows, in the order they were made
  // The attached displays, each with the `label` it is shown by.
  base::Json displays = base::Json::array();
  // The display the game runs on, an index into info `displays`; unset when there is none.
  std::optional<std::size_t> game_display;
  // The active power plan's GUID as the power-plan check read it.
  std::optional<std::string> power_scheme;
  // Shows the player which part of the analysis runs now; may be empty.
  std::function<void(std::string_view)> set_stage;

  void add(base::Json row) { rows.push_back(std::move(row)); }
  void stage(std::string_view text) const {
    if (set_stage) set_stage(text);
  }
};

// One section of the run: its checks read the record and append their rows.
using CheckSection = void (*)(CheckRun& run);

}  // namespace vq::checks
