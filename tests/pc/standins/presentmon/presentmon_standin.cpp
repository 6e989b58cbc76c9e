// Stands in for PresentMon on the test PC. It accepts PresentMon's options and streams CSV rows in
// real time, in bursts ten times a second (a pipe read is dear under Wine), from a scenario:
//
//   VQ_PM_SCENARIO  smooth (default) | stutter | cpu | capped | die | stall | rubbish
//   VQ_PM_REFUSE    options, separated by commas, that make it refuse to start (exit code 2)
//   VQ_PM_EXIT      the exit code of "die" (default 1)
//   VQ_PM_FPS       the frame rate of "smooth" (default 144)
//   VQ_PM_SPEED     how many seconds of play each second streams (default 1), for the memory bench
//   VQ_PM_REAL_S    seconds streamed in real time before VQ_PM_SPEED applies (default 0)
//   VQ_PM_SURFACES  the game's drawing surfaces (default 1); each one past the first presents a frame
//                   for every tenth of the game's, as an overlay drawn into the game does
//
// Every call is appended to presentmon_calls.log beside the executable. --terminate_existing_session
// ends at once with code 0. With --terminate_on_proc_exit it ends when the --process_id process does.
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
  std::vector<std::string> args;
  std::optional<unsigned long> pid;
  std::string process_name = "cod25-cod.exe";
  std::optional<std::string> output_file;
  bool terminate_existing = false;
  bool terminate_on_exit = false;
};

std::string env(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::wstring widen(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
  return out;
}

std::string narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

Options read_options() {
  Options o;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; i < argc; ++i) o.args.push_back(narrow(argv[i]));
  LocalFree(argv);
  for (std::size_t i = 0; i < o.args.size(); ++i) {
    const std::string& a = o.args[i];
    const bool has_value = i + 1 < o.args.size();
    if (a == "--process_id" && has_value) o.pid = std::strtoul(o.args[++i].c_str(), nullptr, 10);
    if (a == "--process_name" && has_value) o.process_name = o.args[++i];
    if (a == "--output_file" && has_value) o.output_file = o.args[++i];
    if (a == "--terminate_existing_session") o.terminate_existing = true;
    if (a == "--terminate_on_proc_exit") o.terminate_on_exit = true;
  }
  return o;
}

