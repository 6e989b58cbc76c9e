// The game display object: which process is measured, which card renders it, which card the
// readings come from, and which monitor shows it; and the refresh rate that follows from it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "base/json.h"
#include "engine/game_targets.h"
#include "sys/displays.h"

namespace vq::engine {

struct GameDisplay {
  const CaptureTarget* target = nullptr;
  bool is_game = false;                  // the served game, not the application in front
  std::optional<std::string> luid;       // adapter of the process's busiest GPU engine
  std::optional<std::string> game_gpu;   // that adapter's description
  std::optional<std::string> stats_gpu;  // the card whose readings are shown
  std::optional<sys::DisplayInfo> monitor;
  std::size_t monitors = 0;
};

// {pid, kind, name, game_gpu, stats_gpu, luid, monitor, monitors}.
base::Json game_display_json(const GameDisplay& display);

// The description of the adapter with this LUID, when the map knows it.
std::optional<std::string> adapter_description(const std::map<std::string, std::string>& adapters,
                                               const std::optional<std::string>& luid);

// The display with this device name.
std::optional<sys::DisplayInfo> display_named(std::span<const sys::DisplayInfo> displays,
                                              const std::optional<std::string>& device);

// The game's monitor's highest refresh rate, else the primary display's at start-up.
std::optional<double> display_max_hz(const std::optional<base::Json>& game_display,
                                     std::optional<double> start_max_hz);

}  // namespace vq::engine
