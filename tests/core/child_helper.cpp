// The test program doubles as the child of the process tests: started with "--vq-child" it follows the
// steps of its other arguments and exits before any test runs.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "base/file_path.h"
#include "core/child_start.h"
#include "core/data_folder.h"
#include "core/wide.h"

namespace {

void write_to(HANDLE stream, const std::string& bytes) {
  DWORD written = 0;
  WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string hex_bytes(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

// Two copies of this program that sleep for `ms`, one ending with this process and one meant to
// outlive it; their pids on a line of stdout, in that order.
void start_sleepers(HANDLE out, const std::string& ms) {
  const vq::core::UniqueHandle input = vq::core::open_null_device(false);
  const vq::core::UniqueHandle output = vq::core::open_null_device(true);
  const vq::core::ChildStreams streams{input.get(), output.get(), output.get()};
  std::string line;
  for (const vq::core::ChildLife life :
       {vq::core::ChildLife::ends_with_program, vq::core::ChildLife::outlives_program}) {
    vq::core::StartedChild started;
    const auto error = vq::core::start_child_process(vq::base::path_to_utf8(vq::core::executable_path()),
                                                     {"--vq-child", "sleep:" + ms}, streams, life, started);
    line += (error ? std::string("0") : std::to_string(started.pid)) + " ";
  }
  write_to(out, line + "\n");
}

// Steps: out:TEXT, err:TEXT, outhex:HEX, errhex:HEX, args (each argument on a line of stdout),
// sleep:MS, exit:CODE, sleepers:MS.
[[maybe_unused]] const bool kRunAsChild = [] {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2 || std::wstring(arguments[1]) != L"--vq-child") return false;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  unsigned code = 0;
  for (int i = 2; i < count; ++i) {
    const std::string step = vq::core::from_wide(arguments[i]);
    const std::size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (verb == "out") write_to(out, value);
    if (verb == "err") write_to(err, value);
    if (verb == "outhex") write_to(out, hex_bytes(value));
    if (verb == "errhex") write_to(err, hex_bytes(value));
    if (verb == "sleep") Sleep(static_cast<DWORD>(std::stoul(value)));
    if (verb == "sleepers") start_sleepers(out, value);
    if (verb == "exit") code = static_cast<unsigned>(std::stoul(value));
    if (verb == "args") {
      for (int j = 2; j < count; ++j) write_to(out, vq::core::from_wide(arguments[j]) + "\n");
    }
    if (verb == "stdin") {
      char buffer[16];
      DWORD read = 0;
      const BOOL ok = ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr);
      write_to(out, "stdin " + std::to_string(ok ? read : 999) + "\n");
    }
  }
  ExitProcess(code);
}();

}  // namespace
