// A stand-in for Windows' shutdown program: it restarts nothing, logs how it was called and answers
// as the real one does, or refuses as it does without administrator rights.
#include <direct.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr const char* kStateFolder = "C:\\ProgramData\\VQStandIns\\shutdown";
constexpr int kAccessDenied = 5;

std::string state_path(const char* file) {
  _mkdir("C:\\ProgramData\\VQStandIns");
  _mkdir(kStateFolder);
  return std::string(kStateFolder) + "\\" + file;
}

void log_call(int argc, char** argv) {
  if (FILE* log = std::fopen(state_path("calls.log").c_str(), "a")) {
    for (int i = 1; i < argc; ++i) std::fprintf(log, i > 1 ? " %s" : "%s", argv[i]);
    std::fprintf(log, "\n");
    std::fclose(log);
  }
}

// The first line of the mode file, read at every call so that a test can change it while the
// program runs.
std::string mode() {
  std::ifstream in(state_path("mode"));
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  log_call(argc, argv);
  if (mode() == "fail") {
    std::printf("Acceso denegado.(5)\n");
    return kAccessDenied;
  }
  return 0;
}
