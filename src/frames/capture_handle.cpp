/*
 * Each function here locks a shared member for a single statement, so no two locks are ever held
 * together and separate reads may come from different moments.
 */
#include "frames/capture_handle.h"

#include <fmt/format.h>

#include "core/topic_log.h"

namespace vq::frames {

double capture_started_at(const CaptureHandle& handle) { return handle.state.lock()->started_at; }

bool capture_has_output(const CaptureHandle& handle) { return handle.state.lock()->has_output; }

std::string capture_status_text(const CaptureHandle& handle) { return handle.state.lock()->status; }

std::optional<std::uint32_t> capture_presentmon_pid(const CaptureHandle& handle) {
  return handle.state.lock()->presentmon_pid;
}

void kill_capture_process(CaptureChild& child) {
  const auto process = child.process.lock();
  // An empty slot means there is nothing to end. The lock is held through the call, so the slot
  // cannot change meanwhile.
  if (*process) (*process)->terminate();
}

void end_session_before_next_run(CaptureChild& child, std::string session) {
  *child.session_to_end.lock() = std::move(session);
}

void restart_capture(CaptureHandle& handle, CaptureChild& child, std::string_view reason,
                     const std::filesystem::path& presentmon_log) {
  core::append_log_line(presentmon_log, fmt::format("reinicio: {}", reason));
  // Set before the kill, so that it cannot overwrite a status written after the run ends.
  handle.state.lock()->status = kStatusReconnecting;
  kill_capture_process(child);
}

}  // namespace vq::frames
