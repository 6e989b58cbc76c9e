// What start-up tells the engine about the machine: the processor, the primary display's refresh
// rate, where PresentMon is installed and whether the program has administrator rights.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::app {

struct MachineFacts {
  std::string cpu_name;                        // empty when unknown
  std::optional<std::uint64_t> cpu_mhz;        // the registry's clock of processor 0
  std::optional<double> max_hz;                // the primary display's highest refresh rate
  std::optional<std::string> presentmon_path;  // PresentMon in `tools`
  bool admin = false;
  base::Json displays = base::Json::array();
};

// A processor's name with every run of white space made one blank, trimmed.
std::string collapse_white_space(std::string_view text);

// The clock of a raw `~MHz` value: 4 or 8 bytes, little-endian; nothing otherwise.
std::optional<std::uint64_t> clock_of_raw(std::string_view bytes);

// The PresentMon file among the names of `tools`: presentmon.exe itself, else the first x64 build,
// else the first of any build.
std::optional<std::string> choose_presentmon(const std::vector<std::string>& names);

// The `max_hz` of the first primary display of the list; nothing when there is none.
std::optional<double> primary_max_hz(const base::Json& displays);

// Reads the facts from the registry, the displays and the program folder.
MachineFacts read_machine_facts(const std::filesystem::path& program_dir);

}  // namespace vq::app
