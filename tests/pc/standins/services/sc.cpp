// sc.exe of the test PC: config (start type), start, stop and query of the services in
// service_store.h. A refused config answers 5, as Windows does without rights.
#include <cstdio>
#include <string>

#include "service_store.h"

namespace {

// The exit codes are the Windows error numbers shown in the printed text: 1060 for an unknown
// service, 5 for a refusal. Both checks come before the first write, so a failed config changes
// nothing in the registry.
int config(const std::string& name, const std::string& mode) {
  const auto rows = standin::read_rows("services.txt");
  const int row = standin::find_row(rows, name);
  if (row < 0) {
    std::puts(
        "[SC] OpenService FAILED 1060:\r\n\r\nThe specified service does not exist as an installed service.");
    return 1060;
  }
  // is_refused compares case exactly, so it gets the name as services.txt spells it, not as the
  // caller typed it.
  if (standin::is_refused(rows[row][0])) {
    std::puts("[SC] ChangeServiceConfig FAILED 5:\r\n\r\nAccess is denied.");
    return 5;
  }
  // Any mode not named below, such as demand, keeps 3.
  DWORD start = 3;
  DWORD delayed = 0;
  if (mode == "auto") start = 2;
  if (mode == "delayed-auto") start = 2, delayed = 1;
  if (mode == "disabled") start = 4;
  standin::write_dword(rows[row][0], "Start", start);
  // Plain auto writes 0 here, which clears the delay an earlier delayed-auto left; the other modes
  // leave the value alone.
  if (start == 2) standin::write_dword(rows[row][0], "DelayedAutostart", delayed);
  std::puts("[SC] ChangeServiceConfig SUCCESS");
  return 0;
}

int control(const std::string& verb, const std::string& name) {
  const auto rows = standin::read_rows("services.txt");
  const int row = standin::find_row(rows, name);
  if (row < 0) {
    std::puts(
        "[SC] OpenService FAILED 1060:\r\n\r\nThe specified service does not exist as an installed service.");
    return 1060;
  }
  // A row with fewer than four fields counts as stopped.
  const std::string state = rows[row].size() > 3 ? rows[row][3] : "STOPPED";
  if (verb == "query") {
    std::printf("\r\nSERVICE_NAME: %s\r\n        TYPE               : 10  WIN32_OWN_PROCESS\r\n",
                rows[row][0].c_str());
    std::printf("        STATE              : %s\r\n", state == "RUNNING" ? "4  RUNNING" : "1  STOPPED");
    return 0;
  }
  if (verb == "stop") {
    if (state != "RUNNING") {
      std::puts("[SC] ControlService FAILED 1062:\r\n\r\nThe service has not been started.");
      return 1062;
    }
    standin::set_state(rows[row][0], "STOPPED");
    return 0;
  }
  // Disabled is tested before running: a running service whose Start is 4 answers 1058, not 1056.
  // A missing Start value reads as 3, so the service can start.
  if (standin::read_dword(rows[row][0], "Start", 3) == 4) {
    std::puts(
        "[SC] StartService FAILED 1058:\r\n\r\nThe service cannot be started, either because it is "
        "disabled.");
    return 1058;
  }
  if (state == "RUNNING") {
    std::puts("[SC] StartService FAILED 1056:\r\n\r\nAn instance of the service is already running.");
    return 1056;
  }
  standin::set_state(rows[row][0], "RUNNING");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  standin::log_call(argc, argv);
  if (argc < 3) return 1;
  const std::string verb = argv[1];
  const std::string name = argv[2];
  // A query skips the wait, so the state can be read while a change is held.
  if (verb != "query") standin::wait_while_held(name);
  // The mode is the fifth word, as in "sc config name start= auto"; argv[3] is not looked at.
  if (verb == "config" && argc >= 5) return config(name, argv[4]);
  if (verb == "query" || verb == "stop" || verb == "start") return control(verb, name);
  return 1;
}
