// A running PresentMon as the reader needs it. The Windows side that starts one lives with the other
// child-process code; the reader takes it as a launcher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace vq::frames {

struct ReadOutcome {
  enum class Kind { data, end, interrupted, error };
  Kind kind = Kind::end;
  std::size_t bytes = 0;
};

class PresentMonProcess {
 public:
  virtual ~PresentMonProcess() = default;
  virtual std::uint32_t pid() const = 0;
  // Standard output, when it was piped. May run while another thread calls terminate().
  virtual ReadOutcome read(std::span<char> buffer) = 0;
  // Asks the system to end the process; a failure is ignored.
  virtual void terminate() = 0;
  // Whether the process has ended, without waiting.
  virtual bool has_ended() = 0;
  // Waits for the end; the exit code, or nothing when the wait failed.
  virtual std::optional<int> wait() = 0;
};

struct LaunchRequest {
  std::string program;
  std::vector<std::string> args;
  bool pipe_stdout = true;                          // else standard output is discarded
  std::optional<std::filesystem::path> stderr_log;  // appended to; else standard error is discarded
};

// Starts PresentMon without a console window and with no input; the failure carries the system's text.
using PresentMonLauncher =
    std::function<base::Result<std::shared_ptr<PresentMonProcess>>(const LaunchRequest& request)>;

}  // namespace vq::frames
