// The one process-wide state of the back end: the configuration copy, the optimisation state, the
// analysis results, the NVIDIA library, the recording hotkey and the handles of the live view, the
// recorder and the match store. It is made once at start-up and lives until the process ends; every
// reader before that stops the program.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "base/json.h"
#include "common/live_view.h"
#include "sys/nvml.h"

namespace vq::core {
class Hotkey;
}
namespace vq::recorder {
struct Recorder;
}
namespace vq::matches {
struct MatchStore;
}

namespace vq::common {

// A value published once; later publications are dropped.
template <class T>
class SetOnce {
 public:
  // True when this call filled the slot.
  bool publish(std::shared_ptr<T> value) {
    std::lock_guard guard(mutex_);
    if (value_) return false;
    value_ = std::move(value);
    return true;
  }
  std::shared_ptr<T> get() const {
    std::lock_guard guard(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

struct HotkeyOutcome {
  bool ok = true;
  std::string msg;
};

struct AnalysisStart {
  std::optional<std::chrono::steady_clock::time_point> started;
  bool slow_logged = false;
};

struct WorkerFlags {
  bool running = false;
  bool rerun = false;
};

struct Backend {
  Backend(base::Json configuration, SharedLiveView live_view, std::filesystem::path optimize_file,
          base::Json optimize_state);

  const std::filesystem::path optimize_path;
  base::Guarded<base::Json> optimize;
  const SharedLiveView live;
  base::Guarded<base::Json> config;
  base::Guarded<std::optional<base::Json>> analysis;  // the latest analysis result of this run
  base::Guarded<AnalysisStart> analysis_started;
  base::Guarded<std::optional<base::Json>> saved_analysis;
  base::Guarded<std::optional<std::string>> cfg_game_choice;
  base::Guarded<std::optional<sys::Nvml>> nvml;
  SetOnce<recorder::Recorder> recorder;
  SetOnce<matches::MatchStore> matches;
  SetOnce<core::Hotkey> record_hotkey;
  base::Guarded<HotkeyOutcome> hotkey_result;
  base::Guarded<base::Json> last_record_request{base::Json::object()};
  base::Guarded<WorkerFlags> worker;
  std::atomic<bool> saved_tried{false};
  SetOnce<std::function<void()>> profile_warm_up;  // starts loading the machine profile when none is cached
  // A recording's controller and display latency given the live snapshot, the analysis and the refresh
  // rate; unset while there is no controller test.
  SetOnce<std::function<base::Json(const base::Json& snapshot, const base::Json& analysis_info,
                                   std::optional<double> max_hz)>>
      recording_lag_extra;
};

using SharedBackend = std::shared_ptr<Backend>;

inline constexpr std::string_view kOptimizeFile = "optimizacion.json";

// Ends a program that cannot go on (a component used before start-up made it, a needed thread the
// system would not start) with the text that says why. Once start-up has set the end that tells the
// player, the text goes there; before that, or when that end comes back, the text goes to the
// standard error and the process aborts.
[[noreturn]] void stop_program(std::string_view text);

// The end that tells the player why the program stops and then ends it; start-up sets it as soon as
// the exit routine exists. A stop met while that end runs, on its own thread, aborts at once.
using ProgramEnd = std::function<void(std::string_view text)>;
void set_program_end(ProgramEnd end);

// The optimisation state from optimizacion.json as read: an object, else an empty object.
base::Json optimize_state_from(const std::optional<base::Json>& file);

// Publishes a backend made by the caller; a second call keeps the first. Returns the published one.
SharedBackend publish_backend(SharedBackend backend);

// Makes the backend from the merged configuration and the live view, reading optimizacion.json of
// the data folder, and publishes it. Called once; a second call keeps the first backend.
SharedBackend backend_new(base::Json configuration, SharedLiveView live_view);

// The published backend; stops the program with "backend sin iniciar" before backend_new.
Backend& backend();
SharedBackend shared_backend();

// Its recorder and match store; stop the program with "grabador sin iniciar" or
// "partidas sin iniciar" before start-up filled them.
recorder::Recorder& backend_recorder(Backend& backend);
matches::MatchStore& backend_matches(Backend& backend);

// The NVIDIA library of the back end under its lock, opened on first use. A failed open is kept, so
// the library is tried once per run.
base::Guarded<std::optional<sys::Nvml>>::Locked<std::optional<sys::Nvml>> lock_nvml(Backend& backend);

// The current GPU's description when the back end's library is usable; else {}.
base::Json nvml_snapshot(Backend& backend);

// The `info` of this run's analysis, else of the saved one, else {}; never both locks at once.
base::Json cached_info(Backend& backend);

// The game process the engine follows: null when none; else a copy of its catalogue entry with
// `name` (the executable when it has none) and `path` (null when unknown).
base::Json game_process_info(const LiveView& view);

}  // namespace vq::common
