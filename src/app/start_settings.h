// The user's preferences and the live view as start-up loads them, and the affinities an earlier run saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "common/live_view.h"

namespace vq::app {

inline constexpr std::string_view kPreferencesFile = "ajustes.json";
inline constexpr std::string_view kAffinityFile = "stream_afinidad.json";

// The preference object of `ajustes.json` (`file`, as read; nothing when missing or invalid) over the
// configuration's defaults: `alert_beep` from the configuration unless the user chose it, `promo`
// dropped, `rec_duration` and `rec_delay` filled in when absent.
base::Json start_preferences(const base::Json& config, const std::optional<base::Json>& file);

// The live view that start-up creates: the preferences of `ajustes.json` at `preference_file` (`file`
// is that file as read) loaded over the configuration's defaults; the file is not written here.
common::SharedLiveView make_live_view(std::filesystem::path preference_file, const base::Json& config,
                                      const std::optional<base::Json>& file);

// One saved change of a process's CPU affinity in `stream_afinidad.json`.
struct AffinityRecord {
  std::uint64_t pid = 0;
  std::string name;
  std::int64_t create = 0;  // the process's creation time, so that a later process of that id is left alone
  std::uint64_t orig = 0;   // the affinity mask to put back
  std::optional<std::uint32_t> prio;  // the priority class to put back, when it was changed too
};

// The entries of the list that qualify, in list order; the others are skipped.
std::vector<AffinityRecord> load_affinity_records(const base::Json& list);

}  // namespace vq::app
