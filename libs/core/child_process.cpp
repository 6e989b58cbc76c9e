#include "core/child_process.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "base/utf8.h"
#include "base/windows_command_line.h"
#include "core/child_start.h"
#include "core/system_error.h"
#include "core/unique_handle.h"
#include "core/wide.h"

namespace vq::core {
namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kPollPeriodMs = 30;
constexpr DWORD kPipeBuffer = 65536;
// A program the child started may keep the pipes open after the child ended or was killed; its output
// is waited for this long, then the reading stops.
constexpr auto kInheritedPipeGrace = std::chrono::milliseconds(2000);

// The read end of one output pipe, read with overlapped I/O so that one loop serves both streams and
// the child, and a pending read can be cancelled.
class PipeReader {
 public:
  PipeReader() = default;
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;
  ~PipeReader() { cancel(); }

  // Makes the pipe; `write_end` receives the inheritable end for the child.
  bool open(UniqueHandle& write_end) {
    static std::atomic<unsigned> counter{0};
    const std::wstring name = L"\\\\.\\pipe\\vqcontrol-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter.fetch_add(1)) + L"-" +
                              std::to_wstring(GetTickCount64());
    pipe_.reset(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, kPipeBuffer, 0, nullptr));
    if (!pipe_) return false;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    write_end.reset(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!write_end) return false;
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    return static_cast<bool>(event_);
  }

  bool done() const { return done_; }
  void* event() const { return event_.get(); }

  // Issues reads until one is pending or the pipe has ended.
  void pump() {
    while (!done_) {
      if (pending_) {
        DWORD read = 0;
        if (!GetOverlappedResult(pipe_.get(), &overlapped_, &read, FALSE)) {
          if (GetLastError() == ERROR_IO_INCOMPLETE) return;
          finish();  // broken pipe: every writer has closed it
          return;
        }
        pending_ = false;
        bytes_.append(buffer_.data(), read);
        continue;
      }
      ResetEvent(event_.get());
      overlapped_ = OVERLAPPED{};
      overlapped_.hEvent = event_.get();
      DWORD read = 0;
      if (ReadFile(pipe_.get(), buffer_.data(), kPipeBuffer, nullptr, &overlapped_)) {
        // Finished at once; the count comes from the overlapped record, as for a pending read.
        if (GetOverlappedResult(pipe_.get(), &overlapped_, &read, FALSE)) bytes_.append(buffer_.data(), read);
        continue;
      }
      if (GetLastError() == ERROR_IO_PENDING) {
        pending_ = true;
        return;
      }
      finish();
    }
  }

  // Stops a read that is still pending; what was read is kept.
  void cancel() {
    if (pending_) {
      CancelIoEx(pipe_.get(), &overlapped_);
      DWORD read = 0;
      if (GetOverlappedResult(pipe_.get(), &overlapped_, &read, TRUE)) bytes_.append(buffer_.data(), read);
      pending_ = false;
    }
    finish();
  }

  std::string take() { return std::move(bytes_); }

 private:
  void finish() {
    done_ = true;
    pipe_.reset();
  }

  UniqueHandle pipe_;
  UniqueHandle event_;
  OVERLAPPED overlapped_{};
  bool pending_ = false;
  bool done_ = false;
  std::vector<char> buffer_ = std::vector<char>(kPipeBuffer);
  std::string bytes_;
};

struct Child {
  UniqueHandle process;
  PipeReader out;
  PipeReader err;
};

// Starts the child with no window and its output piped; the error text on failure.
std::optional<std::string> start_child(std::string_view program, const std::vector<std::string>& args,
                                       Child& child) {
  UniqueHandle out_write;
  UniqueHandle err_write;
  if (!child.out.open(out_write) || !child.err.open(err_write)) return last_error_text();
  UniqueHandle input = open_null_device(false);
  if (!input) return last_error_text();
  StartedChild started;
  if (auto error = start_child_process(program, args, {input.get(), out_write.get(), err_write.get()},
                                       ChildLife::ends_with_program, started)) {
    return error;
  }
  child.process = std::move(started.process);
  return std::nullopt;
}

// Drains both pipes while the child runs, ends it past the limit, and returns its exit code.
int collect(Child& child, std::optional<std::uint64_t> limit_secs) {
  const auto start = Clock::now();
  std::optional<Clock::time_point> ended_at;
  int code = -1;
  child.out.pump();
  child.err.pump();
  for (;;) {
    if (!ended_at) {
      const DWORD state = WaitForSingleObject(child.process.get(), 0);
      if (state == WAIT_OBJECT_0) {
        DWORD exit_code = 0;
        code = GetExitCodeProcess(child.process.get(), &exit_code) ? static_cast<int>(exit_code) : -1;
        ended_at = Clock::now();
      } else if (state != WAIT_TIMEOUT) {
        code = -1;
        ended_at = Clock::now();
      } else if (limit_secs && std::chrono::duration<double>(Clock::now() - start).count() >
                                   static_cast<double>(*limit_secs)) {
        // A refusal because it has just ended is as good as success; other refusals change nothing.
        TerminateProcess(child.process.get(), 1);
        WaitForSingleObject(child.process.get(), INFINITE);
        code = -1;
        ended_at = Clock::now();
      }
    }
    if (child.out.done() && child.err.done() && ended_at) return code;
    if (ended_at && Clock::now() - *ended_at > kInheritedPipeGrace) {
      child.out.cancel();
      child.err.cancel();
      return code;
    }
    HANDLE waits[3];
    DWORD count = 0;
    if (!child.out.done()) waits[count++] = child.out.event();
    if (!child.err.done()) waits[count++] = child.err.event();
    if (!ended_at) waits[count++] = child.process.get();
    if (count > 0) WaitForMultipleObjects(count, waits, FALSE, kPollPeriodMs);
    child.out.pump();
    child.err.pump();
  }
}

// UTF-8 with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes) {
  if (base::is_valid_utf8(bytes)) return std::string(bytes);
  return base::repair_utf8(bytes);
}

}  // namespace

std::string child_command_line(std::string_view program, const std::vector<std::string>& args) {
  std::string line = base::quote_windows_argument(program);
  for (const std::string& argument : args) {
    line += ' ';
    line += base::quote_windows_argument(argument);
  }
  return line;
}

std::string decode_process_output(std::string_view bytes) {
  if (base::is_valid_utf8(bytes)) return std::string(bytes);
  const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF));
  const int units = MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, nullptr, 0);
  if (units > 0) {
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, wide.data(), units) > 0) return from_wide(wide);
  }
  std::string latin1;
  latin1.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      latin1 += c;
    } else {
      latin1 += static_cast<char>(0xC0 | (byte >> 6));
      latin1 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return latin1;
}

CmdOutput run_program(std::string_view program, const std::vector<std::string>& args,
                      std::uint64_t limit_secs) {
  Child child;
  if (auto error = start_child(program, args, child)) return {-1, std::move(*error)};
  const int code = collect(child, limit_secs);
  return {code, decode_process_output(child.out.take()) + decode_process_output(child.err.take())};
}

CmdOutput run_command(std::string_view program, const std::vector<std::string>& args) {
  Child child;
  if (auto error = start_child(program, args, child)) return {-1, std::move(*error)};
  const int code = collect(child, std::nullopt);
  return {code, lossy_utf8(child.out.take()) + lossy_utf8(child.err.take())};
}

}  // namespace vq::core
