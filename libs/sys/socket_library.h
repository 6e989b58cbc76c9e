// The Windows sockets library, started once for the whole program.
#pragma once

namespace vq::sys {

// Starts the sockets library on the first call; whether it started. The program never stops it.
bool winsock_ready();

}  // namespace vq::sys
