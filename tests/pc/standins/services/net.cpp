// net.exe of the test PC: start and stop of the services in service_store.h.
#include <string>

#include "service_store.h"

int main(int argc, char** argv) {
  standin::log_call(argc, argv);
  if (argc < 3) return 1;
  const std::string verb = argv[1];
  const auto rows = standin::read_rows("services.txt");
  const int row = standin::find_row(rows, argv[2]);
  if (row < 0) return 2;
  if (verb == "stop") standin::set_state(rows[row][0], "STOPPED");
  if (verb == "start" && standin::read_dword(rows[row][0], "Start", 3) != 4)
    standin::set_state(rows[row][0], "RUNNING");
  return 0;
}
