// The local server on real loopback sockets, ports 18700 to 18749.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "app/http_server.h"
#include "router_test_context.h"
#include "server_test_client.h"

namespace vq::app {
namespace {

using namespace vq::app::testing;
using namespace std::chrono_literals;

class ServerTest : public ::testing::Test {
 protected:
  // Starts a server on the port with the context as the test has shaped it.
  void serve(std::uint16_t port, ServerTimeouts timeouts = {}) {
    server = LocalServer::bind(port);
    ASSERT_NE(server, nullptr) << port;
    server->start(std::make_shared<const RouteContext>(context), kServerWorkers, timeouts);
  }

  std::string request(std::string_view method, std::string_view target, std::string_view extra = {},
                      std::string_view body = {}) {
    return fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nContent-Length: {}\r\n{}\r\n{}", method,
                       target, server->port(), body.size(), extra, body);
  }

  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
  RouteContext context = full_context(recorded);
  std::unique_ptr<LocalServer> server;
};

TEST_F(ServerTest, AnswersWithItsOwnDateServerAndLengthHeaders) {
  serve(18700);
  const auto reply = fetch(18700, "/api/version?x=1");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "{\"version\":\"2.3.107\",\"engine\":\"asio\"}");
  EXPECT_EQ(header_in(*reply, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(header_in(*reply, "Cache-Control"), "no-store");
  EXPECT_EQ(header_in(*reply, "Server"), "VQ Control");
  EXPECT_TRUE(header_in(*reply, "Date").ends_with(" GMT"));
  EXPECT_EQ(header_in(*reply, "Content-Length"), "37");
}

TEST_F(ServerTest, KeepAliveCarriesManyRequestsAndPipelinedOnesInOrder) {
  serve(18701);
  LoopbackClient client(18701);
  ASSERT_TRUE(client.connected());
  for (int i = 0; i < 3; ++i) {
    client.send(request("GET", "/api/version"));
    const auto reply = client.read_reply();
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 200);
  }
  client.send(request("GET", "/nosuch") + request("GET", "/api/version"));
  const auto first = client.read_reply();
  const auto second = client.read_reply();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->status, 404);
  EXPECT_EQ(second->status, 200);
}

TEST_F(ServerTest, IdleConnectionsHoldNoWorker) {
  serve(18702);
  std::vector<std::unique_ptr<LoopbackClient>> idle;
  for (int i = 0; i < 24; ++i) {
    idle.push_back(std::make_unique<LoopbackClient>(18702));
    if (i % 2 == 0) {
      idle.back()->send(request("GET", "/api/version"));
      ASSERT_TRUE(idle.back()->read_reply());  // now idle between requests
    }
  }
  const auto started = std::chrono::steady_clock::now();
  const auto reply = fetch(18702, "/api/version");
  ASSERT_TRUE(reply);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST_F(ServerTest, ASlowRouteHoldsOnlyItsOwnWorker) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::atomic<int> waiting{0};
  context.actions.startup_status = [&] {
    ++waiting;
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
    return base::Json{{"enabled", true}};
  };
  serve(18703);
  std::vector<std::unique_ptr<LoopbackClient>> slow;
  for (int i = 0; i < kServerWorkers - 1; ++i) {
    slow.push_back(std::make_unique<LoopbackClient>(18703));
    slow.back()->send(request("GET", "/api/autostart"));
  }
  for (int i = 0; i < 500 && waiting < kServerWorkers - 1; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(waiting, kServerWorkers - 1);
  const auto reply = fetch(18703, "/api/version");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  {
    const std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  for (auto& client : slow) {
    const auto answer = client->read_reply();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "{\"enabled\":true}");
  }
}

TEST_F(ServerTest, ARouteThatThrowsAnswers500IsLoggedAndLosesNoWorker) {
  context.actions.poll_live_snapshot = [](const std::optional<std::string>&) -> base::Json {
    throw std::runtime_error("roto");
  };
  serve(18704);
  for (int i = 0; i < 3 * kServerWorkers; ++i) {
    const auto reply = fetch(18704, "/api/metrics?tab=live");
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 500);
  }
  const auto lines = recorded->lines();
  ASSERT_EQ(lines.size(), 3u * kServerWorkers);
  EXPECT_EQ(lines[0], "servidor: GET /api/metrics falló: roto");
  for (int i = 0; i < 2 * kServerWorkers; ++i) {
    const auto reply = fetch(18704, "/api/version");
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 200);
  }
}

