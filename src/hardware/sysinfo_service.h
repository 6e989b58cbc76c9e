// The machine profile at run time: the one cached profile, when it is collected (on the first
// request, in the background, or at once on request), its file equipo_guardado.json, the hardware
// changes since the previous run, and the replies of GET /api/sysinfo.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "base/json.h"
#include "hardware/machine_profile.h"

namespace vq::hardware {

inline constexpr std::string_view kSavedProfileFile = "equipo_guardado.json";

struct SysinfoState {
  base::Guarded<std::optional<base::Json>> changes;  // the last background collection's, until taken
  // The same list kept for the run: every profile reply carries it, so each is told in the language
  // of the request that reads it.
  base::Guarded<std::optional<base::Json>> run_changes;
  base::Guarded<std::optional<std::string>> bench_drive;  // the drive a disk test runs on
  base::Guarded<std::optional<std::string>> bench_error;  // why the last disk test failed
  base::Guarded<std::optional<base::Json>> profile;
  base::Guarded<std::optional<std::string>> read_error;  // why the last collection got no facts
  std::atomic<bool> refresh_running{false};
  std::atomic<bool> loaded{false};  // the previous run's profile was adopted
  std::atomic<bool> background_busy{false};
  std::atomic<bool> bench_stop{false};  // the program ends: a running disk test stops at its next block
  std::mutex first_load;  // one request adopts the saved profile and starts the background collection
  std::mutex save;        // two overlapping collections never write the file at once
};

// The process-wide state, made on first use.
SysinfoState& sysinfo_state();

// A monitor's panel estimate (PanelEstimate) from its name, refresh rate and the user's choice.
using PanelEstimator = std::function<base::Json(const base::Json& name, const base::Json& rate,
                                                const std::optional<std::string>& choice)>;

// What the service reads and writes outside itself.
struct SysinfoServices {
  std::function<base::Json()> configuration;
  std::function<base::Json()> nvml_snapshot;
  std::function<base::Json()> load_disk_results;
  std::function<CollectedProfile(const base::Json& config, const base::Json& nvml, const base::Json& disks)>
      collect;
  std::function<std::optional<base::Json>()> read_saved_profile;
  std::function<void(const base::Json& profile)> save_profile;
  std::function<void(const base::Json& profile)> publish_profile;  // the copy the engine and pages read
  std::function<void()> profile_adopted;                           // optional: drop estimates of old monitors
  std::function<base::Json()> panel_types;                         // the user's choices, or null
  std::function<base::Json()> bios_check;                          // the analysis' BiosCheck, or null
  PanelEstimator estimate_panel;                                   // optional
  std::function<bool(std::function<void()> body)> start_thread;    // false: the system would not start it
};

// The reply of GET /api/sysinfo: the profile with panel estimates, the BIOS verdict, the disk test
// running, why the last reading of the PC failed, whether the background collection runs, whether a
// reading asked for on request runs (`refreshing`), and the hardware changes of this run once the
// background collection has found them (`changes`, else null); {"pending": true} while another
// refresh runs.
base::Json sysinfo_json(SysinfoState& state, const SysinfoServices& services, bool refresh);

// {busy, changes}: the finished background collection's change list, delivered once.
base::Json sysinfo_status(SysinfoState& state);

std::optional<base::Json> cached_sysinfo(SysinfoState& state);

// Collects, adopts and saves a new profile and returns it. When the collection script answered
// nothing, nothing is saved and the failure is kept for the replies; a profile read before stays
// current, else the one collected (which says why in its `error`) is adopted.
base::Json refresh_system_profile(SysinfoState& state, const SysinfoServices& services);

void adopt_system_profile(SysinfoState& state, const SysinfoServices& services, const base::Json& profile);

// The background collection, comparing its profile with `previous`.
void sysinfo_thread(SysinfoState& state, const SysinfoServices& services, const base::Json& previous);

// The services of this PC: the backend's configuration, NVIDIA library and analysis, the data
// folder's files, the preference store and the panel estimate. `profile_adopted` is handed in by
// the owner of the cached display-panel estimate (empty while there is none).
SysinfoServices pc_sysinfo_services(std::function<void()> profile_adopted);

}  // namespace vq::hardware
