// Threads the program cannot run without. One that cannot be created ends the program with the
// system's error told to the player, rather than leaving it serving with that part missing and
// saying nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/backend.h"
#include "core/thread.h"

namespace vq::common {

// What starts such a thread: nothing when it started, else the system's words for why it did not.
using NeededThreadStarter =
    std::function<std::optional<std::string>(const std::string& name, std::function<void()> body)>;

// What ends the program with its last words; `stop_program` outside the tests.
using ProgramStop = std::function<void(std::string_view text)>;

// The name of the thread, then Windows' own words for why it would not create it.
inline constexpr std::string_view kNeededThreadFailed =
    "VQ Control tiene que cerrarse: Windows no dejó crear el hilo «{}».\n\n{}\n\nCierra algún programa y "
    "vuelve a abrir VQ Control.";

// Starts `body` on a detached thread, or ends the program with kNeededThreadFailed.
void start_needed_thread(const std::string& name, std::function<void()> body,
                         const NeededThreadStarter& start = core::start_detached_thread_or_error,
                         const ProgramStop& stop = stop_program);

}  // namespace vq::common