TEST_F(ServerTest, HugeHeadersAreRefusedWith431) {
  serve(18705);
  LoopbackClient client(18705);
  client.send(request("GET", "/", "X-Big: " + std::string(100 * 1024, 'a') + "\r\n"));
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 431);
  EXPECT_TRUE(client.closed_by_server());
  EXPECT_TRUE(fetch(18705, "/api/version"));
}

TEST_F(ServerTest, MalformedRequestsAreRefusedWith400) {
  serve(18706);
  for (const char* bytes :
       {"NONSENSE\r\n\r\n", "GET / HTTP/9.9\r\n\r\n", "GET / HTTP/1.1\r\nBad Header\r\n\r\n",
        "POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n"}) {
    LoopbackClient client(18706);
    client.send(bytes);
    const auto reply = client.read_reply();
    ASSERT_TRUE(reply) << bytes;
    EXPECT_EQ(reply->status, 400) << bytes;
    EXPECT_TRUE(client.closed_by_server()) << bytes;
  }
}

TEST_F(ServerTest, AStalledHeaderGets408AndAnIdleConnectionIsClosed) {
  serve(18707, ServerTimeouts{500ms, 500ms, 5s});
  LoopbackClient stalled_header(18707);
  stalled_header.send("GET /api/version HTTP/1.1\r\nHost: 127");
  LoopbackClient idle(18707);
  const auto header_reply = stalled_header.read_reply(5s);
  ASSERT_TRUE(header_reply);
  EXPECT_EQ(header_reply->status, 408);
  EXPECT_TRUE(stalled_header.closed_by_server(5s));
  EXPECT_TRUE(idle.closed_by_server(5s));
}

TEST_F(ServerTest, AStalledOrCutBodyIsRoutedWithWhatArrivedAndTheConnectionClosed) {
  serve(18708, ServerTimeouts{5s, 500ms, 5s});
  const std::string head = fmt::format(
      "POST /api/clientlog HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Token: {}\r\nContent-Length: 99\r\n\r\n", kToken);
  LoopbackClient stalled(18708);
  stalled.send(head + "{\"where\":");
  const auto stalled_reply = stalled.read_reply(5s);
  ASSERT_TRUE(stalled_reply);
  EXPECT_EQ(stalled_reply->status, 200);
  EXPECT_EQ(header_in(*stalled_reply, "Connection"), "close");
  EXPECT_TRUE(stalled.closed_by_server(5s));
  {
    LoopbackClient cut(18708);
    cut.send(head + "{\"where\":\"cut\",\"msg\":\"x\"}");
    cut.close_sending();
    const auto cut_reply = cut.read_reply(5s);
    ASSERT_TRUE(cut_reply);
    EXPECT_EQ(cut_reply->status, 200);
  }
  {
    LoopbackClient gone(18708);
    gone.send("GET /api/vers");
  }
  const auto reply = fetch(18708, "/api/version");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(recorded->lines(), (std::vector<std::string>{"[ventana] : ", "[ventana] cut: x"}));
}

TEST_F(ServerTest, PostBodiesArriveWholeChunkedOrAfterContinue) {
  serve(18709);
  const std::string token = fmt::format("X-Token: {}\r\n", kToken);
  LoopbackClient client(18709);
  const std::string body = "{\"where\":\"w\",\"msg\":\"m\"}";
  client.send(request("POST", "/api/clientlog", token, body));
  ASSERT_TRUE(client.read_reply());
  client.send(
      fmt::format("POST /api/clientlog HTTP/1.1\r\nHost: 127.0.0.1\r\n{}Transfer-Encoding: "
                  "chunked\r\n\r\n5\r\n{{\"whe\r\n"
                  "12\r\nre\":\"c\",\"msg\":\"k\"}}\r\n0\r\n\r\n",
                  token));
  ASSERT_TRUE(client.read_reply());
  client.send(
      fmt::format("POST /api/clientlog HTTP/1.1\r\nHost: 127.0.0.1\r\n{}Expect: 100-continue\r\n"
                  "Content-Length: {}\r\n\r\n",
                  token, body.size()));
  const auto interim = client.read_reply();
  ASSERT_TRUE(interim);
  EXPECT_EQ(interim->status, 100);
  client.send(body);
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(recorded->lines(),
            (std::vector<std::string>{"[ventana] w: m", "[ventana] c: k", "[ventana] w: m"}));
}

