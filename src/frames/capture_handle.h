// What a running capture shares between its reader thread and the engine: the status record, the
// slot of the running PresentMon and the flag that ends the reader.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded.h"
#include "frames/presentmon_process.h"

namespace vq::frames {

inline constexpr std::string_view kStatusStarting = "Iniciando captura de cuadros…";
inline constexpr std::string_view kStatusReconnecting = "Reconectando captura de cuadros…";

struct CaptureStatus {
  std::string status{kStatusStarting};
  std::optional<std::uint32_t> presentmon_pid;  // only while a run is in progress
  std::optional<std::int32_t> exit_code;        // of the last finished run
  double started_at = 0;                        // Unix time the current run started
  bool has_output = false;                      // the current run's CSV header was accepted
};

struct CaptureHandle {
  explicit CaptureHandle(double now) : state(CaptureStatus{.started_at = now}) {}
  base::Guarded<CaptureStatus> state;
};

struct CaptureChild {
  base::Guarded<std::shared_ptr<PresentMonProcess>> process;
  // A session of ours left behind by the run being ended: the reader ends it before the next run
  // starts, so that ending it cannot cut that new run short.
  base::Guarded<std::optional<std::string>> session_to_end;
};

using CaptureStopFlag = std::atomic<bool>;

double capture_started_at(const CaptureHandle& handle);
bool capture_has_output(const CaptureHandle& handle);
std::string capture_status_text(const CaptureHandle& handle);
std::optional<std::uint32_t> capture_presentmon_pid(const CaptureHandle& handle);

// Ends the held PresentMon; it stays in the slot until its reader sees its output end.
void kill_capture_process(CaptureChild& child);

// Has the reader end `session` before its next run; the run in progress is left alone.
void end_session_before_next_run(CaptureChild& child, std::string session);

// Logs the reason, shows the reconnecting status and ends the current run.
void restart_capture(CaptureHandle& handle, CaptureChild& child, std::string_view reason,
                     const std::filesystem::path& presentmon_log);

}  // namespace vq::frames
