// What was closed for the game, as cerrar_al_jugar.json records it before each close: the apps with
// their executables' paths, and the services that were stopped.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "core/processes.h"
#include "gamemode/play_apps.h"

namespace vq::gamemode {

inline constexpr char kClosedAppsFile[] = "cerrar_al_jugar.json";

struct ClosedApp {
  std::string name;       // executable file name
  std::string exe;        // its full path, UTF-8
  std::uint32_t pid = 0;  // 0: not recorded
  std::int64_t create = 0;
};

struct ClosedRecord {
  std::vector<ClosedApp> apps;
  std::vector<std::string> services;
  bool empty() const { return apps.empty() && services.empty(); }
};

base::Json closed_record_json(const ClosedRecord& record);
// Entries that do not qualify are skipped; anything but an object gives an empty record.
ClosedRecord closed_record_from(const base::Json& file);

// The processes of the apps the user marked to close, leaving out what must never be touched.
std::vector<core::ProcInfo> listed_close_targets(std::span<const core::ProcInfo> list,
                                                 std::span<const PlayApp> apps,
                                                 const std::set<std::uint32_t>& protect);

// The aggressive mode: every process that shows a window of its own and is not protected, and the
// apps of the list that run without one; the game's companions and the untouched apps stay.
std::vector<core::ProcInfo> aggressive_close_targets(std::span<const core::ProcInfo> list,
                                                     const std::set<std::uint32_t>& windowed,
                                                     std::span<const PlayApp> apps,
                                                     const std::set<std::uint32_t>& protect);

// Whether the process an entry of the record names still runs: the same id, started at the same time.
// An entry without an id names none.
bool recorded_process_runs(const ClosedApp& app, std::span<const core::ProcInfo> running);

struct ReopenPlan {
  std::vector<ClosedApp> start;       // one per executable path
  std::vector<ClosedApp> still_open;  // their recorded process still runs: not started again
};

// What the reopening does with each app of the record, given the processes running now. An app comes
// back once the process recorded has ended (a copy asked to close may take a while, or be the copy a
// killed program asked a moment before), unless another copy of it already runs: a process of that
// name that the record does not hold.
ReopenPlan apps_to_reopen(const ClosedRecord& record, std::span<const core::ProcInfo> running);

}  // namespace vq::gamemode
