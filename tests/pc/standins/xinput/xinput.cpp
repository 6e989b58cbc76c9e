// A stand-in for XInput: controllers in the first slots whose packet number advances at a known rate,
// as a pad polled at that rate would show it, and the extended capabilities call (ordinal 108) in the
// xinput1_4 build only.
//
// Told what to be by the environment variable VQ_XINPUT_STANDIN, options separated by commas:
//   pads=N      controllers in slots 0 … N−1 (0 to 4; 1 by default)
//   hz=N        reports per second of every controller (500 by default)
//   vid=HEX, pid=HEX   the ids the extended capabilities give (045e and 0b12 by default)
//   wireless    the controllers report a wireless receiver
//   fail=caps   the extended capabilities call fails
// Calls of the capabilities entry are logged, one line each, to
// C:\ProgramData\VQStandIns\xinput\calls.log.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kSuccess = 0;
constexpr DWORD kNotConnected = 1167;  // ERROR_DEVICE_NOT_CONNECTED
constexpr const char* kStateFolder = "C:\\ProgramData\\VQStandIns\\xinput";

struct Options {
  unsigned pads = 1;
  double hz = 500;
  std::uint16_t vid = 0x045E;
  std::uint16_t pid = 0x0B12;
  bool wireless = false;
  bool fail_caps = false;
};

Options read_options() {
  Options options;
  const char* text = std::getenv("VQ_XINPUT_STANDIN");
  const std::string all = text != nullptr ? text : "";
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t comma = all.find(',', start);
    const std::string option =
        all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (option.rfind("pads=", 0) == 0)
      options.pads = static_cast<unsigned>(std::strtoul(option.c_str() + 5, nullptr, 10));
    if (option.rfind("hz=", 0) == 0) options.hz = std::strtod(option.c_str() + 3, nullptr);
    if (option.rfind("vid=", 0) == 0)
      options.vid = static_cast<std::uint16_t>(std::strtoul(option.c_str() + 4, nullptr, 16));
    if (option.rfind("pid=", 0) == 0)
      options.pid = static_cast<std::uint16_t>(std::strtoul(option.c_str() + 4, nullptr, 16));
    if (option == "wireless") options.wireless = true;
    if (option == "fail=caps") options.fail_caps = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return options;
}

const Options& options() {
  static const Options read = read_options();
  return read;
}

double seconds_since_load() {
  static LARGE_INTEGER frequency{};
  static LARGE_INTEGER origin{};
  if (frequency.QuadPart == 0) {
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&origin);
  }
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - origin.QuadPart) / static_cast<double>(frequency.QuadPart);
}

#ifdef VQ_XINPUT_EXTENDED
void log_call(const char* line) {
  CreateDirectoryA("C:\\ProgramData\\VQStandIns", nullptr);
  CreateDirectoryA(kStateFolder, nullptr);
  const std::string path = std::string(kStateFolder) + "\\calls.log";
  if (FILE* file = std::fopen(path.c_str(), "a")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}
#endif

bool connected(DWORD slot) { return slot < options().pads && slot < 4; }

}  // namespace

extern "C" {

__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD slot, void* state) {
  if (!connected(slot) || state == nullptr) return kNotConnected;
  std::memset(state, 0, 16);
  const auto packet = static_cast<DWORD>(seconds_since_load() * options().hz);
  std::memcpy(state, &packet, sizeof packet);
  return kSuccess;
}

#ifdef VQ_XINPUT_EXTENDED
// Exported only by ordinal, as 108, through the module definition file.
DWORD WINAPI XInputGetCapabilitiesEx(DWORD one, DWORD slot, DWORD flags, void* record) {
  (void)one;
  (void)flags;
  log_call("XInputGetCapabilitiesEx");
  if (!connected(slot) || record == nullptr || options().fail_caps) return kNotConnected;
  auto* bytes = static_cast<unsigned char*>(record);
  std::memset(bytes, 0, 32);
  bytes[0] = 1;  // a game pad
  const std::uint16_t caps_flags = options().wireless ? 0x0002 : 0;
  std::memcpy(bytes + 2, &caps_flags, 2);
  std::memcpy(bytes + 20, &options().vid, 2);
  std::memcpy(bytes + 22, &options().pid, 2);
  return kSuccess;
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) (void)seconds_since_load();
  return TRUE;
}

}  // extern "C"
