// Outgoing HTTP(S) through WinHTTP: the system's proxy, TLS 1.2 or 1.3, one time-out for each phase,
// and every failure as a short Spanish text that says what to check.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace vq::core {

struct HttpResponse {
  std::string body;          // the bytes as received; empty when a sink took them
  std::uint16_t status = 0;  // 0 when it cannot be read; 400 and above are still responses
  std::optional<std::uint64_t> announced_length;  // the Content-Length the server gave, if any
  std::uint64_t received = 0;                     // the body's bytes, whoever took them
  bool stopped = false;  // the sink or the body limit ended the reading, not the server
  // The server ended the body before the length it announced, with no error from the system.
  bool cut_short() const { return !stopped && announced_length && received < *announced_length; }
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Receives each piece of the body (at most 64 KiB); false stops the reading.
using ChunkSink = std::function<bool(std::string_view piece)>;

// Without a sink the body stops growing once it is past this size.
inline constexpr std::size_t kMaxHttpBody = 64u << 20;

// A request; the result is the response or the Spanish text of the failure. The "User-Agent" header
// (any case) names the agent ("VQControl" without one) and is not sent again as a header. A body,
// when given, is sent whole (POST and PUT).
base::Result<HttpResponse> http_request(std::string_view method, std::string_view url,
                                        const HttpHeaders& headers, std::optional<std::string_view> body,
                                        int timeout_ms, const ChunkSink& sink = {});

// GET with a 5 s time-out; the body as JSON when the status is below 400, else nothing.
std::optional<base::Json> http_get_json(std::string_view url, const HttpHeaders& headers);

// The parts of a URL as the client understands it: only "http://" and "https://", lower case.
struct UrlParts {
  bool secure = false;
  std::string host;
  std::uint16_t port = 0;
  std::string path;  // from the first "/", query included; "/" when there is none
};
std::optional<UrlParts> split_url(std::string_view url);

// "error de red N" with, for the codes it knows, the explanation in parentheses; `secure_flags` are
// the flags of a rejected secure connection (12175).
std::string http_error_text(std::uint32_t code, std::uint32_t secure_flags);

}  // namespace vq::core
