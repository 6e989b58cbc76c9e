#include "core/streaming_child.h"

#include <windows.h>

#include "core/child_start.h"
#include "core/system_error.h"

namespace vq::core {
namespace {

// Room in the pipe for a whole burst of output, so that a child that writes in bursts is not held up
// and the reader can take a burst in one read.
constexpr DWORD kPipeBufferBytes = 64 * 1024;

// The error log opened for appending and inheritable; the null device when it cannot be opened.
UniqueHandle open_error_sink(const std::optional<std::filesystem::path>& log) {
  if (log) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    UniqueHandle file(CreateFileW(log->wstring().c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return file;
  }
  return open_null_device(true);
}

}  // namespace

base::Result<std::unique_ptr<StreamingChild>> StreamingChild::start(const StreamingRequest& request) {
  std::unique_ptr<StreamingChild> child(new StreamingChild());

  UniqueHandle output_write;
  if (request.pipe_output) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&read_end, &write_end, &inherit, kPipeBufferBytes))
      return base::failure(last_error_text());
    child->output_.reset(read_end);
    output_write.reset(write_end);
    // Only the child's end is inherited; ours must not be, or the pipe would never report its end.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  } else {
    output_write = open_null_device(true);
  }
  const UniqueHandle input = open_null_device(false);
  const UniqueHandle errors = open_error_sink(request.error_log);
  if (!output_write || !input || !errors) return base::failure(last_error_text());

  StartedChild started;
  if (auto error =
          start_child_process(request.program, request.args, {input.get(), output_write.get(), errors.get()},
                              ChildLife::ends_with_program, started)) {
    return base::failure(std::move(*error));
  }
  child->process_ = std::move(started.process);
  child->pid_ = started.pid;
  return child;
}

StreamRead StreamingChild::read(std::span<char> buffer) {
  if (!output_ || buffer.empty()) return {StreamRead::Kind::end, 0};
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 0x7FFFFFFF));
  if (ReadFile(output_.get(), buffer.data(), wanted, &got, nullptr)) {
    return got > 0 ? StreamRead{StreamRead::Kind::data, got} : StreamRead{StreamRead::Kind::end, 0};
  }
  const DWORD error = GetLastError();
  // Every writer closed the pipe: the child ended or was terminated.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {StreamRead::Kind::end, 0};
  return {StreamRead::Kind::error, 0};
}

void StreamingChild::terminate() {
  if (process_) TerminateProcess(process_.get(), 1);
}

bool StreamingChild::has_ended() const {
  return !process_ || WaitForSingleObject(process_.get(), 0) != WAIT_TIMEOUT;
}

std::optional<int> StreamingChild::wait() {
  if (!process_ || WaitForSingleObject(process_.get(), INFINITE) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
  return static_cast<int>(code);
}

}  // namespace vq::core
