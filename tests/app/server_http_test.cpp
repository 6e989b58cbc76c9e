// The local server on real loopback sockets, 50 ports from VQ_TEST_PORT_BASE (18700 when unset).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "app/http_server.h"
#include "app/route_tables.h"
#include "base/json.h"
#include "eventually.h"
#include "router_test_context.h"
#include "server_test_client.h"

namespace vq::app {
namespace {

using namespace vq::app::testing;
using namespace std::chrono_literals;

// Two copies of these tests on one machine each take their own ports.
std::uint16_t test_port(int offset) {
  constexpr std::uint16_t kDefaultBase = 18700;
  std::uint16_t base = kDefaultBase;
  if (const char* text = std::getenv("VQ_TEST_PORT_BASE")) {
    const std::string_view digits(text);
    std::uint16_t parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // The whole text must be a number: "18700x", an empty value or 70000, which does not fit 16
    // bits, leave the default. The upper bound of 65485 keeps base plus any offset below 50 within
    // the port range.
    if (error == std::errc() && end == digits.data() + digits.size() && parsed <= 65535 - 50) base = parsed;
  }
  return static_cast<std::uint16_t>(base + offset);
}

// A server started with few workers leaves fewer places of long work to the tests after it.
struct FullLongWorkAtTheEnd {
  // The count is shared by the whole process. A destructor restores it even when a failed ASSERT
  // leaves the test early.
  ~FullLongWorkAtTheEnd() { long_work_places().set_count(kLongWorkAtOnce); }
};

// A test first shapes context, then calls serve, then talks to the port through real clients. Each
// test uses port offsets of its own, so a port that is slow to come free does not disturb the next
// test.
class ServerTest : public ::testing::Test {
 protected:
  // Starts a server on the port with the context as the test has shaped it.
  void serve(std::uint16_t port, ServerTimeouts timeouts = {}) {
    // bind gives null when the port is taken.
    server = LocalServer::bind(port);
    ASSERT_NE(server, nullptr) << port;
    // The server gets its own copy of the context, so changes a test makes after this call do not
    // reach it.
    server->start(std::make_shared<const ServerContext>(context), kServerWorkers, timeouts);
  }

  // Content-Length is taken from body and sent as 0 when there is none. extra must consist of
  // whole header lines, each with its own \r\n, because the blank line that ends the header
  // follows directly.
  std::string request(std::string_view method, std::string_view target, std::string_view extra = {},
                      std::string_view body = {}) {
    return fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nContent-Length: {}\r\n{}\r\n{}", method,
                       target, server->port(), body.size(), extra, body);
  }

  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
  ServerContext context = full_context(recorded);
  // Declared last, so it goes before recorded and context. It still outlives the local variables
  // of the test body: a test whose actions use locals must see those calls finished, or stop the
  // server itself, before it returns.
  std::unique_ptr<LocalServer> server;
};

TEST_F(ServerTest, AnswersWithItsOwnDateServerAndLengthHeaders) {
  serve(test_port(0));
  const auto reply = fetch(test_port(0), "/api/version?x=1");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "{\"version\":\"2.3.107\",\"engine\":\"asio\"}");
  EXPECT_EQ(header_in(*reply, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(header_in(*reply, "Cache-Control"), "no-store");
  EXPECT_EQ(header_in(*reply, "Server"), "VQ Control");
  EXPECT_TRUE(header_in(*reply, "Date").ends_with(" GMT"));
  // The length in bytes of the body above; another version text in bare_context changes it.
  EXPECT_EQ(header_in(*reply, "Content-Length"), "37");
}

TEST_F(ServerTest, KeepAliveCarriesManyRequestsAndPipelinedOnesInOrder) {
  serve(test_port(1));
  // One client for all requests: if the server closed after a reply, the next read would fail.
  LoopbackClient client(test_port(1));
  ASSERT_TRUE(client.connected());
  for (int i = 0; i < 3; ++i) {
    client.send(request("GET", "/api/version"));
    const auto reply = client.read_reply();
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 200);
  }
  // Both requests leave in one piece before a reply is read. Their different statuses, 404 and
  // then 200, show that the replies keep the order of the requests.
  client.send(request("GET", "/nosuch") + request("GET", "/api/version"));
  const auto first = client.read_reply();
  const auto second = client.read_reply();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->status, 404);
  EXPECT_EQ(second->status, 200);
}