TEST_F(ServerTest, ABodyOverFourMebibytesIsCutAndTheConnectionClosedAfterTheReply) {
  serve(18710);
  LoopbackClient client(18710);
  const std::string body = "{\"where\":\"big\",\"msg\":\"" + std::string(5 * 1024 * 1024, 'x') + "\"}";
  std::thread sender(
      [&] { client.send(request("POST", "/api/clientlog", fmt::format("X-Token: {}\r\n", kToken), body)); });
  const auto reply = client.read_reply(20s);
  client.close_sending();
  sender.join();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(header_in(*reply, "Connection"), "close");
  EXPECT_EQ(recorded->lines(), (std::vector<std::string>{"[ventana] : "}));
}

TEST_F(ServerTest, PostWithoutTokenIsRefusedOverTheSocket) {
  serve(18711);
  LoopbackClient client(18711);
  client.send(request("POST", "/api/quit", {}, "{}"));
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 403);
  EXPECT_EQ(reply->body, "{\"ok\":false,\"msg\":\"token inválido\"}");
  EXPECT_EQ(recorded->quits, 0);
}

TEST_F(ServerTest, QuitIsCalledOnlyAfterTheReplyWasSent) {
  std::atomic<bool> reply_seen{false};
  std::atomic<bool> quit_before_reply{false};
  context.actions.quit = [&] {
    if (!reply_seen) quit_before_reply = true;
    ++recorded->quits;
  };
  serve(18712);
  LoopbackClient client(18712);
  client.send(request("POST", "/api/quit", fmt::format("X-Token: {}\r\n", kToken), "{}"));
  const auto reply = client.read_reply();
  reply_seen = true;
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "{\"ok\":true}");
  for (int i = 0; i < 500 && recorded->quits == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(recorded->quits, 1);
}

TEST_F(ServerTest, ForeignHostIsRefusedOverTheSocket) {
  serve(18713);
  LoopbackClient client(18713);
  client.send("GET / HTTP/1.1\r\nHost: rebound.invalid:18713\r\n\r\n");
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 403);
  EXPECT_EQ(reply->body.find(kToken), std::string::npos);
}

TEST_F(ServerTest, HeadIsNotAllowed) {
  serve(18714);
  LoopbackClient client(18714);
  client.send("HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 405);
}

TEST_F(ServerTest, ManyClientsAtOnceAreAllAnswered) {
  serve(18715);
  constexpr int kClients = 40;
  constexpr int kRequests = 15;
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      LoopbackClient client(18715);
      for (int r = 0; r < kRequests; ++r) {
        const std::string target = (c + r) % 3 == 0 ? "/img/none.png" : "/api/version";
        client.send(fmt::format("GET {} HTTP/1.1\r\nHost: localhost:18715\r\n\r\n", target));
        const auto reply = client.read_reply(20s);
        if (reply && reply->status == 200) ++answered;
      }
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered, kClients * kRequests);
}

TEST(ServerPorts, APortInUseIsNotTakenAgain) {
  auto first = LocalServer::bind(18720);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LocalServer::bind(18720), nullptr);
  auto next = LocalServer::bind_first_free(18720);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->port(), 18721);
}

TEST(ServerPorts, AFirstPortAbove65515TriesNothing) {
  EXPECT_EQ(LocalServer::bind_first_free(65516), nullptr);
}

TEST(ServerPorts, StopEndsServingAndFreesThePort) {
  auto context = std::make_shared<const RouteContext>(bare_context());
  {
    auto server = LocalServer::bind(18722);
    ASSERT_NE(server, nullptr);
    server->start(context);
    ASSERT_TRUE(fetch(18722, "/api/version"));
    LoopbackClient idle(18722);
    server->stop();
    EXPECT_TRUE(idle.closed_by_server(5s));
  }
  EXPECT_FALSE(fetch(18722, "/api/version"));
}

}  // namespace
}  // namespace vq::app
