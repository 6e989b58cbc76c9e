#include "checks/run_frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/json_lookup.h"
#include "base/powershell_quote.h"
#include "base/rounding.h"
#include "base/unicode.h"
#include "checks/check_categories.h"

namespace vq::checks {

namespace {

constexpr std::string_view kPciPlaceholder = "__PCI__";
constexpr std::string_view kLetterLoop = "foreach ($L in $letters)";
constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
constexpr std::int64_t kDdr4Type = 26;
constexpr std::int64_t kDdr5Type = 34;

void replace_first(std::string& text, std::string_view what, std::string_view with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

// A probe member of the kind asked for, else null.
const base::Json* probe_object(const base::Json& probe, std::string_view key) {
  return base::json_object(base::json_member(probe, key));
}

// A whole number that is not negative; anything else counts as 0.
std::uint64_t whole_number(const base::Json* value) { return base::json_uint(value).value_or(0); }

}  // namespace

std::vector<std::string> existing_game_dirs(const base::Json& config,
                                            const std::optional<std::string>& game_folder,
                                            const base::Json& installs,
                                            const std::function<bool(const std::string&)>& exists) {
  std::vector<std::string> candidates;
  if (const auto dir = base::json_text(base::json_member(config, "game_dir")); dir && !dir->empty()) {
    candidates.emplace_back(*dir);
  }
  if (game_folder) candidates.push_back(*game_folder);
  const auto path_of = [](const base::Json& entry) {
    return std::string(base::json_text(base::json_member(entry, "path")).value_or(""));
  };
  if (const base::Json* cod = base::json_member(installs, "cod"); cod != nullptr && !cod->is_null()) {
    if (cod->is_array()) {
      for (const base::Json& entry : *cod) candidates.push_back(path_of(entry));
    } else {
      candidates.push_back(path_of(*cod));
    }
  }
  std::vector<std::string> kept;
  for (std::string& candidate : candidates) {
    if (!candidate.empty() && exists(candidate)) kept.push_back(std::move(candidate));
  }
  return kept;
}

std::vector<char> game_drive_letters(const std::vector<std::string>& dirs) {
  std::vector<char> letters;
  for (const std::string& dir : dirs) {
    if (dir.size() >= 2 && dir[1] == ':') {
      letters.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0]))));
    }
  }
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  return letters;
}

std::string check_probe_script(std::string_view part_one, std::string_view part_two,
                               const std::vector<char>& letters) {
  std::string script(part_one);
  replace_first(script, kPciPlaceholder, part_two);
  std::string assignment = "$letters=@(";
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) assignment += ",";
    assignment += base::powershell_quote(std::string(1, letters[i]));
  }
  assignment += ")\n";
  assignment += kLetterLoop;
  replace_first(script, kLetterLoop, assignment);
  return script;
}

void add_probe_info(CheckRun& run, const std::optional<std::string>& firmware) {
  const base::Json* cpu = probe_object(run.probe, "cpu");
  const auto name = base::json_text(base::json_member(cpu, "Name"));
  run.info["cpu"] = name ? std::string(base::trim_white_space(*name)) : std::string();
  const base::Json* base_mhz = base::json_member(cpu, "MaxClockSpeed");
  run.info["cpu_base_mhz"] = base_mhz != nullptr ? *base_mhz : base::Json(nullptr);
  const auto caption = base::json_text(base::json_member(probe_object(run.probe, "os"), "Caption"));
  run.info["os"] = caption ? std::string(*caption) : std::string();
  const base::Json* board = probe_object(run.probe, "board");
  run.info["board"] = board != nullptr ? *board : base::Json::object();
  const base::Json* bios = probe_object(run.probe, "bios");
  run.info["bios"] = bios != nullptr ? *bios : base::Json::object();
  run.info["firmware"] = firmware ? base::Json(*firmware) : base::Json(nullptr);
  const base::Json* style = base::json_member(run.probe, "sysstyle");
  run.info["disk_style"] = style != nullptr ? *style : base::Json(nullptr);
}

MemoryFacts memory_facts(const base::Json& probe) {
  MemoryFacts facts;
  const base::Json* modules = base::json_array(base::json_member(probe, "mem"));
  bool first = true;
  if (modules != nullptr) {
    facts.modules = modules->size();
    for (const base::Json& module : *modules) {
      if (const auto capacity = base::json_double(base::json_member(module, "Capacity")))
        facts.bytes += *capacity;
      const std::uint64_t speed = whole_number(base::json_member(module, "ConfiguredClockSpeed"));
      facts.speed = first ? speed : std::min(facts.speed, speed);
      if (first) {
        const auto type = base::json_int(base::json_member(module, "SMBIOSMemoryType"));
        if (type == kDdr4Type) facts.type = "DDR4";
        if (type == kDdr5Type) facts.type = "DDR5";
      }
      first = false;
    }
  }
  if (facts.bytes == 0) {
    facts.bytes =
        base::json_double(base::json_member(probe_object(probe, "cs"), "TotalPhysicalMemory")).value_or(0);
  }
  return facts;
}

double memory_gb(const MemoryFacts& memory) { return base::round_half_even(memory.bytes / kGiB); }

base::Json balance_arguments(const CheckRun& run, const MemoryFacts& memory) {
  const std::string cpu(base::json_text(base::json_member(run.info, "cpu")).value_or(""));
  const auto gpu = base::json_text(base::json_member(run.info, "gpu_name"));
  const auto info_value = [&](std::string_view key) {
    const base::Json* value = base::json_member(run.info, key);
    return value != nullptr ? *value : base::Json(nullptr);
  };
  const base::Json* display = nullptr;
  if (const base::Json* displays = base::json_member(run.info, "displays");
      displays != nullptr && run.game_display) {
    display = base::json_element(*displays, *run.game_display);
  }
  const auto display_value = [&](std::string_view key) {
    const base::Json* value = base::json_member(display, key);
    return value != nullptr ? *value : base::Json(nullptr);
  };
  base::Json mem = base::Json::object();
  const double gib = memory.bytes / kGiB;
  const double shown = memory.modules == 0 ? std::round(gib) : gib;
  mem["mods_gb"] = std::isfinite(shown) ? base::json_number(shown) : base::Json(nullptr);
  mem["ddr"] = memory.type;
  mem["speed"] = memory.speed > 0 && memory.modules > 0 ? base::Json(memory.speed) : base::Json(nullptr);
  mem["modules"] = memory.modules > 0 ? base::Json(memory.modules) : base::Json(nullptr);
  mem["cpu"] = cpu;
  base::Json args = base::Json::object();
  args["cpu_name"] = cpu;
  args["gpu_name"] = gpu && !gpu->empty() ? std::string(*gpu) : std::string();
  args["vram_gb"] = info_value("vram_gb");
  args["width"] = display_value("width");
  args["height"] = display_value("height");
  args["render"] = info_value("render");
  args["hz"] = display_value("max_hz");
  args["mem"] = std::move(mem);
  return args;
}

base::Json check_result(CheckRun& run) {
  base::Json result = base::Json::object();
  result["checks"] = std::move(run.rows);
  result["info"] = std::move(run.info);
  result["categories"] = category_list();
  run.rows = base::Json::array();
  run.info = base::Json::object();
  return result;
}

}  // namespace vq::checks
