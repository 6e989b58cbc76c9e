// The names of the running event-trace sessions, and stopping the left-over processor session.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vq::sys {

// In the system's order; empty when the query fails (also with more than 64 sessions).
std::vector<std::string> list_trace_sessions();

// Stops "VQControlCPU"; the outcome is ignored.
void stop_cpu_trace_session();

// The session name held in one queried properties block: UTF-16 from its LoggerNameOffset to the
// first NUL or the block's end; empty when the offset lies outside the block.
std::string session_name_in_block(std::span<const std::uint8_t> block);

// 16 bytes from the first 32 hexadecimal digits of a token, in pairs; a pair that is not hex is 0.
std::array<std::uint8_t, 16> guid_bytes_of_token(std::string_view token);

}  // namespace vq::sys
