// One plain exchange with the stand-in hardware monitor that lies beside this program.
#include "sys/loopback_http.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "../monitor_standin.h"
#include "eventually.h"

namespace vq::sys {
namespace {

constexpr std::uint16_t kMonitorPort = 18402;
constexpr std::uint16_t kSilentPort = 18403;
constexpr std::string_view kRequest =
    "GET /data.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

TEST(LoopbackExchange, ReceivesTheWholeReplyUntilThePeerCloses) {
  const MonitorStandIn monitor{kMonitorPort};
  ASSERT_TRUE(monitor.started());
  // The stand-in listens once its program has started.
  std::optional<std::string> reply;
  ASSERT_TRUE(
      test::eventually([&] { return (reply = loopback_exchange(kMonitorPort, kRequest)).has_value(); }));
  EXPECT_TRUE(reply->starts_with("HTTP/1.")) << reply->substr(0, 40);
  EXPECT_NE(reply->find("\r\n\r\n{"), std::string::npos);
  EXPECT_TRUE(reply->ends_with("}") || reply->ends_with("}\n") || reply->ends_with("\r\n")) << reply->size();

  // The cap holds however much the peer sends.
  const std::optional<std::string> capped = loopback_exchange(kMonitorPort, kRequest, {.max_bytes = 64});
  ASSERT_TRUE(capped.has_value());
  EXPECT_EQ(capped->size(), 64U);
}

TEST(LoopbackExchange, ASilentPortFailsWithinTheConnectTimeOut) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(loopback_exchange(kSilentPort, kRequest).has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace vq::sys
