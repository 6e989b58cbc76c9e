#include "core/http_client.h"

#include <gtest/gtest.h>

#include "loopback_server.h"

namespace vq::core {
namespace {

using testing::LoopbackServer;
using testing::ReceivedRequest;

TEST(SplitUrl, TakesOnlyTheTwoSchemesInLowerCase) {
  EXPECT_FALSE(split_url("ftp://x/"));
  EXPECT_FALSE(split_url("HTTPS://x/"));
  EXPECT_FALSE(split_url("x/"));
  const auto plain = split_url("https://example.org");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->secure);
  EXPECT_EQ(plain->host, "example.org");
  EXPECT_EQ(plain->port, 443);
  EXPECT_EQ(plain->path, "/");
}

TEST(SplitUrl, ReadsAPortOfDigitsOnly) {
  const auto parts = split_url("http://host:8080/a/b?c=d:1");
  ASSERT_TRUE(parts);
  EXPECT_FALSE(parts->secure);
  EXPECT_EQ(parts->host, "host");
  EXPECT_EQ(parts->port, 8080);
  EXPECT_EQ(parts->path, "/a/b?c=d:1");
  EXPECT_FALSE(split_url("http://host:/x"));
  EXPECT_FALSE(split_url("http://host:65536/x"));
  EXPECT_FALSE(split_url("http://host:99999999999/x"));
  const auto ipv6 = split_url("http://[::1]/x");
  ASSERT_TRUE(ipv6);
  EXPECT_EQ(ipv6->host, "[::1]");
  EXPECT_EQ(ipv6->port, 80);
  const auto ipv6_port = split_url("http://[::1]:81");
  ASSERT_TRUE(ipv6_port);
  EXPECT_EQ(ipv6_port->host, "[::1]");
  EXPECT_EQ(ipv6_port->port, 81);
}

TEST(HttpErrorText, ExplainsTheCodesItKnows) {
  EXPECT_EQ(http_error_text(12007, 0),
            "error de red 12007 (no se encontró el servidor (DNS): revisa tu internet o el DNS)");
  EXPECT_EQ(http_error_text(12345, 0), "error de red 12345");
  EXPECT_EQ(
      http_error_text(12175, 0x20),
      "error de red 12175 (conexión segura rechazada: la fecha y hora de tu PC están mal: corrígelas en "
      "Configuración → Hora e idioma → Sincronizar ahora)");
  EXPECT_NE(http_error_text(12175, 0x28).find("fecha y hora de tu PC están mal"), std::string::npos);
  EXPECT_NE(http_error_text(12175, 0x80000000u).find("TLS 1.2/1.3"), std::string::npos);
  EXPECT_NE(http_error_text(12175, 0).find("falló la conexión segura"), std::string::npos);
  EXPECT_NE(http_error_text(12030, 0).find("firewall"), std::string::npos);
  EXPECT_NE(http_error_text(12002, 0).find("tardó demasiado"), std::string::npos);
}

TEST(HttpRequest, RefusesABadUrlBeforeSendingAnything) {
  const auto result = http_request("GET", "HTTP://127.0.0.1/", {}, std::nullopt, 1000);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "URL no válida");
}

TEST(HttpRequest, GetsTheStatusAndBodyWithTheGivenHeaders) {
  LoopbackServer server([](const ReceivedRequest&) { return testing::reply(200, "hola ñ"); });
  const auto result =
      http_request("GET", server.url("/v1/check?x=1"),
                   {{"USER-AGENT", "VQControl/2.3"}, {"Cache-Control", "no-cache"}}, std::nullopt, 5000);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "hola ñ");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& head = requests[0].head;
  EXPECT_TRUE(head.starts_with("GET /v1/check?x=1 HTTP/1.1\r\n")) << head;
  EXPECT_NE(head.find("User-Agent: VQControl/2.3\r\n"), std::string::npos) << head;
  EXPECT_EQ(head.find("USER-AGENT"), std::string::npos) << head;
  EXPECT_NE(head.find("Cache-Control: no-cache\r\n"), std::string::npos) << head;
}

TEST(HttpRequest, NamesItselfVQControlWithoutAnAgentHeader) {
  LoopbackServer server([](const ReceivedRequest&) { return testing::reply(200, ""); });
  ASSERT_TRUE(http_request("GET", server.url("/"), {}, std::nullopt, 5000));
  EXPECT_NE(server.requests().at(0).head.find("User-Agent: VQControl\r\n"), std::string::npos);
}

