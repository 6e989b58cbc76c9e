/*
 * Moves streaming apps to the efficiency cores while a game runs and puts their old affinity back
 * afterwards. stream_affinity_game_started makes the first pass, and stream_affinity_upkeep
 * repeats it at intervals or, once the game is gone, calls stream_affinity_restore. The guarded
 * state holds the list of changes and the time of the last pass, and the list is mirrored in a
 * file. A change must reach that file before the process is touched.
 */
#include "gamemode/stream_affinity.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "base/unicode.h"
#include "core/data_folder.h"
#include "core/process_priority.h"
#include "core/processes.h"
#include "core/program_log.h"
#include "core/state_files.h"
#include "gamemode/game_session.h"
#include "gamemode/protection_now.h"
#include "sys/efficiency_mask.h"

namespace vq::gamemode {
namespace {

constexpr auto kUpkeepPeriod = std::chrono::seconds(5);

std::filesystem::path state_file() { return core::data_dir() / kStreamAffinityFile; }

// An empty list is stored as no file at all. The result is true when the file matches the list;
// write_json_atomic returns a true value on failure, hence the negation.
bool write_changes(const std::vector<AffinityChange>& changes) {
  if (changes.empty()) {
    std::error_code ignored;
    std::filesystem::remove(state_file(), ignored);
    return true;
  }
  return !core::write_json_atomic(state_file(), affinity_changes_json(changes));
}

bool is_streaming(const GameSessionState& session, const std::string& exe) {
  if (!session.hooks.app_kind) return false;
  const auto kind = session.hooks.app_kind(exe);
  return kind && *kind == "stream";
}

// Matches pid and creation time together, so a new process that got an old pid is not taken for
// one already moved.
bool already_moved(const std::vector<AffinityChange>& changed, const core::ProcInfo& process) {
  return std::any_of(changed.begin(), changed.end(), [&](const AffinityChange& c) {
    return c.pid == process.pid && c.create == process.create_time;
  });
}

}  // namespace

base::Json affinity_changes_json(std::span<const AffinityChange> changes) {
  base::Json list = base::Json::array();
  for (const auto& change : changes) {
    base::Json entry{
        {"pid", change.pid}, {"name", change.name}, {"create", change.create}, {"orig", change.orig}};
    if (change.prio) entry["prio"] = *change.prio;
    list.push_back(std::move(entry));
  }
  return list;
}

base::Guarded<StreamAffinityState>& stream_affinity_state() {
  static base::Guarded<StreamAffinityState> state;
  return state;
}

// Looks each change up in a single process snapshot. A process that has ended, or whose pid now
// belongs to another, is skipped, so that no stranger gets the old mask.
std::size_t restore_affinities(std::span<const AffinityChange> changes) {
  if (changes.empty()) return 0;
  std::map<std::uint32_t, core::ProcInfo> running;
  for (auto& process : core::list_processes_detailed()) running[process.pid] = std::move(process);
  std::size_t restored = 0;
  for (const auto& change : changes) {
    if (change.orig == 0) continue;
    const auto found = running.find(change.pid);
    if (found == running.end() || found->second.create_time != change.create ||
        !base::ascii_iequals(found->second.name, change.name))
      continue;
    // Priority is touched only after the affinity went back, and a failure to set it does not
    // lower the count.
    if (!core::set_process_affinity(change.pid, change.orig)) continue;
    if (change.prio) (void)core::set_process_priority_class(change.pid, *change.prio);
    ++restored;
  }
  return restored;
}

void stream_affinity_apply() {
  const std::uint64_t mask = sys::efficiency_affinity_mask();
  const SharedGameSession session = game_session();
  if (mask == 0 || !session) return;
  const auto list = core::list_processes_detailed();
  const auto protect = protected_pids_now(list, gsession_keep_set());
  // Held for the whole pass, so that the list and its file change together and a restore cannot
  // take the list halfway.
  auto state = stream_affinity_state().lock();
  for (const auto& process : list) {
    if (protect.contains(process.pid) || !is_streaming(*session, process.name)) continue;
    if (already_moved(state->changed, process)) continue;
    const auto orig = core::process_affinity_mask(process.pid);
    if (!orig || *orig == mask) continue;
    // Recorded first, moved last. If the move itself fails the record stays: this process is not
    // tried again, and the restore just sets the mask it already had.
    state->changed.push_back({process.pid, process.name, process.create_time, *orig, std::nullopt});
    if (!write_changes(state->changed)) {
      // Without its record the move could not be undone after a crash.
      state->changed.pop_back();
      continue;
    }
    (void)core::set_process_affinity(process.pid, mask);
  }
}

void stream_affinity_restore() {
  std::vector<AffinityChange> changed;
  {
    auto state = stream_affinity_state().lock();
    // Taking the list out in one step means that a second call finds it empty and does not restore
    // twice.
    changed.swap(state->changed);
  }
  // This return also leaves the file alone, so a record from an earlier run is not deleted here.
  if (changed.empty()) return;
  const std::size_t restored = restore_affinities(changed);
  std::error_code ignored;
  std::filesystem::remove(state_file(), ignored);
  core::log_line("Modo Juego: afinidad restaurada en " + std::to_string(restored) + " proceso(s)");
}

void stream_affinity_upkeep(bool game_running) {
  if (!game_running) {
    bool any = false;
    {
      const auto state = stream_affinity_state().lock();
      // Only read here: the lock must end with this block, because stream_affinity_restore takes
      // it again.
      any = !state->changed.empty();
    }
    if (any) stream_affinity_restore();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  {
    auto state = stream_affinity_state().lock();
    if (state->last_run && now - *state->last_run < kUpkeepPeriod) return;
    // Set before the pass, so the period counts from its start: after a pass at 0 s, a tick at 4.9
    // s does nothing and one at 5 s runs.
    state->last_run = now;
  }
  stream_affinity_apply();
}

void stream_affinity_game_started() {
  // Stamped so that the next upkeep tick does not repeat this pass straight away.
  stream_affinity_state().lock()->last_run = std::chrono::steady_clock::now();
  stream_affinity_apply();
}

}  // namespace vq::gamemode
