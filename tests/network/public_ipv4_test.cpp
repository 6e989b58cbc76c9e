/*
 * Checks which dotted addresses count as public, and that malformed text does not.
 */
#include "network/public_ipv4.h"

#include <gtest/gtest.h>

namespace vq::network {
namespace {

TEST(PublicIpv4, TellsPublicAddressesFromReservedRanges) {
  for (const char* address :
       {"100.64.0.1", "172.31.255.255", "192.0.0.8", "198.19.1.1", "224.0.0.1", "10.0.0.5", "127.0.0.1",
        "169.254.3.4", "192.168.1.1", "0.1.2.3", "255.255.255.255"})
    EXPECT_FALSE(is_public_ipv4(address)) << address;
  for (const char* address : {"100.128.0.1", "172.32.0.1", "192.0.1.1", "203.0.113.9", "8.8.8.8"})
    EXPECT_TRUE(is_public_ipv4(address)) << address;
  for (const char* text : {"1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "", "1..2.3", "0001.2.3.4"})
    EXPECT_FALSE(is_public_ipv4(text)) << text;
}

}  // namespace
}  // namespace vq::network
