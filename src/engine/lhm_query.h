// Asking the hardware monitor for its sensor tree: the port taken from the `lhm_url` setting, the
// request, the reply checked and unpacked, and the readings the sampler keeps from the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "sys/lhm_sensors.h"

namespace vq::engine {

inline constexpr std::uint16_t kLhmDefaultPort = 8085;

// The port of the setting's value; 8085 for anything that does not name one. The host and the path
// of the setting are never used: the monitor is always asked on 127.0.0.1 for /data.json.
std::uint16_t lhm_port_of(const base::Json* lhm_url);

// GET /data.json with a Host header and Connection: close.
std::string lhm_request_text();

// The JSON of a reply: status line HTTP/1.x 200, the body unchunked when the header says so, and one
// JSON value. Nothing for anything else.
std::optional<base::Json> lhm_reply_json(std::string_view reply);

// A chunked body decoded; nothing when it is broken.
std::optional<std::string> decode_chunked_body(std::string_view body);

// The `HwMonitorReading` of one walk of the tree: {cpu_temps, core_clocks, cpu_power, gpu_hotspot,
// gpu, cpu_temp}.
base::Json hw_monitor_reading(const sys::LhmReadings& readings);

// The whole query: ask the monitor on the port and read its tree; nothing when it does not answer
// as expected.
std::optional<base::Json> query_hw_monitor(std::uint16_t port);

}  // namespace vq::engine
