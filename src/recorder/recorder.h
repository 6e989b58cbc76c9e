// The one capture store of the program: where captures are kept and the locks that guard them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace vq::recorder {

// The size limit of the capture folder when the configuration gives none.
inline constexpr std::int64_t kDefaultCapturesMaxMb = 300;

struct Recorder {
  std::filesystem::path capture_folder;  // `capturas` in the data folder
  std::filesystem::path index_path;      // `indice.json` in the capture folder
  // Unix seconds of the precise system clock; every time the recorder takes comes from it.
  std::function<double()> clock;
  std::int64_t captures_max_mb = kDefaultCapturesMaxMb;
  // Held by every read-modify-write of the index, and with no other recorder lock held.
  std::mutex index_lock;
};

// The recorder of a data folder; its capture folder is created (a failure shows later, when a
// capture cannot be written).
std::shared_ptr<Recorder> new_recorder(const std::filesystem::path& data_folder, std::int64_t captures_max_mb,
                                       std::function<double()> clock);

// The current Unix time with its fraction; 0 before 1970.
double unix_now();

}  // namespace vq::recorder