TEST_F(ServerTest, IdleConnectionsHoldNoWorker) {
  serve(test_port(2));
  std::vector<std::unique_ptr<LoopbackClient>> idle;
  // Half of the connections never send a byte; the other half have had a reply and could send
  // again. Neither kind may occupy a worker while it waits.
  for (int i = 0; i < 24; ++i) {
    idle.push_back(std::make_unique<LoopbackClient>(test_port(2)));
    if (i % 2 == 0) {
      idle.back()->send(request("GET", "/api/version"));
      ASSERT_TRUE(idle.back()->read_reply());  // now idle between requests
    }
  }
  const auto started = std::chrono::steady_clock::now();
  const auto reply = fetch(test_port(2), "/api/version");
  ASSERT_TRUE(reply);
  // The limit keeps a reply that came only after some idle connection had timed out from passing.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST_F(ServerTest, ASlowRouteHoldsOnlyItsOwnWorker) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::atomic<int> waiting{0};
  context.actions.poll_live_snapshot = [&](const std::optional<std::string>&) {
    // Counted before the wait, so the test can tell how many workers are inside the action.
    ++waiting;
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
    return base::Json{{"enabled", true}};
  };
  serve(test_port(3));
  std::vector<std::unique_ptr<LoopbackClient>> slow;
  // All workers but one are blocked, which leaves a single one for /api/version.
  for (int i = 0; i < kServerWorkers - 1; ++i) {
    slow.push_back(std::make_unique<LoopbackClient>(test_port(3)));
    slow.back()->send(request("GET", "/api/metrics"));
  }
  // Without this wait the version request could be answered before the slow ones had reached their
  // workers, and the test would show nothing.
  EXPECT_TRUE(test::eventually([&] { return waiting == kServerWorkers - 1; }));
  const auto reply = fetch(test_port(3), "/api/version");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  {
    // Changed under the mutex, so a worker cannot see the old value, miss the notification and
    // then wait for good.
    const std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  // Besides checking the answers, reading them makes sure that the actions are done with the mutex
  // and the condition variable, which go at the end of the test.
  for (auto& client : slow) {
    const auto answer = client->read_reply();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "{\"enabled\":true}");
  }
}

// Long work (here start with Windows, which runs schtasks) holds only its places: more of it is refused
// at once while the places are taken, and the reads are still answered.
TEST_F(ServerTest, LongWorkNeverTakesTheLastWorkers) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::atomic<int> running{0};
  context.actions.set_startup_enabled = [&](bool on) {
    // Goes up with each call and never down, so it also shows later whether a refused request
    // reached the action after all.
    ++running;
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
    return base::Json{{"ok", true}, {"enabled", on}};
  };
  const auto let_go = [&] {
    {
      const std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
  };
  // However the test ends, the held routes are let go and the server stops before what they use goes.
  struct Finally {
    // This object is declared after the variables that the action uses and is therefore destroyed
    // before them, also when an ASSERT returns early.
    std::function<void()> run;
    ~Finally() { run(); }
  } finally{[&] {
    // Let go first: a worker still blocked in the action could not finish while the server stops.
    let_go();
    if (server) server->stop();
  }};
  serve(test_port(23));
  const std::string token = fmt::format("X-Token: {}\r\n", kToken);
  // Returns the client, so the caller decides how long the connection lives. The held ones stay
  // open until their replies are read at the end.
  const auto long_work = [&] {
    auto client = std::make_unique<LoopbackClient>(test_port(23));
    client->send(request("POST", "/api/autostart", token, "{\"on\":true}"));
    return client;
  };
  std::vector<std::unique_ptr<LoopbackClient>> held;
  for (int i = 0; i < kLongWorkAtOnce; ++i) held.push_back(long_work());
  // Every place must be taken before more is asked for; otherwise one of the next requests could
  // still get a place and block.
  ASSERT_TRUE(test::eventually([&] { return running == kLongWorkAtOnce; }));

  // As many further requests as there are workers. One that waited for a place instead of being
  // refused would get no reply within 5 seconds and fail the ASSERT.
  for (int i = 0; i < kServerWorkers; ++i) {
    const auto reply = long_work()->read_reply(5s);
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 200);
    const base::Json refused = base::parse_json(reply->body).value_or(base::Json());
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["busy"], true);
  }
  const auto started = std::chrono::steady_clock::now();
  const auto version = fetch(test_port(23), "/api/version");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  // Still the number of the first requests, so none of the refused ones got as far as the action.
  EXPECT_EQ(running, kLongWorkAtOnce);

  // finally calls this once more; setting the flag again and notifying nobody does no harm.
  let_go();
  for (auto& client : held) {
    const auto answer = client->read_reply();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "{\"ok\":true,\"enabled\":true}");
  }
  // The places came back with the replies.
  EXPECT_TRUE(test::eventually([&] { return long_work_places().taken() == 0; }));
}

