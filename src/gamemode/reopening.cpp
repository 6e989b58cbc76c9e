/*
 * Runs reopening work on background threads, at most one per record, and lets a caller wait for
 * them all. start_reopening claims the record under the mutex and starts the thread; there the
 * destructor of Finished gives the record back and wakes wait_for_reopen. processes_once_ended
 * uses none of that state and only polls the process list.
 */
#include "gamemode/reopening.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/thread.h"

namespace vq::gamemode {
namespace {

// How long the reopening waits for recorded processes still running to end, and how often it looks.
constexpr auto kEndingWait = std::chrono::seconds(10);
constexpr auto kEndingLook = std::chrono::milliseconds(250);

// `running` equals the number of true entries in `under_way`; both change together under `mutex`.
struct Reopenings {
  std::mutex mutex;
  std::condition_variable done;
  std::array<bool, 2> under_way{};  // by ReopenRecord
  int running = 0;
};

Reopenings& reopenings() {
  static Reopenings state;
  return state;
}

void finish(ReopenRecord record) {
  Reopenings& state = reopenings();
  const std::lock_guard guard(state.mutex);
  state.under_way[static_cast<std::size_t>(record)] = false;
  --state.running;
  state.done.notify_all();
}

// Marks the reopening as over however its work ends.
class Finished {
 public:
  explicit Finished(ReopenRecord record) : record_(record) {}
  Finished(const Finished&) = delete;
  Finished& operator=(const Finished&) = delete;
  ~Finished() { finish(record_); }

 private:
  ReopenRecord record_;
};

}  // namespace

bool start_reopening(ReopenRecord record, const std::string& thread_name, std::function<void()> work) {
  Reopenings& state = reopenings();
  {
    const std::lock_guard guard(state.mutex);
    bool& busy = state.under_way[static_cast<std::size_t>(record)];
    if (busy) return false;
    // Claimed before the thread exists, so that a second call arriving in between is refused.
    busy = true;
    ++state.running;
  }
  const bool started = core::start_detached_thread(thread_name, [record, work = std::move(work)] {
    const Finished finished{record};
    work();
  });
  // Without a thread no Finished is made, so the claim is given back here; otherwise the record
  // would stay busy for good.
  if (!started) finish(record);
  return started;
}

bool wait_for_reopen(std::chrono::milliseconds limit) {
  Reopenings& state = reopenings();
  std::unique_lock lock(state.mutex);
  // The condition is tested before sleeping, so with nothing under way this returns true at once.
  return state.done.wait_for(lock, limit, [&] { return state.running == 0; });
}

std::vector<core::ProcInfo> processes_once_ended(std::span<const ClosedApp> recorded) {
  const auto deadline = std::chrono::steady_clock::now() + kEndingWait;
  for (;;) {
    std::vector<core::ProcInfo> running = core::list_processes_detailed();
    const bool ending = std::any_of(recorded.begin(), recorded.end(), [&](const ClosedApp& app) {
      return recorded_process_runs(app, running);
    });
    // After the deadline the list may still hold recorded processes.
    if (!ending || std::chrono::steady_clock::now() >= deadline) return running;
    std::this_thread::sleep_for(kEndingLook);
  }
}

}  // namespace vq::gamemode
