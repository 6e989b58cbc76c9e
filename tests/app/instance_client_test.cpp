/*
 * Tests the client that asks an already running instance over loopback, using real sockets and a
 * small server that serves one connection on its own thread. The client has two distinct failures:
 * no value when nobody listens, and an empty text when a listener accepts but never answers.
 */
#include "app/instance_client.h"

#include <gtest/gtest.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <thread>

namespace vq::app {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

const asio::ip::address_v4 kLoopback = asio::ip::make_address_v4("127.0.0.1");

// A loopback port the system just handed out and nobody listens on any more.
std::uint16_t unused_port() {
  asio::io_context context;
  tcp::acceptor acceptor(context, {kLoopback, 0});
  return acceptor.local_endpoint().port();
}

// Listens on a port of the system's choosing, accepts one connection, reads the request head into `request`,
// then sends `reply` (unless `silent`) and closes.
class OneShotServer {
 public:
  // Port 0 lets the system choose. The acceptor listens before the thread starts, so a client that
  // connects early waits in the queue instead of being turned away.
  OneShotServer(std::string reply, bool silent = false) : acceptor_(context_, {kLoopback, 0}) {
    thread_ = std::thread([this, reply = std::move(reply), silent] {
      tcp::socket socket(context_);
      acceptor_.accept(socket);
      asio::streambuf head;
      boost::system::error_code error;
      // The error goes into a variable because an exception leaving the thread's function would
      // end the whole test process.
      asio::read_until(socket, head, "\r\n\r\n", error);
      request_.assign(asio::buffers_begin(head.data()), asio::buffers_end(head.data()));
      if (silent) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      } else {
        asio::write(socket, asio::buffer(reply), error);
      }
      socket.close(error);
    });
  }
  // Joining waits for the one connection to be served, so a test that creates a server must also
  // connect to it, or this blocks in `accept`.
  ~OneShotServer() { thread_.join(); }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  // Filled before the reply is sent; read it only once the client has its answer.
  const std::string& request() { return request_; }

 private:
  asio::io_context context_;
  tcp::acceptor acceptor_;
  std::thread thread_;
  std::string request_;
};

TEST(InstanceClient, NobodyListeningGivesNothingAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ask_running_instance(unused_port(), "/"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(InstanceClient, ReturnsTheWholeRawReply) {
  std::optional<std::string> answer;
  std::string request;
  {
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVQ Control");
    answer = ask_running_instance(server.port(), "/api/show");
    request = server.request();
  }
  EXPECT_EQ(request, "GET /api/show HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVQ Control");
}

TEST(InstanceClient, SilentListenerGivesAnEmptyTextAfterTwoSeconds) {
  OneShotServer server("", true);
  const auto start = std::chrono::steady_clock::now();
  const auto answer = ask_running_instance(server.port(), "/");
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "");
  EXPECT_GE(took, std::chrono::milliseconds(1800));
  EXPECT_LT(took, std::chrono::milliseconds(2900));
}

TEST(InstanceClient, LongReplyIsCutAt64KiB) {
  // Byte 65,536 is the `\xC3` that opens the two-byte é. The cut drops `\xA9` and every `b`, and
  // the lone byte becomes U+FFFD, three bytes long, so the text returned has 65,538 bytes.
  std::string reply(65535, 'a');
  reply += "\xC3\xA9";  // é cut in half at 65,536 bytes
  reply += std::string(100, 'b');
  std::optional<std::string> answer;
  {
    OneShotServer server(reply);
    answer = ask_running_instance(server.port(), "/");
  }
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, std::string(65535, 'a') + "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vq::app