// Long work may hold at most half of the workers that started: a lone worker takes none, so there
// long work is refused at once and the reads are still served.
TEST_F(ServerTest, LongWorkFollowsTheWorkersThatStarted) {
  // Pairs of workers and places: half of the workers, rounded down, and at most 4. So 3 workers
  // give 1 place, 7 give 3, and 16 give 4 and not 8.
  const int places_of_workers[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 3}, {8, 4}, {16, 4}};
  for (const auto& [workers, places] : places_of_workers)
    EXPECT_EQ(long_work_limit(workers), places) << workers;

  // The server below brings the count down to 0; left so, later tests would have all their long
  // work refused.
  const FullLongWorkAtTheEnd restore;
  std::atomic<int> switched{0};
  context.actions.set_startup_enabled = [&](bool on) {
    ++switched;
    return base::Json{{"ok", true}, {"enabled", on}};
  };
  int asked = 0;
  // A start function reports a refusal by returning an empty std::thread, one that runs nothing
  // and cannot be joined.
  const ServerThreadStart start = [&](std::string, std::function<void()> body) {
    return asked++ < 2 ? std::thread(std::move(body)) : std::thread();  // the connection thread, one worker
  };
  server = LocalServer::bind(test_port(26));
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->start(std::make_shared<const ServerContext>(context), kServerWorkers, {}, start));
  // One worker started, and half of one rounds down to no place at all.
  EXPECT_EQ(long_work_places().count(), 0);
  LoopbackClient client(test_port(26));
  client.send(request("POST", "/api/autostart", fmt::format("X-Token: {}\r\n", kToken), "{\"on\":true}"));
  const auto reply = client.read_reply(5s);
  ASSERT_TRUE(reply);
  const base::Json refused = base::parse_json(reply->body).value_or(base::Json());
  EXPECT_EQ(refused["busy"], true);
  // The refusal comes before the action, so autostart was not touched.
  EXPECT_EQ(switched, 0);
  const auto version = fetch(test_port(26), "/api/version");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 200);
  server->stop();  // before what its routes use goes
}

TEST_F(ServerTest, ARouteThatThrowsAnswers500IsLoggedAndLosesNoWorker) {
  context.actions.poll_live_snapshot = [](const std::optional<std::string>&) -> base::Json {
    throw std::runtime_error("roto");
  };
  serve(test_port(4));
  // Three requests for each worker: if a throw cost the server its worker, none would be left
  // after the first round and the later requests would go unanswered.
  for (int i = 0; i < 3 * kServerWorkers; ++i) {
    const auto reply = fetch(test_port(4), "/api/metrics?tab=live");
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 500);
  }
  // Read without waiting, so the server has to write the line before it sends the 500.
  const auto lines = recorded->lines();
  ASSERT_EQ(lines.size(), 3u * kServerWorkers);
  // The line names the path without its query: ?tab=live is not logged.
  EXPECT_EQ(lines[0], "servidor: GET /api/metrics falló: roto");
  for (int i = 0; i < 2 * kServerWorkers; ++i) {
    const auto reply = fetch(test_port(4), "/api/version");
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->status, 200);
  }
}

