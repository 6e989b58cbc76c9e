// What the network diagnostics send and read through the machine, as plain functions, so that every
// loop's pass can be played with scripted answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::network {

// One ICMP echo: the round-trip time in ms (at least 0.5), nothing when unanswered.
using EchoFn = std::function<std::optional<double>(const std::string& host, std::uint32_t timeout_ms)>;

struct HopAnswer {
  std::string address;  // the answering node, dotted
  double rtt_ms = 0.5;
  bool reached = false;  // the destination itself answered
};

// One echo with a limited time-to-live towards a dotted address.
using HopFn = std::function<std::optional<HopAnswer>(const std::string& host, std::uint8_t ttl,
                                                     std::uint32_t timeout_ms)>;

// A GET of a URL whose body is JSON, answered only below status 400.
using GetJsonFn = std::function<std::optional<base::Json>(const std::string& url)>;

// The state files of the network diagnostics.
struct StateFiles {
  std::function<std::optional<base::Json>(const std::filesystem::path&)> read_json;
  // Replaces a file whole through a staging file and a rename; false when it failed.
  std::function<bool(const std::filesystem::path&, std::string_view text)> replace_text;
};

}  // namespace vq::network
