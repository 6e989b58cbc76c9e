/*
 * Builds the recorder that the capture code shares, and supplies its clock, its name clean-up and
 * its notices. Folder creation and notices are best effort: a failure there does not stop the
 * recorder.
 */
#include "recorder/recorder.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <system_error>

#include "base/unicode.h"
#include "base/utf8.h"
#include "core/program_log.h"

namespace vq::recorder {

std::shared_ptr<Recorder> new_recorder(const std::filesystem::path& data_folder, std::int64_t captures_max_mb,
                                       std::function<double()> clock) {
  auto recorder = std::make_shared<Recorder>();
  recorder->capture_folder = data_folder / "capturas";
  recorder->index_path = recorder->capture_folder / "indice.json";
  // An empty clock falls back to system time; passing another lets the caller control the start
  // and duration checks.
  recorder->clock = clock ? std::move(clock) : std::function<double()>(unix_now);
  recorder->captures_max_mb = captures_max_mb;
  std::error_code ignored;
  std::filesystem::create_directories(recorder->capture_folder, ignored);
  return recorder;
}

std::string capture_name(std::string_view requested) {
  // Trimming comes before the cut, so outer spaces do not use up the permitted length.
  return std::string(base::utf8_prefix(base::trim_white_space(requested), kMaxCaptureName));
}

void notify_recorder_callback(Recorder& recorder, std::string_view text) {
  const auto callback = recorder.callback.lock();
  if (!*callback) return;
  // The callback only signals the event: whatever befalls it, the recording goes on and is saved.
  try {
    (*callback)(text);
  } catch (const std::exception& error) {
    core::log_line(fmt::format("grabación: el aviso «{}» falló: {}", text, error.what()));
  }
}

double unix_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(since).count();
  // A system clock set before 1970 would give a negative time; it is reported as 0.
  return seconds > 0 ? seconds : 0.0;
}

}  // namespace vq::recorder
