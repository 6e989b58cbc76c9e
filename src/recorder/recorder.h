// The one capture store of the program: where captures are kept and the locks that guard them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::recorder {

// The size limit of the capture folder when the configuration gives none.
inline constexpr std::int64_t kDefaultCapturesMaxMb = 300;

// The fewest capture files that the folder's size limit leaves.
inline constexpr std::size_t kMinCapturesKept = 3;

// One stretch of play being recorded. The five per-frame series always have one entry per frame,
// NaN where the frame lacked that reading.
struct Recording {
  std::string name;  // trimmed, at most 60 characters; may be empty
  std::vector<float> ft, gb, cb, cw, il;
  std::vector<float> lat;  // display latency, about one value per four frames
  base::Json present_modes = base::Json::object();
  base::Json samples = base::Json::array();  // one per engine tick
  base::Json events = base::Json::array();   // {t, level, text}
  base::Json vq_active = base::Json::object();
  base::Json duration_set;  // null (no limit), a float of at least 5, or the integer 1800
  base::Json context = base::Json::object();
  std::optional<base::Json> last_top;
  std::map<std::string, double> alert_memory;
  double request_time = 0;
  double start_time = 0;  // nothing is recorded before it
  bool first_sample = false;
};

struct RecorderState {
  std::optional<Recording> recording;
  base::Json last;  // {id, name, frames} of the last capture saved in this run
  // Why the last recording that ended at its set length could not be saved; kept until the next
  // recording takes its first sample or a capture is saved.
  std::optional<std::string> failed_save;
};

struct Recorder {
  std::filesystem::path capture_folder;  // `capturas` in the data folder
  std::filesystem::path index_path;      // `indice.json` in the capture folder
  // Unix seconds of the precise system clock; every time the recorder takes comes from it.
  std::function<double()> clock;
  std::int64_t captures_max_mb = kDefaultCapturesMaxMb;
  base::Guarded<RecorderState> state;
  // Hears "start" and "stop"; set once at start-up.
  base::Guarded<std::function<void(std::string_view)>> callback;
  // Held by every read-modify-write of the index, and with no other recorder lock held.
  std::mutex index_lock;
};

// The recorder of a data folder; its capture folder is created (a failure shows later, when a
// capture cannot be written).
std::shared_ptr<Recorder> new_recorder(const std::filesystem::path& data_folder, std::int64_t captures_max_mb,
                                       std::function<double()> clock);

// The longest name a capture takes, in characters.
inline constexpr std::size_t kMaxCaptureName = 60;

// A requested capture name: trimmed of white space, then its first kMaxCaptureName characters.
std::string capture_name(std::string_view requested);

// Calls the callback with `text` when one is set. A callback that fails is logged and changes nothing
// of the recording.
void notify_recorder_callback(Recorder& recorder, std::string_view text);

// The current Unix time with its fraction; 0 before 1970.
double unix_now();

}  // namespace vq::recorder
