// The small HTTP client with which a starting copy talks to the copy that already runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vq::app {

// GETs `path` from 127.0.0.1:`port` over HTTP/1.0 and returns the whole raw reply (status line,
// headers, body; at most 65,536 bytes, invalid UTF-8 replaced by U+FFFD), or nothing when no
// connection could be made or the request not sent. Each wait for data is bounded at 2 s; what
// arrived before a time-out is kept, so an empty text is an answer too.
std::optional<std::string> ask_running_instance(std::uint16_t port, std::string_view path);

}  // namespace vq::app
