// Windows System Restore points: one made on a worker thread before optimising, and how old the
// newest one of the machine is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"
#include "core/thread.h"

namespace vq::tweaks {

struct RestorePointFacts {
  bool busy = false;
  std::string last_result;
  // Whether the last finished creation made its point; none before the first one ends.
  std::optional<bool> last_ok;
  std::optional<base::Json> info;  // {when, age_min, desc, at}
  bool info_read = false;
  // Why the last read of the machine's points gave no answer; empty when it gave one. A machine
  // without points and one whose points could not be listed are told apart by it.
  std::string read_error;
  bool info_reading = false;  // the first read of the run is on its way
  // Reads are numbered as they begin: one that ends after a later one has stored its info keeps quiet.
  std::uint64_t reads_begun = 0;
  std::uint64_t read_stored = 0;
  // Where the creation-frequency setting's old value is kept while a creation has it lifted; with
  // no file it is kept only in memory.
  std::filesystem::path frequency_record;
};

using RestorePointState = base::Guarded<RestorePointFacts>;

RestorePointState& restore_point_state();

// POST /api/restorepoint: starts a creation unless one runs.
base::Json api_restorepoint(RestorePointState& state);
base::Json api_restorepoint();

// GET /api/restorepoint: {running, last, age_min, recent, msg, pending, created, read_error}. The first view
// of a run starts the read of the machine's newest point on a thread of its own (here, when none starts) and,
// like every view until that read has ended, answers at once with `pending` true.
base::Json restorepoint_view(RestorePointState& state, double now, const core::ThreadStarter& start_thread);
base::Json restorepoint_view();

// What one read of the newest point gave: the point, none, or why Windows could not list them.
struct RestorePointRead {
  std::optional<base::Json> point;  // {when, age_min, desc}
  std::string error;                // empty when the read answered
};
RestorePointRead judge_restore_point_read(const std::optional<base::Json>& printed);

// The body of the worker thread.
void create_restore_point(RestorePointState& state);
void refresh_restore_point_info(RestorePointState& state);

// Windows makes at most one point a day unless its creation-frequency setting is 0: a creation sets
// it to 0 and records the value it had first. At start-up and exit this puts back a value that a run
// ended before it could, and forgets the record.
inline constexpr char kRestoreFrequencyRecordFile[] = "punto_restauracion_frecuencia.json";
void repair_restore_frequency(const std::filesystem::path& record_file);
void repair_restore_frequency();

}  // namespace vq::tweaks