void log_call(const Options& o) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring log(path, n);
  log = log.substr(0, log.find_last_of(L"\\/") + 1) + L"presentmon_calls.log";
  if (FILE* f = _wfopen(log.c_str(), L"ab")) {
    std::string line;
    for (const std::string& a : o.args) {
      if (!line.empty()) line += ' ';
      line += a;
    }
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

bool refused(const Options& o) {
  const std::string refuse = env("VQ_PM_REFUSE", "");
  std::size_t start = 0;
  while (start <= refuse.size()) {
    std::size_t comma = refuse.find(',', start);
    if (comma == std::string::npos) comma = refuse.size();
    const std::string option = refuse.substr(start, comma - start);
    for (const std::string& a : o.args) {
      if (!option.empty() && a == option) return true;
    }
    start = comma + 1;
  }
  return false;
}

bool target_alive(unsigned long pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return false;
  const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
}

// A small deterministic generator, so runs of a scenario repeat.
struct Noise {
  std::uint32_t state = 12345;
  double next() {  // 0 … 1
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

struct Frame {
  double ft, cpu_busy, cpu_wait, gpu_busy;
};

Frame scenario_frame(const std::string& scenario, std::uint64_t index, Noise& noise) {
  const double jitter = (noise.next() - 0.5) * 0.2;
  if (scenario == "stutter") {
    double ft = 10 + jitter;
    if (index % 100 == 99) ft = 45;    // a micro-spike every second
    if (index % 700 == 699) ft = 120;  // a hitch every seven seconds
    return {ft, 0.55 * ft, 0.1 * ft, 0.9 * ft};
  }
  if (scenario == "cpu") {
    const double ft = 11.1 + jitter;
    return {ft, 0.96 * ft, 0.02 * ft, 0.5 * ft};
  }
  if (scenario == "capped") {
    const double ft = 1000.0 / 141 + jitter * 0.05;
    return {ft, 0.4 * ft, 0.45 * ft, 0.55 * ft};
  }
  static const double smooth_fps = std::max(1.0, std::atof(env("VQ_PM_FPS", "144").c_str()));
  const double ft = 1000.0 / smooth_fps + jitter * 144 / smooth_fps;
  return {ft, 0.5 * ft, 0.05 * ft, 0.95 * ft};
}

constexpr const char* kHeader =
    "Application,ProcessID,SwapChainAddress,PresentRuntime,SyncInterval,PresentFlags,AllowsTearing,"
    "PresentMode,"
    "FrameType,MsBetweenPresents,MsBetweenDisplayChange,MsDisplayLatency,MsPCLatency,MsCPUBusy,MsCPUWait,"
    "MsGPULatency,MsGPUBusy,MsAllInputToPhotonLatency\n";

void stream(const Options& o, FILE* out) {
  const std::string scenario = env("VQ_PM_SCENARIO", "smooth");
  std::fputs("Started capture\n", out);
  if (scenario == "rubbish") {
    for (int i = 0; i < 50; ++i) std::fputs("\x01\xFFgarbage;;;not a header\n", out);
    std::fflush(out);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return;
  }
  std::fputs(kHeader, out);
  std::fflush(out);
  const unsigned long pid = o.pid.value_or(GetCurrentProcessId());
  const auto start = std::chrono::steady_clock::now();
  const double speed = std::max(1.0, std::atof(env("VQ_PM_SPEED", "1").c_str()));
  const double real_ms = std::max(0.0, std::atof(env("VQ_PM_REAL_S", "0").c_str())) * 1000;
  const int surfaces = std::max(1, std::atoi(env("VQ_PM_SURFACES", "1").c_str()));
  Noise noise;
  double emitted_ms = 0;
  std::uint64_t index = 0;
  std::string burst;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (o.terminate_on_exit && o.pid && !target_alive(*o.pid)) return;
    const double wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double elapsed_ms = wall_ms <= real_ms ? wall_ms : real_ms + (wall_ms - real_ms) * speed;
    if (scenario == "die" && elapsed_ms > 3000) std::exit(std::atoi(env("VQ_PM_EXIT", "1").c_str()));
    if (scenario == "stall") continue;
    burst.clear();
    while (emitted_ms < elapsed_ms) {
      const Frame f = scenario_frame(scenario, index++, noise);
      emitted_ms += f.ft;
      char row[512];
      std::snprintf(
          row, sizeof row,
          "%s,%lu,0x2A70D2CAC00,DXGI,0,0,1,Hardware: Independent Flip,Application,%.4f,%.4f,%.4f,NA,"
          "%.4f,%.4f,0.3000,%.4f,NA\n",
          o.process_name.c_str(), pid, f.ft, f.ft, f.ft + 4.0, f.cpu_busy, f.cpu_wait, f.gpu_busy);
      burst += row;
      if (index % 10 != 0) continue;
      for (int surface = 1; surface < surfaces; ++surface) {
        std::snprintf(row, sizeof row,
                      "%s,%lu,0x2A70D2CB%03X,DXGI,0,0,1,Composed: Flip,Application,%.4f,%.4f,%.4f,NA,0.2000,"
                      "0.1000,0.1000,0.2000,NA\n",
                      o.process_name.c_str(), pid, surface, 10 * f.ft, 10 * f.ft, 10 * f.ft);
        burst += row;
      }
    }
    if (std::fwrite(burst.data(), 1, burst.size(), out) != burst.size() || std::fflush(out) != 0) return;
  }
}

}  // namespace

int main() {
  const Options o = read_options();
  log_call(o);
  if (o.terminate_existing) return 0;
  if (refused(o)) {
    std::fputs("error: unrecognized option\n", stderr);
    return 2;
  }
  FILE* out = stdout;
  if (o.output_file) {
    out = _wfopen(widen(*o.output_file).c_str(), L"wb");
    if (!out) return 3;
  }
  stream(o, out);
  return 0;
}
