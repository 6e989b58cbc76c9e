#include "engine/lhm_query.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "sys/loopback_http.h"

namespace vq::engine {
namespace {

constexpr std::string_view kDefaultLhmUrl = "http://127.0.0.1:8085/data.json";
constexpr std::string_view kSchemeMark = "://";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// The CPU temperatures taken before any other, in this order; failing all, the hottest sensor.
constexpr std::array kPreferredCpuTemps{"CPU Package", "Core (Tctl/Tdie)", "Tctl/Tdie", "Core Max",
                                        "Package"};

std::optional<std::uint16_t> parse_port(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (error != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The second blank-separated word of the status line.
std::string_view second_word(std::string_view header) {
  std::size_t at = 0;
  for (int word = 0; word < 2; ++word) {
    while (at < header.size() && is_blank(header[at])) ++at;
    const std::size_t start = at;
    while (at < header.size() && !is_blank(header[at])) ++at;
    if (word == 1) return header.substr(start, at - start);
  }
  return {};
}

std::optional<double> chosen_cpu_temp(const sys::LhmReadings& readings) {
  for (const std::string_view name : kPreferredCpuTemps) {
    for (const auto& [sensor, value] : readings.cpu_temps) {
      if (sensor == name) return value;
    }
  }
  std::optional<double> hottest;
  for (const auto& entry : readings.cpu_temps) {
    if (std::isnan(entry.second)) continue;
    if (!hottest || entry.second > *hottest) hottest = entry.second;
  }
  return hottest;
}

// The GPU with the greatest identity key; of equal keys the later one.
const sys::LhmGpu* chosen_gpu(const std::vector<sys::LhmGpu>& gpus) {
  const sys::LhmGpu* best = nullptr;
  sys::LhmGpuKey best_key;
  for (const sys::LhmGpu& gpu : gpus) {
    const sys::LhmGpuKey key = sys::lhm_gpu_identity(gpu);
    if (best == nullptr || !sys::ranks_below(key, best_key)) {
      best = &gpu;
      best_key = key;
    }
  }
  return best;
}

base::Json optional_number(const std::optional<double>& value) {
  return value ? base::json_number(*value) : base::Json();
}

}  // namespace

std::uint16_t lhm_port_of(const base::Json* lhm_url) {
  const std::string_view url = base::json_text(lhm_url).value_or(kDefaultLhmUrl);
  const std::size_t mark = url.find(kSchemeMark);
  if (mark == std::string_view::npos) return kLhmDefaultPort;
  std::string_view authority = url.substr(mark + kSchemeMark.size());
  authority = authority.substr(0, authority.find(kSchemeMark));
  if (authority.empty()) return kLhmDefaultPort;
  authority = authority.substr(0, authority.find('/'));
  const std::size_t colon = authority.rfind(':');
  const std::string_view port = colon == std::string_view::npos ? authority : authority.substr(colon + 1);
  return parse_port(port).value_or(kLhmDefaultPort);
}

std::string lhm_request_text() {
  return "GET /data.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

std::optional<std::string> decode_chunked_body(std::string_view body) {
  std::string decoded;
  std::size_t at = 0;
  while (at < body.size()) {
    const std::size_t line_end = body.find(kLineEnd, at);
    if (line_end == std::string_view::npos) return std::nullopt;
    std::string_view size_text = body.substr(at, line_end - at);
    size_text = trimmed(size_text.substr(0, size_text.find(';')));
    std::size_t size = 0;
    const auto [end, error] =
        std::from_chars(size_text.data(), size_text.data() + size_text.size(), size, 16);
    if (size_text.empty() || error != std::errc() || end != size_text.data() + size_text.size())
      return std::nullopt;
    if (size == 0) break;
    const std::size_t data_start = line_end + kLineEnd.size();
    if (size > body.size() - data_start) return std::nullopt;
    decoded.append(body.substr(data_start, size));
    at = data_start + size + kLineEnd.size();
  }
  return decoded;
}

std::optional<base::Json> lhm_reply_json(std::string_view reply) {
  const std::size_t header_end = reply.find(kHeaderEnd);
  if (header_end == std::string_view::npos) return std::nullopt;
  const std::string header = base::to_lower_utf8(base::repair_utf8(reply.substr(0, header_end)));
  if (!header.starts_with("http/1.") || second_word(header) != "200") return std::nullopt;

  const std::string_view body = reply.substr(header_end + kHeaderEnd.size());
  if (header.find("transfer-encoding: chunked") != std::string::npos) {
    const std::optional<std::string> decoded = decode_chunked_body(body);
    if (!decoded) return std::nullopt;
    return base::parse_json(*decoded);
  }
  return base::parse_json(body);
}

base::Json hw_monitor_reading(const sys::LhmReadings& readings) {
  base::Json cpu_temps = base::Json::object();
  for (const auto& [name, value] : readings.cpu_temps) cpu_temps[name] = base::json_number(value);
  base::Json core_clocks = base::Json::array();
  for (const double clock : readings.core_clocks) core_clocks.push_back(base::json_number(clock));

  base::Json reading = base::Json::object();
  reading["cpu_temps"] = std::move(cpu_temps);
  reading["core_clocks"] = std::move(core_clocks);
  reading["cpu_power"] = optional_number(readings.cpu_package_power);
  reading["gpu_hotspot"] = nullptr;
  reading["gpu"] = base::Json::object();
  if (const sys::LhmGpu* gpu = chosen_gpu(readings.gpus)) {
    const base::Json* hotspot = base::json_member(gpu->sensors, "hotspot");
    reading["gpu_hotspot"] = hotspot != nullptr ? *hotspot : base::Json();
    reading["gpu"] = gpu->sensors;
  }
  reading["cpu_temp"] = optional_number(chosen_cpu_temp(readings));
  return reading;
}

std::optional<base::Json> query_hw_monitor(std::uint16_t port) {
  const std::optional<std::string> reply = sys::loopback_exchange(port, lhm_request_text());
  if (!reply) return std::nullopt;
  const std::optional<base::Json> tree = lhm_reply_json(*reply);
  if (!tree) return std::nullopt;
  sys::LhmReadings readings;
  sys::lhm_read(*tree, readings);
  return hw_monitor_reading(readings);
}

}  // namespace vq::engine