TEST_F(ServerTest, HugeHeadersAreRefusedWith431) {
  serve(test_port(5));
  LoopbackClient client(test_port(5));
  // A single header line of 100 KiB, more than the server accepts. It must answer without taking
  // in the rest as a request.
  client.send(request("GET", "/", "X-Big: " + std::string(100 * 1024, 'a') + "\r\n"));
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 431);
  EXPECT_TRUE(client.closed_by_server());
  // Only that one connection is given up; a new one is served as usual.
  EXPECT_TRUE(fetch(test_port(5), "/api/version"));
}

TEST_F(ServerTest, MalformedRequestsAreRefusedWith400) {
  serve(test_port(6));
  // In order: no request line at all, an unknown HTTP version, a header line without a colon, and
  // a length that is not a number.
  for (const char* bytes :
       {"NONSENSE\r\n\r\n", "GET / HTTP/9.9\r\n\r\n", "GET / HTTP/1.1\r\nBad Header\r\n\r\n",
        "POST / HTTP/1.1\r\nContent-Length: x\r\n\r\n"}) {
    // A new connection for each case, because the server closes it after a 400: with broken
    // framing it cannot tell where a next request would begin.
    LoopbackClient client(test_port(6));
    client.send(bytes);
    const auto reply = client.read_reply();
    ASSERT_TRUE(reply) << bytes;
    EXPECT_EQ(reply->status, 400) << bytes;
    EXPECT_TRUE(client.closed_by_server()) << bytes;
  }
}

TEST_F(ServerTest, AStalledHeaderGets408AndAnIdleConnectionIsClosed) {
  // Limits of half a second keep the test short, while the waits of 5 seconds below leave a slow
  // machine plenty of room.
  serve(test_port(7), ServerTimeouts{500ms, 500ms, 5s});
  LoopbackClient stalled_header(test_port(7));
  // Breaks off inside the Host line, so the blank line that ends a header never comes. The second
  // client sends nothing whatever, and for it only the closing is checked.
  stalled_header.send("GET /api/version HTTP/1.1\r\nHost: 127");
  LoopbackClient idle(test_port(7));
  const auto header_reply = stalled_header.read_reply(5s);
  ASSERT_TRUE(header_reply);
  EXPECT_EQ(header_reply->status, 408);
  EXPECT_TRUE(stalled_header.closed_by_server(5s));
  EXPECT_TRUE(idle.closed_by_server(5s));
}

TEST_F(ServerTest, AStalledOrCutBodyIsRoutedWithWhatArrivedAndTheConnectionClosed) {
  // Only the second limit is short; it is the one that runs out while the body is awaited.
  serve(test_port(8), ServerTimeouts{5s, 500ms, 5s});
  // The header promises 99 bytes and both bodies below are shorter, so the server has to decide
  // when to stop waiting.
  const std::string head = fmt::format(
      "POST /api/clientlog HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Token: {}\r\nContent-Length: 99\r\n\r\n", kToken);
  LoopbackClient stalled(test_port(8));
  // Nine bytes arrive and then nothing. The route gets them as they are, cannot parse them, and
  // logs a line with two empty parts.
  stalled.send(head + "{\"where\":");
  const auto stalled_reply = stalled.read_reply(5s);
  ASSERT_TRUE(stalled_reply);
  EXPECT_EQ(stalled_reply->status, 200);
  // The missing bytes could still turn up and would be read as the start of a next request, so
  // this connection cannot be used again.
  EXPECT_EQ(header_in(*stalled_reply, "Connection"), "close");
  EXPECT_TRUE(stalled.closed_by_server(5s));
  {
    LoopbackClient cut(test_port(8));
    cut.send(head + "{\"where\":\"cut\",\"msg\":\"x\"}");
    // Ends only the sending direction, so the reply can still be read. These 25 bytes are fewer
    // than promised but complete JSON, so their texts do reach the log.
    cut.close_sending();
    const auto cut_reply = cut.read_reply(5s);
    ASSERT_TRUE(cut_reply);
    EXPECT_EQ(cut_reply->status, 200);
  }
  {
    LoopbackClient gone(test_port(8));
    // Half a request line, and the client is gone at the end of the block. It leaves no line in
    // the log and must not keep the server from answering the next client.
    gone.send("GET /api/vers");
  }
  const auto reply = fetch(test_port(8), "/api/version");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(recorded->lines(), (std::vector<std::string>{"[ventana] : ", "[ventana] cut: x"}));
}

