#include "sys/icmp.h"

#include <gtest/gtest.h>

namespace vq::sys {
namespace {

TEST(Ipv4Text, ReadsAndWritesDottedAddresses) {
  EXPECT_EQ(parse_dotted_ipv4("192.168.1.1"), 0x0101A8C0U);
  EXPECT_EQ(dotted_ipv4(0x0101A8C0U), "192.168.1.1");
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "1.2.3.", "a.b.c.d", "0001.2.3.4",
                          "192.168.100.1000", "localhost"}) {
    EXPECT_FALSE(parse_dotted_ipv4(bad).has_value()) << bad;
  }
  EXPECT_EQ(reported_rtt(0), 0.5);
  EXPECT_EQ(reported_rtt(12), 12.0);
}

TEST(Icmp, EchoesOnTheLoopback) {
  const IcmpHandle icmp = open_icmp();
  ASSERT_TRUE(icmp);
  const std::optional<double> rtt = icmp_ping(icmp, "127.0.0.1", 1000);
  ASSERT_TRUE(rtt.has_value());
  EXPECT_GE(*rtt, 0.5);
  EXPECT_TRUE(icmp_ping(icmp, "localhost", 1000).has_value());

  EXPECT_FALSE(icmp_trace_hop(icmp, "localhost", 64, 1000).has_value());
  const std::optional<HopResult> hop = icmp_trace_hop(icmp, "127.0.0.1", 64, 1000);
  ASSERT_TRUE(hop.has_value());
  EXPECT_TRUE(hop->reached);
  EXPECT_EQ(hop->addr, "127.0.0.1");
  EXPECT_GE(hop->rtt_ms, 0.5);
}

TEST(Icmp, LocalAddressIsDottedWhenThereIsARoute) {
  if (const std::optional<std::string> address = local_ipv4()) {
    EXPECT_TRUE(parse_dotted_ipv4(*address).has_value()) << *address;
  }
}

}  // namespace
}  // namespace vq::sys
