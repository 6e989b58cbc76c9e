// The processes that game mode never brakes and never closes: Windows itself, security software,
// device drivers' helpers, the game and its family, what the user is looking at, this program and
// its suite, and whatever the user asked us to keep.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/processes.h"

namespace vq::gamemode {

struct ProtectionFacts {
  std::set<std::uint32_t> game_pids;
  std::uint32_t foreground_pid = 0;
  std::uint32_t own_pid = 0;
  std::map<std::uint32_t, std::string> suite;  // pid → app label: the program, its window, its siblings
  std::set<std::string> keep;                  // executable names, lower case
};

// Whether an executable name (any case) is one that nobody may touch whatever runs: Windows' own
// processes and services, anti-cheat, antivirus, the audio, graphics and input drivers' helpers and
// the program's own tools.
bool is_protected_name(std::string_view exe);

// The pids of `list` that must be left alone: protected names, the game with its launcher (its
// ancestors up to the shell) and its children, the foreground app, this program with its children,
// the suite and the keep list.
std::set<std::uint32_t> never_touched(std::span<const core::ProcInfo> list, const ProtectionFacts& facts);

}  // namespace vq::gamemode
