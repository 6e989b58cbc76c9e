// The local UDP ports a process owns, from the system's IPv4 UDP table.
#pragma once

#include <cstdint>
#include <vector>

namespace vq::sys {

// In table order; empty when the process owns none or the table cannot be read.
std::vector<std::uint16_t> udp_ports_of_process(std::uint32_t pid);

}  // namespace vq::sys
