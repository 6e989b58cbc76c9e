// What a fix or a revert works on: the change history and the change backup it records into, and the
// outside operations it calls. The program fills them from the parts that own them; a test can give
// stores of its own and stand-ins for what it does not look at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "core/child_process.h"
#include "driver/blocked_settings.h"
#include "history/history_store.h"

namespace vq::fixes {

struct PowerScheme {
  std::string guid;  // lower case
  std::string name;
};

// One setting of a power plan read from powercfg: its key text and its AC index.
using PowerValues = std::vector<std::pair<std::string, std::uint64_t>>;

struct MsiCandidate {
  std::string label;
  std::string path;  // under HKLM
  bool enabled = false;
};

struct NicChange {
  std::string adapter;
  std::string key;  // under HKLM
  std::string name;
  std::string current;
  std::string want;
};

// The result of turning Edge's own hardware acceleration back on: an item {k: "file", ...} when a
// file was changed, nothing when there was nothing to do, or the reason it failed.
struct EdgeEnableOutcome {
  std::optional<base::Json> item;
  std::optional<std::string> error;
};

// The tweaks' side of a revert: their status ({items: [{id, state, ...}]}, or nothing while it
// cannot be read) and putting one tweak into a state (nothing, or the reason it failed).
struct TweakUndo {
  std::function<std::optional<base::Json>()> status;
  std::function<std::optional<std::string>(const base::Json& catalogue_item, std::string_view target)> apply;
  // Forgets the cached status so that the next view reads Windows again.
  std::function<void()> clear_status_cache;
};

struct FixServices {
  // Outside programs: powercfg, powershell and reg.
  std::function<core::CmdOutput(std::string_view program, const std::vector<std::string>& args,
                                std::uint64_t limit_secs)>
      run = core::run_program;

  // The power plan readers (empty: nothing could be read).
  std::function<std::optional<PowerScheme>()> active_power_scheme;
  std::function<std::optional<std::pair<std::int64_t, std::int64_t>>()> processor_max_state;
  std::function<PowerValues()> current_power_values;
  std::function<bool(const std::string& cpu_name)> is_dual_ccd_x3d;

  // The devices and adapters the device fixes look at (nothing: Windows did not answer; empty: none
  // found).
  std::function<std::optional<std::vector<MsiCandidate>>()> msi_devices;
  std::function<std::optional<std::vector<NicChange>>()> nic_changes;

  // The latest analysis's info (for the game's install folders); empty: {}.
  std::function<base::Json()> analysis_info;

  // Settings files of other apps: where an app's file is, which of its processes run, copying it
  // aside (the copy's path or the reason), and Edge's own switch.
  std::function<std::optional<std::string>(std::string_view app_id)> app_settings_file;
  // Whether a process of this executable runs (empty: the process list is looked at directly).
  std::function<bool(std::string_view process)> app_running;
  std::function<std::optional<std::string>(const std::string& file, std::string_view app_id,
                                           std::string& error)>
      backup_app_file;
  // Hands the item to its argument before Edge's file changes.
  std::function<EdgeEnableOutcome(const std::function<void(const base::Json& item)>& before_write)>
      edge_enable;

  // Where the driver settings the driver refused are listed.
  std::filesystem::path driver_blocked_file = driver::blocked_settings_file();

  // The AMD adapter's key under HKLM.
  std::function<std::optional<std::string>()> amd_adapter_key;

  // Presses and releases a key (virtual-key code).
  std::function<void(std::uint8_t key, bool down)> send_key;

  // The tweaks' side of a revert.
  TweakUndo tweaks;
  // Starts the analysis again after a fix or a revert: false when the new analysis could not start
  // (the system would not create its thread).
  std::function<bool()> start_analysis;
  std::function<bool()> is_game_running;
};

// Said beside the message of a fix or a revert whose new analysis could not start: the check list still
// shows the PC as it was before the change.
inline constexpr std::string_view kAnalysisNotStarted =
    "La revisión nueva no pudo empezar (Windows no dejó crear otro hilo): la lista de revisiones sigue como "
    "antes del cambio. Vuelve a revisar tu PC en un rato.";

struct FixContext {
  history::HistoryStore& history;
  history::ChangeBackup& backup;
  FixServices services;
};

}  // namespace vq::fixes
