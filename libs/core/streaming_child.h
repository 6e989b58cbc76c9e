// An outside program whose standard output is read as it comes, for as long as it runs: started
// without a window and with no input, its errors appended to a log file; it ends with the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "core/unique_handle.h"

namespace vq::core {

struct StreamingRequest {
  std::string program;
  std::vector<std::string> args;
  bool pipe_output = true;                         // else standard output is discarded
  std::optional<std::filesystem::path> error_log;  // appended to; else standard error is discarded
};

struct StreamRead {
  enum class Kind { data, end, error };
  Kind kind = Kind::end;
  std::size_t bytes = 0;
};

class StreamingChild {
 public:
  // The system's text when the program cannot start.
  static base::Result<std::unique_ptr<StreamingChild>> start(const StreamingRequest& request);

  StreamingChild(const StreamingChild&) = delete;
  StreamingChild& operator=(const StreamingChild&) = delete;
  ~StreamingChild() = default;

  std::uint32_t pid() const { return pid_; }

  // Waits for output and returns what came, at most the buffer's size; `end` once the child has
  // closed its output (it ended or was terminated) or when the output is not piped. One thread reads;
  // another may terminate the child meanwhile, which ends a pending read.
  StreamRead read(std::span<char> buffer);

  // Asks the system to end the child; a failure (it has ended already) is ignored.
  void terminate();

  // Whether the child has ended, without waiting.
  bool has_ended() const;

  // Waits for the end; the exit code, or nothing when the wait failed.
  std::optional<int> wait();

 private:
  StreamingChild() = default;

  UniqueHandle process_;
  UniqueHandle output_;  // our end of the output pipe; empty when not piped
  std::uint32_t pid_ = 0;
};

}  // namespace vq::core