TEST(HttpRequest, SendsAPostBody) {
  LoopbackServer server(
      [](const ReceivedRequest& request) { return testing::reply(201, "got " + request.body); });
  const std::string body = R"({"ping":"ñ"})";
  const auto result =
      http_request("POST", server.url("/submit"), {{"Content-Type", "application/json"}}, body, 5000);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->status, 201);
  EXPECT_EQ(result->body, "got " + body);
  EXPECT_EQ(server.requests().at(0).body, body);
}

TEST(HttpRequest, AnErrorStatusIsStillAResponse) {
  LoopbackServer server([](const ReceivedRequest&) { return testing::reply(404, "no"); });
  const auto result = http_request("GET", server.url("/missing"), {}, std::nullopt, 5000);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
}

TEST(HttpRequest, ASinkThatStopsLeavesAnEmptyBody) {
  LoopbackServer server([](const ReceivedRequest&) { return testing::reply(200, std::string(300000, 'x')); });
  std::size_t pieces = 0;
  const auto result =
      http_request("GET", server.url("/big"), {}, std::nullopt, 5000, [&](std::string_view piece) {
        EXPECT_LE(piece.size(), 65536u);
        ++pieces;
        return false;
      });
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(pieces, 1u);
  EXPECT_TRUE(result->body.empty());
  EXPECT_EQ(result->status, 200);
}

TEST(HttpRequest, TellsABodyCutShortFromAWholeOneOfAnyLength) {
  // The server announces 1000 bytes and ends the connection after 400; then it sends 300 whole.
  LoopbackServer cut([](const ReceivedRequest&) {
    return "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + std::string(400, 'x');
  });
  const auto ended =
      http_request("GET", cut.url("/p"), {}, std::nullopt, 5000, [](std::string_view) { return true; });
  // The system may report the early end as a failure of its own; when it does not, the reply says so.
  if (ended) {
    EXPECT_TRUE(ended->cut_short());
    EXPECT_EQ(ended->received, 400u);
    EXPECT_EQ(ended->announced_length, 1000u);
  }
  LoopbackServer whole([](const ReceivedRequest&) { return testing::reply(200, std::string(300, 'y')); });
  const auto sent =
      http_request("GET", whole.url("/p"), {}, std::nullopt, 5000, [](std::string_view) { return true; });
  ASSERT_TRUE(sent) << sent.error();
  EXPECT_FALSE(sent->cut_short());
  EXPECT_EQ(sent->received, 300u);
  // A sink that stops on its own cut nothing.
  const auto stopped =
      http_request("GET", whole.url("/p"), {}, std::nullopt, 5000, [](std::string_view) { return false; });
  ASSERT_TRUE(stopped) << stopped.error();
  EXPECT_FALSE(stopped->cut_short());
}

TEST(HttpRequest, StopsHoldingABodyPast64MiB) {
  LoopbackServer server(
      [](const ReceivedRequest&) { return testing::reply(200, std::string(70u << 20, 'y')); });
  const auto result = http_request("GET", server.url("/huge"), {}, std::nullopt, 20000);
  ASSERT_TRUE(result) << result.error();
  EXPECT_GT(result->body.size(), kMaxHttpBody);
  EXPECT_LE(result->body.size(), kMaxHttpBody + 65536);
}

TEST(HttpRequest, ARefusedConnectionSaysWhatToCheck) {
  int port = 0;
  {
    LoopbackServer closed([](const ReceivedRequest&) { return std::string(); });
    port = closed.port();
  }
  const auto result =
      http_request("GET", "http://127.0.0.1:" + std::to_string(port) + "/", {}, std::nullopt, 3000);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("error de red ")) << result.error();
}

}  // namespace
}  // namespace vq::core

namespace vq::core {
namespace {

TEST(HttpGetJson, ReadsTheBodyOfASuccess) {
  LoopbackServer server([](const ReceivedRequest& request) {
    if (request.head.starts_with("GET /list ")) return testing::reply(200, "[1,2]\n", "application/json");
    if (request.head.starts_with("GET /trailing ")) return testing::reply(200, "[1] x", "application/json");
    return testing::reply(404, "{}", "application/json");
  });
  const HttpHeaders headers{{"User-Agent", "VQControl"}, {"Cache-Control", "no-cache"}};
  const auto list = http_get_json(server.url("/list"), headers);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->dump(), "[1,2]");
  EXPECT_FALSE(http_get_json(server.url("/trailing"), headers));
  EXPECT_FALSE(http_get_json(server.url("/missing"), headers));
}

}  // namespace
}  // namespace vq::core