TEST_F(ServerTest, PostBodiesArriveWholeChunkedOrAfterContinue) {
  serve(test_port(9));
  const std::string token = fmt::format("X-Token: {}\r\n", kToken);
  // One connection carries all three posts, so each body has to be consumed to its last byte or
  // the next request would be misread.
  LoopbackClient client(test_port(9));
  const std::string body = "{\"where\":\"w\",\"msg\":\"m\"}";
  client.send(request("POST", "/api/clientlog", token, body));
  ASSERT_TRUE(client.read_reply());
  // Chunk sizes are hexadecimal: 5 bytes, then 12 for 18 bytes, then 0 for the end. The cut falls
  // inside the key "where", so the route sees valid JSON only if the chunks are joined. The
  // doubled braces are fmt's way to write single ones.
  client.send(
      fmt::format("POST /api/clientlog HTTP/1.1\r\nHost: 127.0.0.1\r\n{}Transfer-Encoding: "
                  "chunked\r\n\r\n5\r\n{{\"whe\r\n"
                  "12\r\nre\":\"c\",\"msg\":\"k\"}}\r\n0\r\n\r\n",
                  token));
  ASSERT_TRUE(client.read_reply());
  // Only the header goes out; the client holds the body back until it has read the 100. A server
  // that ignored Expect would wait for the body while the client waits for the server.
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
  serve(test_port(10));
  LoopbackClient client(test_port(10));
  // The closing quote and brace come after 5 MiB of text. Cut at 4 MiB the body is no longer valid
  // JSON, which is why the line logged in the end has two empty parts.
  const std::string body = "{\"where\":\"big\",\"msg\":\"" + std::string(5 * 1024 * 1024, 'x') + "\"}";
  // Sent from a thread of its own, because the server may stop reading before the end; a blocked
  // send here would keep the test from reading the reply.
  std::thread sender(
      [&] { client.send(request("POST", "/api/clientlog", fmt::format("X-Token: {}\r\n", kToken), body)); });
  const auto reply = client.read_reply(20s);
  client.close_sending();
  sender.join();
  // Checked only after the join: returning with the thread still joinable would end the whole test
  // program.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(header_in(*reply, "Connection"), "close");
  EXPECT_EQ(recorded->lines(), (std::vector<std::string>{"[ventana] : "}));
}

TEST_F(ServerTest, PostWithoutTokenIsRefusedOverTheSocket) {
  serve(test_port(11));
  LoopbackClient client(test_port(11));
  // The request carries no X-Token line. Status and body are those the router gives without a
  // socket, so the server passes a refusal on unchanged.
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
  context.on_exit = [&] {
    if (!reply_seen) quit_before_reply = true;
    ++recorded->quits;
  };
  serve(test_port(12));
  LoopbackClient client(test_port(12));
  client.send(request("POST", "/api/quit", fmt::format("X-Token: {}\r\n", kToken), "{}"));
  const auto reply = client.read_reply();
  reply_seen = true;
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "{\"ok\":true}");
  // The quit runs on another thread and may come after the client has read its reply.
  EXPECT_TRUE(test::eventually([&] { return recorded->quits != 0; }));
  EXPECT_EQ(recorded->quits, 1);
}

TEST_F(ServerTest, ForeignHostIsRefusedOverTheSocket) {
  serve(test_port(13));
  LoopbackClient client(test_port(13));
  // Written out by hand, because request() fills in our own address as the host.
  client.send("GET / HTTP/1.1\r\nHost: rebound.invalid:18713\r\n\r\n");
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 403);
  EXPECT_EQ(reply->body.find(kToken), std::string::npos);
}

