// The judging half of the NVIDIA driver section, over the run's `info` and plain readings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "gamesettings/dlss_state.h"

namespace vq::checks {

// The NVIDIA driver category is filled only for this exact vendor word of `info`.
bool runs_nvidia_checks(const base::Json& info);

// What the DLSS measurement keeps of the card, the game's display and its upscaler, from `info`
// (game_display, render, gamecfg.entries, gpu_name) and the card's score. An empty GPU name is left out
// so that the name the measurement holds stays.
gamesettings::DlssContext nvidia_dlss_context(const base::Json& info, std::optional<double> gpu_score);

// The game's NVIDIA Reflex setting from the analysed settings' snapshot: true on, false off, null when
// the snapshot does not show it. A member matches when its key, cut at the first " · ", is "NVIDIA Reflex".
base::Json reflex_setting(const base::Json& snapshot);

// The executable names, in session order, of the encoder sessions held by NVIDIA's own processes;
// sessions of processes not in `names` are skipped.
std::vector<std::string> nvidia_encoder_process_names(std::span<const std::uint32_t> session_pids,
                                                      const std::map<std::uint32_t, std::string>& names);

// The facts the driver checks read: {max_hz, reflex_on, gpu_score, enc_procs}. `encoder_processes` is
// sorted and freed of repeats here; nothing gives null (the encoder could not be asked).
base::Json driver_check_facts(const base::Json& info, std::optional<double> gpu_score,
                              std::optional<std::vector<std::string>> encoder_processes);

// The category's one row when the driver's settings session cannot be opened, naming why.
base::Json driver_unreadable_row(std::string_view error);
// The category's one row when the driver checks themselves failed.
base::Json driver_checks_failed_row();

// Copies the driver's frame-rate limit and forced V-Sync from the facts into `info`.fps_caps, and adds
// the driver's limit to `info`.fps_cap_hints when there is one.
void record_driver_caps(base::Json& info, const base::Json& facts);

}  // namespace vq::checks
