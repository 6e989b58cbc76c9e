// Asking the update server whether a newer signed version exists.
#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "update/update_manifest.h"
#include "updater/updater_state.h"

namespace vq::updater {

inline constexpr double kStartupCheckInterval = 86'400;  // seconds: at most one check a day at start

// The manifest address: VQ_UPDATE_URL when set and not empty, else the build's own (possibly empty).
std::string manifest_address(const UpdateSource& source);

// Fetches version.json and checks its signature under `key`. Without an address nothing is asked.
base::Result<update::FetchedManifest> check_for_update(const UpdateSource& source,
                                                       std::string_view running_version,
                                                       const std::optional<update::PublicKey>& key);

// One check, fetched and judged, with the state's own source and key.
update::UpdateCheckResult fetch_update_offer(const UpdaterState& state);

// One check recorded in the state; nothing when a check or an install is under way.
void run_update_check(UpdaterState& state);
void update_check_thread(SharedUpdater state);

// Whether start-up checks: the last check is over a day old and nothing has started yet.
bool startup_check_due(const UpdaterFields& fields, double now);

// Starts the check thread when it is due and the user's `update_check` allows it.
void start_startup_check(const SharedUpdater& state);

double unix_now();

// The build's own verifying key, as hexadecimal text; empty when the build carries none.
std::string_view built_in_update_key();

}  // namespace vq::updater
