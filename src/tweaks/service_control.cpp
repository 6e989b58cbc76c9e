#include "tweaks/service_control.h"

#include <chrono>
#include <thread>

#include "core/child_process.h"
#include "core/registry.h"
#include "tweaks/slim_catalog.h"

namespace vq::tweaks {
namespace {

constexpr std::uint64_t kScLimitSecs = 20;
constexpr std::uint64_t kQueryLimitSecs = 10;
constexpr int kStopPolls = 5;
constexpr int kStopAgainPoll = 2;  // the third round asks a still running service to stop once more
constexpr auto kStopPollPause = std::chrono::milliseconds(500);

std::string_view start_mode(std::int64_t type, bool delayed) {
  if (type == kStartAuto) return delayed ? "delayed-auto" : "auto";
  if (type == kStartDisabled) return "disabled";
  return "demand";
}

std::string service_key(std::string_view name) { return std::string(kServicesKey) + std::string(name); }

std::optional<std::int64_t> registry_number(std::string_view key, std::string_view value) {
  const std::optional<core::RegValue> read = core::reg_read_value("HKLM", key, value);
  if (!read) return std::nullopt;
  if (const auto* dword = std::get_if<core::RegDword>(&*read)) return dword->value;
  if (const auto* qword = std::get_if<core::RegQword>(&*read)) return static_cast<std::int64_t>(qword->value);
  return std::nullopt;
}

bool moved_on(const std::atomic<std::uint64_t>* current, std::uint64_t generation) {
  return current != nullptr && current->load() != generation;
}

void stop_service(std::string_view name) {
  (void)core::run_program("sc.exe", {"stop", std::string(name)}, kScLimitSecs);
}

}  // namespace

bool set_service_start(std::string_view name, std::int64_t type, bool delayed) {
  const core::CmdOutput sc = core::run_program(
      "sc.exe", {"config", std::string(name), "start=", std::string(start_mode(type, delayed))},
      kScLimitSecs);
  if (sc.code == 0) return true;
  const std::string key = service_key(name);
  bool written =
      !core::reg_write_value("HKLM", key, "Start", core::RegDword{static_cast<std::uint32_t>(type)});
  if (type == kStartAuto) {
    written =
        !core::reg_write_value("HKLM", key, "DelayedAutostart", core::RegDword{delayed ? 1u : 0u}) && written;
  }
  return written;
}

ServiceStart read_service_start(std::string_view name) {
  const std::string key = service_key(name);
  ServiceStart start;
  if (const auto type = registry_number(key, "Start")) {
    start.readable = true;
    start.type = *type;
  }
  start.delayed = registry_number(key, "DelayedAutostart").value_or(0);
  return start;
}

bool stop_service_and_wait(std::string_view name, const std::atomic<std::uint64_t>* current,
                           std::uint64_t generation) {
  stop_service(name);
  if (moved_on(current, generation)) return false;
  for (int poll = 0; poll < kStopPolls; ++poll) {
    const std::string state = query_service(name, kQueryLimitSecs);
    if (state.empty() || state.find("STOPPED") != std::string::npos) return true;
    if (poll == kStopAgainPoll && state.find("RUNNING") != std::string::npos) stop_service(name);
    std::this_thread::sleep_for(kStopPollPause);
    if (moved_on(current, generation)) return false;
  }
  return false;
}

void start_service(std::string_view name, std::uint64_t limit_secs) {
  (void)core::run_program("sc.exe", {"start", std::string(name)}, limit_secs);
}

std::string query_service(std::string_view name, std::uint64_t limit_secs) {
  return core::run_program("sc.exe", {"query", std::string(name)}, limit_secs).text;
}

}  // namespace vq::tweaks
