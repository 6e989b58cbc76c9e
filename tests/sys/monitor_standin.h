// The hardware monitor's stand-in serving its sensor tree on a port of the test's own, ended with the
// test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace vq::sys {

class MonitorStandIn {
 public:
  explicit MonitorStandIn(std::uint16_t port) {
    std::wstring command = L"LibreHardwareMonitor.exe --port " + std::to_wstring(port);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                              nullptr, &startup, &process_) != FALSE;
  }
  ~MonitorStandIn() {
    if (!started_) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  MonitorStandIn(const MonitorStandIn&) = delete;
  MonitorStandIn& operator=(const MonitorStandIn&) = delete;
  bool started() const { return started_; }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

}  // namespace vq::sys
