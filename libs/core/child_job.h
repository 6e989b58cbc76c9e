// The job that holds the helpers this program starts (PowerShell, schtasks, powercfg, PresentMon, the
// hardware monitor, the browser that prints a PDF): Windows ends every process in it when the program's
// handle to it closes, which happens when the program ends, however it ends. What is meant to outlive
// the program (an app reopened for the player, a link opened in the browser, the installer of an update,
// the uninstall's delete script) is started outside it.
#pragma once

namespace vq::core {

enum class ChildLife {
  ends_with_program,  // the child, and every process it starts, ends when this program ends
  outlives_program,
};

// Puts a process, started suspended and not yet resumed, into the job. False when Windows refuses: the
// process then runs outside it, as it would have without the job.
bool join_child_job(void* process);

}  // namespace vq::core
