// The yardstick of the live bench: the least any frame meter does with a game. It starts PresentMon for
// the running game as the program does, reads its rows from the pipe, cuts them into lines and fields
// and reads every number, and does nothing else. It runs until PresentMon ends.
//   vq_bare_reader PRESENTMON.EXE GAME.EXE
// The scenario PresentMon plays comes from its environment, as for the program.
#include <windows.h>
// windows.h first: tlhelp32.h needs its types.
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bare_fields.h"
#include "core/streaming_child.h"

namespace {

constexpr std::size_t kReadBufferBytes = 64 * 1024;  // as the program reads
constexpr DWORD kGameWaitMs = 60'000;

std::optional<DWORD> find_process(const char* exe_name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::wstring wanted(exe_name, exe_name + std::strlen(exe_name));  // an ASCII name
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::optional<DWORD> found;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, wanted.c_str()) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

std::optional<DWORD> wait_for_process(const char* exe_name) {
  for (DWORD waited = 0; waited < kGameWaitMs; waited += 200) {
    if (const std::optional<DWORD> pid = find_process(exe_name)) return pid;
    Sleep(200);
  }
  return std::nullopt;
}

// Cuts whole lines out of the bytes read so far and every field of each into a number; keeps the
// unfinished last line for the next read.
class BareRows {
 public:
  void feed(std::string_view bytes) {
    pending_.append(bytes);
    std::string_view rest = pending_;
    for (std::size_t lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
      take_line(rest.substr(0, lf));
      rest.remove_prefix(lf + 1);
    }
    pending_.erase(0, pending_.size() - rest.size());
  }

  unsigned long long rows() const { return rows_; }
  double sum() const { return sum_; }

 private:
  void take_line(std::string_view line) {
    ++rows_;
    sum_ += vq::bench::sum_of_fields(line);
  }

  std::string pending_;
  unsigned long long rows_ = 0;
  double sum_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vq_bare_reader PRESENTMON.EXE GAME.EXE\n");
    return 2;
  }
  const std::optional<DWORD> game = wait_for_process(argv[2]);
  if (!game) {
    std::fprintf(stderr, "vq_bare_reader: %s did not start\n", argv[2]);
    return 1;
  }
  // The options the program gives a PresentMon that knows them all.
  auto started = vq::core::StreamingChild::start(
      {argv[1],
       {"--process_id", std::to_string(*game), "--output_stdout", "--stop_existing_session", "--session_name",
        "VQControlPM", "--terminate_on_proc_exit", "--no_console_stats", "--track_pc_latency"}});
  if (!started) {
    std::fprintf(stderr, "vq_bare_reader: PresentMon did not start\n");
    return 1;
  }
  std::vector<char> buffer(kReadBufferBytes);
  BareRows rows;
  for (;;) {
    const vq::core::StreamRead got = (*started)->read(std::span<char>(buffer));
    if (got.kind != vq::core::StreamRead::Kind::data) break;
    rows.feed(std::string_view(buffer.data(), got.bytes));
  }
  std::printf("{\"rows\": %llu, \"checksum\": %.1f}\n", rows.rows(), rows.sum());
  return 0;
}
