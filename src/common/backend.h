// The one process-wide state of the back end: the configuration copy, the optimisation state, the
// analysis results, the NVIDIA library, the recording hotkey and the handles of the live view, the
// recorder and the match store. It is made once at start-up and lives until the process ends; every
// reader before that stops the program.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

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
};

using SharedBackend = std::shared_ptr<Backend>;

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

}  // namespace vq::common
