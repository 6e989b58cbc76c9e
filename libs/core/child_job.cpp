#include "core/child_job.h"

#include <windows.h>

#include "core/unique_handle.h"

namespace vq::core {

namespace {

// Made once and never closed by the program itself: its handle goes only with the process.
void* child_job() {
  static const UniqueHandle job = [] {
    UniqueHandle made(CreateJobObjectW(nullptr, nullptr));
    if (!made.valid()) return made;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // A helper that explicitly asks for a process of its own outside the job (a browser may) still
    // gets it rather than a refusal; everything else it starts stays inside.
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    if (!SetInformationJobObject(made.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      // A job that would not end its processes with the program is no use: none at all.
      return UniqueHandle();
    }
    return made;
  }();
  return job.get();
}

}  // namespace

bool join_child_job(void* process) {
  void* job = child_job();
  return job != nullptr && AssignProcessToJobObject(job, process) != FALSE;
}

}  // namespace vq::core
