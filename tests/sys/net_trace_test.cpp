#include "sys/net_trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sys/icmp.h"
#include "sys/trace_sessions.h"

namespace vq::sys {
namespace {

constexpr std::uint32_t kGame = 4242;

std::vector<std::uint8_t> event_data(std::uint32_t pid, std::uint32_t size, const char* destination = nullptr,
                                     const char* source = nullptr) {
  std::vector<std::uint8_t> data(destination != nullptr ? 16 : 8, 0);
  std::memcpy(data.data(), &pid, 4);
  std::memcpy(data.data() + 4, &size, 4);
  if (destination != nullptr) {
    const std::uint32_t to = *parse_dotted_ipv4(destination);
    const std::uint32_t from = *parse_dotted_ipv4(source);
    std::memcpy(data.data() + 8, &to, 4);
    std::memcpy(data.data() + 12, &from, 4);
  }
  return data;
}

TEST(NetTraceEvents, CountsTheWatchedProcessOnly) {
  NetTraceTotals totals;
  totals.watched_pid = kGame;
  count_net_event(totals, 58, event_data(kGame, 100));  // UDP over IPv6, sent
  count_net_event(totals, 43, event_data(kGame, 100));  // UDP over IPv4, received
  count_net_event(totals, 10, event_data(kGame, 500));
  count_net_event(totals, 26, event_data(kGame, 50));
  count_net_event(totals, 42, event_data(kGame + 1, 1000));  // another process
  count_net_event(totals, 12, event_data(kGame, 1000));      // not counted
  count_net_event(totals, 42, std::vector<std::uint8_t>(7, 0));
  EXPECT_EQ(totals.udp_bytes[1], 148U);
  EXPECT_EQ(totals.udp_packets[1], 1U);
  EXPECT_EQ(totals.udp_bytes[0], 128U);
  EXPECT_EQ(totals.udp_packets[0], 1U);
  EXPECT_EQ(totals.tcp_send_bytes, 550U);
  EXPECT_EQ(totals.tcp_recv_bytes, 0U);
}

TEST(NetTraceEvents, ReceivedTcpBytesByRemoteAddress) {
  NetTraceTotals totals;
  totals.watched_pid = kGame;
  count_net_event(totals, 11, event_data(kGame, 10, "192.168.1.1", "203.0.113.7"));
  count_net_event(totals, 11, event_data(kGame, 20, "198.51.100.2", "192.168.1.10"));
  count_net_event(totals, 11, event_data(kGame, 30, "10.0.0.2", "192.168.1.10"));
  count_net_event(totals, 11, event_data(kGame, 5, "192.168.1.1", "203.0.113.7"));
  count_net_event(totals, 27, event_data(kGame, 40));
  EXPECT_EQ(*totals.tcp_recv_by_addr.lock(),
            (std::map<std::string, std::uint64_t>{
                {"203.0.113.7", 15}, {"198.51.100.2", 20}, {"192.168.1.10", 30}, {"IPv6", 40}}));

  // Once 64 addresses are known, a new one counts only in the total; a known one still grows.
  for (int i = 0; i < 60; ++i) {
    count_net_event(totals, 11,
                    event_data(kGame, 1, fmt::format("8.8.{}.{}", i / 250, i % 250).c_str(), "10.0.0.1"));
  }
  const std::uint64_t before = totals.tcp_recv_bytes;
  count_net_event(totals, 11, event_data(kGame, 1000, "9.9.9.9", "10.0.0.1"));
  count_net_event(totals, 27, event_data(kGame, 1));
  EXPECT_EQ(totals.tcp_recv_bytes, before + 1001);
  const auto map = totals.tcp_recv_by_addr.lock();
  EXPECT_EQ(map->size(), kMaxTraceAddresses);
  EXPECT_FALSE(map->contains("9.9.9.9"));
  EXPECT_EQ(map->at("IPv6"), 41U);
}

TEST(NetTraceEvents, PrivateRanges) {
  struct Case {
    const char* address;
    bool is_private;
  };
  const Case cases[] = {{"0.1.2.3", true},     {"10.9.9.9", true},      {"127.0.0.1", true},
                        {"100.64.0.1", true},  {"100.127.255.1", true}, {"100.128.0.1", false},
                        {"100.63.0.1", false}, {"169.254.1.1", true},   {"169.253.1.1", false},
                        {"172.16.0.1", true},  {"172.31.0.1", true},    {"172.32.0.1", false},
                        {"192.168.0.1", true}, {"192.169.0.1", false},  {"8.8.8.8", false}};
  for (const Case& c : cases)
    EXPECT_EQ(is_private_ipv4(*parse_dotted_ipv4(c.address)), c.is_private) << c.address;
}

TEST(NetTrace, ARefusedSessionFailsCleanly) {
  // This machine gives no kernel traces: the start says why and counts nothing.
  const NetTraceStart start = net_trace_start(kGame);
  EXPECT_EQ(net_trace_totals().watched_pid, kGame);
  EXPECT_FALSE(start.error.empty());
  EXPECT_FALSE(start.running->load());
  net_trace_stop();
  net_trace_totals().watched_pid = 0;
}

TEST(TraceSessions, NamesOfQueriedBlocks) {
  std::vector<std::uint8_t> block(4216, 0);
  const std::uint32_t offset = 2168;
  std::memcpy(block.data() + 116, &offset, 4);
  const char16_t name[] = u"VQControlPM";
  std::memcpy(block.data() + offset, name, sizeof(name));
  EXPECT_EQ(session_name_in_block(block), "VQControlPM");

  // A name that fills its room to the block's end, without a NUL.
  for (std::size_t at = offset; at < block.size(); at += 2) block[at] = 'x';
  EXPECT_EQ(session_name_in_block(block), std::string(1024, 'x'));

  for (std::uint32_t outside : {0U, 4216U, 9999U}) {
    std::memcpy(block.data() + 116, &outside, 4);
    EXPECT_EQ(session_name_in_block(block), "");
  }

  EXPECT_TRUE(list_trace_sessions().empty());
  stop_cpu_trace_session();
}

TEST(TraceSessions, GuidBytesOfAToken) {
  const std::array<std::uint8_t, 16> bytes = guid_bytes_of_token("00ff7Az9100000000000000000000001ffff");
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0xff);
  EXPECT_EQ(bytes[2], 0x7a);
  EXPECT_EQ(bytes[3], 0x00);  // "z9" is not hexadecimal
  EXPECT_EQ(bytes[4], 0x10);
  EXPECT_EQ(bytes[15], 0x01);
}

}  // namespace
}  // namespace vq::sys
