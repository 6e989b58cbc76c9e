// A plain HTTP client on a loopback socket that sends exactly the bytes a test gives, to try the server
// with broken requests too.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vq::app::testing {

struct RawReply {
  int status = 0;
  std::string head;  // status line and headers
  std::string body;
};

class LoopbackClient {
 public:
  explicit LoopbackClient(std::uint16_t port);
  ~LoopbackClient();

  bool connected() const;
  bool send(std::string_view bytes);
  void close_sending();

  // One reply (header, then a body of Content-Length bytes), or nothing when the connection closed or
  // the time ran out first.
  std::optional<RawReply> read_reply(std::chrono::milliseconds limit = std::chrono::seconds(10));

  // True when the server closes the connection within the time.
  bool closed_by_server(std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One whole GET with Host 127.0.0.1 on a fresh connection.
std::optional<RawReply> fetch(std::uint16_t port, std::string_view target,
                              std::string_view extra_headers = {});

std::string header_in(const RawReply& reply, std::string_view name);

}  // namespace vq::app::testing
