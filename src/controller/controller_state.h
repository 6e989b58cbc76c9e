// The one record that everything touching controllers shares: where the results are kept, the
// operations start-up registered, the cached results, the last list of controllers found, the cached
// panel estimate of the game's monitor, and whether a polling test runs. Each slot has its own lock
// and no two are ever held at once.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"
#include "common/live_view.h"

namespace vq::controller {

// A monitor's panel type and display latency from its name (a text or null), its refresh rate (a
// number or null) and the panel type the user chose for it.
using PanelEstimator = std::function<base::Json(const base::Json& name, const base::Json& rate,
                                                const std::optional<std::string>& choice)>;

struct PanelCacheEntry {
  std::string key;
  base::Json estimate;
  double time = 0;  // Unix seconds
};

struct ControllerOperations {
  std::function<base::Json()> enumerate;                                  // the device objects found now
  std::function<base::Json(const std::optional<std::string>& key)> test;  // the polling-rate test
  PanelEstimator estimate_panel;
  std::function<base::Json()> list_displays;  // the live displays as {name, adapter, primary, hz, …}
  std::function<double()> now;                // Unix seconds
};

struct ControllerTestState {
  ControllerTestState(std::filesystem::path results, common::SharedLiveView view, ControllerOperations ops)
      : results_path(std::move(results)), preferences(std::move(view)), operations(std::move(ops)) {}

  const std::filesystem::path results_path;  // control.json in the data folder
  // The preferences and the machine-profile copy, for the monitor's panel choice.
  const common::SharedLiveView preferences;
  const ControllerOperations operations;

  base::Guarded<std::optional<base::Json>> data;     // control.json, read on first use
  base::Guarded<std::optional<base::Json>> devices;  // the last scan's device objects
  base::Guarded<std::optional<PanelCacheEntry>> panel_cache;
  std::atomic<bool> busy{false};  // a polling test runs
};

using SharedControllerState = std::shared_ptr<ControllerTestState>;

}  // namespace vq::controller
