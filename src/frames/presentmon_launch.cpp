/*
 * Adapts a streaming child process to the process interface that the reader drives. The launcher
 * starts the child from the request's fields and wraps it, and from then on calls are forwarded to
 * that child, with its read results translated into ReadOutcome.
 */
#include "frames/presentmon_launch.h"

#include "core/streaming_child.h"

namespace vq::frames {
namespace {

class StreamingPresentMon : public PresentMonProcess {
 public:
  explicit StreamingPresentMon(std::unique_ptr<core::StreamingChild> child) : child_(std::move(child)) {}

  std::uint32_t pid() const override { return child_->pid(); }

  // The byte count is passed on for data alone; error and end report 0, and `interrupted` is never
  // returned from here.
  ReadOutcome read(std::span<char> buffer) override {
    const core::StreamRead got = child_->read(buffer);
    switch (got.kind) {
      case core::StreamRead::Kind::data:
        return {ReadOutcome::Kind::data, got.bytes};
      case core::StreamRead::Kind::error:
        return {ReadOutcome::Kind::error, 0};
      case core::StreamRead::Kind::end:
        break;
    }
    return {ReadOutcome::Kind::end, 0};
  }

  void terminate() override { child_->terminate(); }
  bool has_ended() override { return child_->has_ended(); }
  std::optional<int> wait() override { return child_->wait(); }

 private:
  std::unique_ptr<core::StreamingChild> child_;
};

}  // namespace

PresentMonLauncher presentmon_launcher() {
  return [](const LaunchRequest& request) -> base::Result<std::shared_ptr<PresentMonProcess>> {
    base::Result<std::unique_ptr<core::StreamingChild>> started =
        core::StreamingChild::start({request.program, request.args, request.pipe_stdout, request.stderr_log});
    // The error text goes back unchanged; run_presentmon_csv puts it in the status.
    if (!started) return base::failure(started.error());
    return std::shared_ptr<PresentMonProcess>(std::make_shared<StreamingPresentMon>(std::move(*started)));
  };
}

}  // namespace vq::frames
