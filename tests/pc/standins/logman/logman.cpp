// A stand-in for the trace-session tool: a list of session names kept in a file.
#include <direct.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kStateFolder = "C:\\ProgramData\\VQStandIns\\logman";
// The cast keeps all 32 bits, so the value is negative as an int, yet a caller that reads the exit
// code as unsigned sees 0x80300002 again.
constexpr int kNotFound = static_cast<int>(0x80300002U);
constexpr int kAlreadyExists = static_cast<int>(0x803000B7U);
constexpr int kAccessDenied = 5;
constexpr int kBadArguments = 87;

// Every use of the state goes through here, so the folders exist before a file in them is opened.
std::string state_path(const char* file) {
  _mkdir("C:\\ProgramData\\VQStandIns");
  _mkdir(kStateFolder);
  return std::string(kStateFolder) + "\\" + file;
}

// A file that does not exist yet reads as no sessions. Blank lines and a trailing carriage return
// are dropped, so a list edited by hand still matches by name.
std::vector<std::string> read_sessions() {
  std::vector<std::string> sessions;
  std::ifstream in(state_path("sessions.txt"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) sessions.push_back(line);
  }
  return sessions;
}

// Replaces the whole file, so callers pass the full list and not just the change.
void write_sessions(const std::vector<std::string>& sessions) {
  std::ofstream out(state_path("sessions.txt"), std::ios::trunc);
  for (const std::string& name : sessions) out << name << "\n";
}

// Ignores case: after starting "Trace", a start of "trace" reports that it already exists, and a
// stop of "TRACE" removes it.
bool same_name(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

void log_call(int argc, char** argv) {
  if (FILE* log = std::fopen(state_path("calls.log").c_str(), "a")) {
    for (int i = 1; i < argc; ++i) std::fprintf(log, i > 1 ? " %s" : "%s", argv[i]);
    std::fprintf(log, "\n");
    std::fclose(log);
  }
}

int done() {
  std::printf("The command completed successfully.\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Logged before anything can return, so refused and malformed calls are recorded too.
  log_call(argc, argv);
  const char* mode = std::getenv("VQ_LOGMAN_STANDIN");
  // Returns before the list is read, so a refused call leaves the sessions as they were.
  if (mode != nullptr && std::strcmp(mode, "fail") == 0) {
    std::printf("Error:\nAccess is denied.\n");
    return kAccessDenied;
  }
  if (argc < 2) return kBadArguments;
  const std::string verb = argv[1];
  std::vector<std::string> sessions = read_sessions();
  // Looks in the list by reference and returns an iterator into it, which is good only until the
  // list changes.
  const auto named = [&](const std::string& name) {
    return std::find_if(sessions.begin(), sessions.end(),
                        [&](const std::string& s) { return same_name(s, name); });
  };

  // Handled before the check for a name because it needs none. Further arguments are ignored, and
  // the full list is printed.
  if (verb == "query") {
    std::printf("Data Collector Set                      Type                          Status\n");
    for (const std::string& name : sessions)
      std::printf("%-40sTrace                         Running\n", name.c_str());
    return done();
  }
  if (argc < 3) return kBadArguments;
  const std::string name = argv[2];
  if (verb == "stop") {
    const auto found = named(name);
    if (found == sessions.end()) {
      std::printf("Error:\nData Collector Set was not found.\n");
      return kNotFound;
    }
    sessions.erase(found);
    write_sessions(sessions);
    return done();
  }
  // Only the name is kept; options after it have no effect beyond the log.
  if (verb == "start") {
    if (named(name) != sessions.end()) {
      std::printf("Error:\nCannot create a file when that file already exists.\n");
      return kAlreadyExists;
    }
    sessions.push_back(name);
    write_sessions(sessions);
    return done();
  }
  return kBadArguments;
}
