/*
 * Drives one blocking loopback connection on top of asynchronous reads, so that each wait can end
 * at a deadline. Received bytes collect in a buffer, from which read_reply cuts one reply at a
 * time and leaves the rest for the next call. Socket errors are turned into return values, which
 * lets a test check for them.
 */
#include "server_test_client.h"

#include <fmt/format.h>

#include <boost/asio.hpp>
#include <vector>

namespace vq::app::testing {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct LoopbackClient::Impl {
  asio::io_context io;
  tcp::socket socket{io};
  // Bytes received but not yet handed out. They may already hold the start of the next reply, so
  // read_reply removes only what it has used.
  std::string pending;
  bool ok = false;
  bool eof = false;

  enum class Read { data, timeout, closed };

  // Reads more bytes into `pending`.
  Read read_more(std::chrono::steady_clock::time_point deadline) {
    if (eof) return Read::closed;
    std::vector<char> chunk(65536);
    // Stays empty until the handler has run, which is how a wait that ran out is told from a
    // finished read.
    std::optional<boost::system::error_code> result;
    std::size_t got = 0;
    socket.async_read_some(asio::buffer(chunk), [&](boost::system::error_code error, std::size_t size) {
      result = error;
      got = size;
    });
    // A context that has run out of work counts as stopped, and without a restart run_for would
    // return at once.
    io.restart();
    const auto now = std::chrono::steady_clock::now();
    io.run_for(deadline > now ? deadline - now : std::chrono::milliseconds(0));
    // The handler writes to locals of this call, so it must have run before the function returns.
    // Cancelling makes it complete, and run waits for that.
    if (!result) {
      boost::system::error_code ignored;
      socket.cancel(ignored);
      io.restart();
      io.run();
    }
    // Bytes are looked at before the error, so data that arrived just before the cancel is kept.
    if (got > 0) {
      pending.append(chunk.data(), got);
      return Read::data;
    }
    if (*result == asio::error::operation_aborted) return Read::timeout;
    eof = true;
    return Read::closed;
  }
};

LoopbackClient::LoopbackClient(std::uint16_t port) : impl_(std::make_unique<Impl>()) {
  boost::system::error_code error;
  impl_->socket.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port), error);
  impl_->ok = !error;
}

LoopbackClient::~LoopbackClient() {
  boost::system::error_code ignored;
  impl_->socket.close(ignored);
}

bool LoopbackClient::connected() const { return impl_->ok; }

bool LoopbackClient::send(std::string_view bytes) {
  boost::system::error_code error;
  asio::write(impl_->socket, asio::buffer(bytes.data(), bytes.size()), error);
  return !error;
}

void LoopbackClient::close_sending() {
  boost::system::error_code ignored;
  impl_->socket.shutdown(tcp::socket::shutdown_send, ignored);
}

std::optional<RawReply> LoopbackClient::read_reply(std::chrono::milliseconds limit) {
  // One deadline covers header and body together, so a slow server cannot stretch the limit with
  // each read.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::size_t end;
  while ((end = impl_->pending.find("\r\n\r\n")) == std::string::npos) {
    if (impl_->read_more(deadline) != Impl::Read::data) return std::nullopt;
  }
  RawReply reply;
  // Keeps the line break after the last header, because header_in accepts only lines that end in
  // one. The erase below drops all four bytes of the separator.
  reply.head = impl_->pending.substr(0, end + 2);
  impl_->pending.erase(0, end + 4);
  // "HTTP/1.1 " is nine characters long, so in "HTTP/1.1 200 OK" the code sits at offsets 9 to 11.
  reply.status = std::stoi(reply.head.substr(9, 3));
  const std::string length = header_in(reply, "Content-Length");
  const std::size_t size = length.empty() ? 0 : std::stoul(length);
  while (impl_->pending.size() < size) {
    if (impl_->read_more(deadline) != Impl::Read::data) return std::nullopt;
  }
  reply.body = impl_->pending.substr(0, size);
  impl_->pending.erase(0, size);
  return reply;
}

bool LoopbackClient::closed_by_server(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    impl_->pending.clear();
    const auto read = impl_->read_more(deadline);
    if (read == Impl::Read::closed) return true;
    if (read == Impl::Read::timeout) return false;
  }
}

std::optional<RawReply> fetch(std::uint16_t port, std::string_view target, std::string_view extra_headers) {
  LoopbackClient client(port);
  if (!client.connected()) return std::nullopt;
  // Each extra header must bring its own line break, since the one after it is the blank line that
  // ends the request.
  client.send(fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\n{}\r\n", target, port, extra_headers));
  return client.read_reply();
}

std::string header_in(const RawReply& reply, std::string_view name) {
  std::size_t at = 0;
  while ((at = reply.head.find("\r\n", at)) != std::string::npos) {
    at += 2;
    const auto colon = reply.head.find(':', at);
    const auto line_end = reply.head.find("\r\n", at);
    // A colon past the line's end belongs to a later header.
    if (colon == std::string::npos || line_end == std::string::npos || colon > line_end) continue;
    std::string header = reply.head.substr(at, colon - at);
    if (header.size() == name.size() &&
        std::equal(header.begin(), header.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      std::string value = reply.head.substr(colon + 1, line_end - colon - 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      return value;
    }
  }
  return {};
}

}  // namespace vq::app::testing