TEST_F(ServerTest, HeadIsNotAllowed) {
  serve(test_port(14));
  LoopbackClient client(test_port(14));
  // A Host without a port is accepted, so the 405 is due to the method alone.
  client.send("HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const auto reply = client.read_reply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 405);
}

TEST_F(ServerTest, ManyClientsAtOnceAreAllAnswered) {
  serve(test_port(15));
  constexpr int kClients = 40;
  constexpr int kRequests = 15;
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    // c is copied, since the loop goes on changing it; the other variables are shared and outlive
    // the threads, which are joined below.
    clients.emplace_back([&, c] {
      LoopbackClient client(test_port(15));
      for (int r = 0; r < kRequests; ++r) {
        // Mixes a route that looks for a file with one that does not. Both answer 200, the missing
        // image too, so a single count covers them: 40 clients with 15 requests make 600.
        const std::string target = (c + r) % 3 == 0 ? "/img/none.png" : "/api/version";
        // The port in Host is fixed text and differs from the real one when VQ_TEST_PORT_BASE is
        // set; that does no harm, because the router does not compare it.
        client.send(fmt::format("GET {} HTTP/1.1\r\nHost: localhost:18715\r\n\r\n", target));
        const auto reply = client.read_reply(20s);
        // Counted and not asserted: an ASSERT here would leave only this lambda, and the other
        // clients would go on.
        if (reply && reply->status == 200) ++answered;
      }
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered, kClients * kRequests);
}

TEST(ServerPorts, APortInUseIsNotTakenAgain) {
  // Kept until the end of the test, so the port stays taken during both attempts below.
  auto first = LocalServer::bind(test_port(20));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LocalServer::bind(test_port(20)), nullptr);
  // The search starts at the given port and moves up: offset 20 is taken, so 21 is next. No other
  // test may use 21, or the expected port could be busy.
  auto next = LocalServer::bind_first_free(test_port(20));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->port(), test_port(21));
}

TEST(ServerPorts, AFirstPortAbove65515TriesNothing) {
  // 65516 is itself a valid port number, so the null comes from the check on the range and not
  // from a failed bind.
  EXPECT_EQ(LocalServer::bind_first_free(65516), nullptr);
}

TEST(ServerPorts, StopEndsServingAndFreesThePort) {
  auto context = std::make_shared<const ServerContext>(bare_context());
  {
    auto server = LocalServer::bind(test_port(22));
    ASSERT_NE(server, nullptr);
    server->start(context);
    ASSERT_TRUE(fetch(test_port(22), "/api/version"));
    // Connected before the stop and without having sent anything; stop has to close such
    // connections too, not only busy ones.
    LoopbackClient idle(test_port(22));
    server->stop();
    EXPECT_TRUE(idle.closed_by_server(5s));
  }
  // The server object is gone by now, so nothing may answer on the port any more.
  EXPECT_FALSE(fetch(test_port(22), "/api/version"));
}

// A server serves with the workers that started; without its connection thread or a single worker it
// says so and serves nothing.
TEST(ServerThreads, AServerServesWithTheThreadsThatStartedOrNotAtAll) {
  auto context = std::make_shared<const ServerContext>(bare_context());
  int allowed = 0;
  int asked = 0;
  // Reads both counters by reference, so the loop below can set new values and use the same
  // function again.
  const ServerThreadStart start = [&](std::string, std::function<void()> body) {
    return asked++ < allowed ? std::thread(std::move(body)) : std::thread();
  };
  const FullLongWorkAtTheEnd restore;
  allowed = 3;  // the connection thread and two workers
  auto server = LocalServer::bind(test_port(24));
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(server->start(context, kServerWorkers, {}, start));
  // Three threads are granted, the fourth is refused, and start asks no further although it was
  // told to start kServerWorkers.
  EXPECT_EQ(asked, 4) << "nothing is asked after a refusal";
  // Two workers started, so half of them, one, may do long work.
  EXPECT_EQ(long_work_places().count(), 1);
  const auto reply = fetch(test_port(24), "/api/version");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);

  // With 0 even the connection thread is missing; with 1 it runs but has no worker. In both cases
  // start must return false.
  for (const int threads : {0, 1}) {
    allowed = threads;
    asked = 0;
    // Both rounds use the same port, so a server that failed to start has to free it when it is
    // destroyed at the end of the round.
    auto refused = LocalServer::bind(test_port(25));
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->start(context, kServerWorkers, {}, start)) << threads;
    EXPECT_FALSE(fetch(test_port(25), "/api/version")) << threads;
  }
}

}  // namespace
}  // namespace vq::app
