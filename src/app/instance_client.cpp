#include "app/instance_client.h"

#include <fmt/format.h>

#include "app/asio.h"
#include "base/utf8.h"

namespace vq::app {
namespace {

namespace asio = boost::asio;

constexpr std::size_t kMaxReply = 65536;
constexpr int kReceiveTimeoutMs = 2000;

// SO_RCVTIMEO as Windows takes it: a DWORD of milliseconds. A blocking receive then fails after it.
using ReceiveTimeout = asio::detail::socket_option::integer<SOL_SOCKET, SO_RCVTIMEO>;

}  // namespace

std::optional<std::string> ask_running_instance(std::uint16_t port, std::string_view path) {
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  boost::system::error_code error;
  socket.connect({asio::ip::make_address_v4("127.0.0.1"), port}, error);
  if (error) return std::nullopt;
  socket.set_option(ReceiveTimeout(kReceiveTimeoutMs), error);
  if (error) return std::nullopt;
  const std::string request = fmt::format("GET {} HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n", path);
  asio::write(socket, asio::buffer(request), error);
  if (error) return std::nullopt;

  std::string reply;
  char chunk[4096];
  while (reply.size() < kMaxReply) {
    const std::size_t wanted = std::min(sizeof chunk, kMaxReply - reply.size());
    const std::size_t got = socket.read_some(asio::buffer(chunk, wanted), error);
    if (error == asio::error::interrupted) continue;
    reply.append(chunk, got);
    if (error || got == 0) break;  // closed, failed or timed out: keep what arrived
  }
  socket.close(error);
  return base::repair_utf8(reply);
}

}  // namespace vq::app
