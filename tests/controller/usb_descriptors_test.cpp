/*
 * Builds hub connection records byte by byte and checks what is read back from them: the period of
 * an endpoint, the fastest declared rate with the device's ids, and the port count of a hub.
 * connection() writes the good records; the tests then cut them short or overwrite the pipe count
 * to check that reading stays inside the bytes given.
 */
#include "controller/usb_descriptors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vq::controller {
namespace {

struct Pipe {
  std::uint8_t address;
  std::uint8_t attributes;
  std::uint8_t interval;
};

// A connection record as a hub answers it.
std::string connection(std::uint16_t vendor, std::uint16_t product, std::uint8_t speed,
                       std::vector<Pipe> pipes, std::uint32_t status = 1) {
  // A header of 35 bytes, then room for 32 pipes of 11 bytes each. Bytes not written stay zero,
  // and a caller may pass at most 32 pipes.
  std::string bytes(35 + 32 * 11, '\0');
  auto put = [&](std::size_t at, const void* value, std::size_t size) {
    std::memcpy(bytes.data() + at, value, size);
  };
  put(12, &vendor, 2);
  put(14, &product, 2);
  put(23, &speed, 1);
  const auto count = static_cast<std::uint32_t>(pipes.size());
  put(27, &count, 4);
  put(31, &status, 4);
  // Pipe 1 starts at 35 + 11 = 46, so its address lands on byte 48, its attributes on 49 and its
  // interval on 52.
  for (std::size_t i = 0; i < pipes.size(); ++i) {
    put(35 + i * 11 + 2, &pipes[i].address, 1);
    put(35 + i * 11 + 3, &pipes[i].attributes, 1);
    put(35 + i * 11 + 6, &pipes[i].interval, 1);
  }
  return bytes;
}

TEST(EndpointPeriod, FollowsTheSpeedsOwnUnits) {
  struct Case {
    std::uint8_t speed, interval;
    double ms;
  };
  // At speed 1 the interval is in milliseconds, rounded down to a power of two and held at 32: 10
  // gives 8 and 255 gives 32. At speeds 2 and 3 it is an exponent over 0.125 ms: 4 gives 0.125 *
  // 2^3 = 1, and 200 is held at 16, giving 0.125 * 2^15 = 4096.
  const Case cases[] = {{1, 1, 1},    {1, 4, 4},     {1, 10, 8}, {0, 16, 16},
                        {1, 255, 32}, {2, 1, 0.125}, {2, 4, 1},  {3, 200, 4096}};
  for (const Case& c : cases) EXPECT_EQ(endpoint_period_ms(c.speed, c.interval), c.ms) << int(c.interval);
  EXPECT_FALSE(endpoint_period_ms(1, 0));
}

TEST(DeclaredRate, TakesTheFastestInterruptInEndpoint) {
  struct Case {
    std::uint8_t speed;
    std::vector<Pipe> pipes;
    std::int64_t hz;
  };
  // An address with the top bit set (0x81) is an IN endpoint, and attributes 0x03 mean interrupt.
  // An interval of 10 becomes 8 ms, so 125 Hz; 16 ms would be 62.5 Hz and the fraction is dropped.
  const Case cases[] = {
      {1, {{0x81, 0x03, 10}}, 125},
      {1, {{0x81, 0x03, 16}}, 62},
      {2, {{0x81, 0x03, 1}}, 8000},
      {1, {{0x81, 0x03, 8}, {0x82, 0x03, 1}}, 1000},
      // An OUT endpoint and a bulk endpoint do not count, however fast.
      {1, {{0x02, 0x03, 1}, {0x83, 0x02, 1}, {0x81, 0x03, 4}}, 250},
  };
  for (const Case& c : cases) {
    const auto rate = declared_rate(connection(0x045E, 0x0B12, c.speed, c.pipes));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->hz, c.hz);
    EXPECT_EQ(rate->vendor_id, 0x045E);
    EXPECT_EQ(rate->product_id, 0x0B12);
  }
}

TEST(DeclaredRate, NothingWithoutAConnectedDeviceOrAUsableEndpoint) {
  // Each record fails for one reason: a status of 0, no pipes, an interval of 0, and an OUT
  // address.
  EXPECT_FALSE(declared_rate(connection(1, 2, 1, {{0x81, 0x03, 1}}, 0)));
  EXPECT_FALSE(declared_rate(connection(1, 2, 1, {})));
  EXPECT_FALSE(declared_rate(connection(1, 2, 1, {{0x81, 0x03, 0}})));
  EXPECT_FALSE(declared_rate(connection(1, 2, 1, {{0x01, 0x03, 1}})));
}

// Every cut of a good record reads without going past its end: a pipe cut off is not used.
TEST(DeclaredRate, SurvivesEveryTruncation) {
  const std::string full = connection(0x054C, 0x0CE6, 1, {{0x81, 0x03, 8}, {0x82, 0x03, 1}});
  for (std::size_t length = 0; length < full.size(); ++length) {
    const std::string cut = full.substr(0, length);
    const auto rate = declared_rate(cut);
    // The 1 ms pipe is the second one and its interval is byte 52, so from 53 bytes on the rate
    // must be 1000. Between 35 and 52 bytes the result is left open; those lengths only have to be
    // read without trouble.
    if (length < 35) {
      EXPECT_FALSE(rate) << length;
    } else if (length >= 35 + 11 + 7) {
      ASSERT_TRUE(rate) << length;
      EXPECT_EQ(rate->hz, 1000) << length;
    }
  }
  // A pipe count far beyond the record stops at its end.
  std::string lying = connection(1, 2, 1, {{0x81, 0x03, 2}});
  const std::uint32_t many = 0xFFFFFFFF;
  std::memcpy(lying.data() + 27, &many, 4);
  // Sixty bytes hold the first pipe, a second one of zeros and a piece of a third. Only the first
  // is usable: 2 ms, 500 Hz.
  EXPECT_EQ(declared_rate(lying.substr(0, 60))->hz, 500);
}

TEST(HubPortCount, DefaultsWhenMissingOrZeroAndIsCapped) {
  std::string node(80, '\0');
  EXPECT_EQ(hub_port_count(std::nullopt), 16u);
  EXPECT_EQ(hub_port_count(node), 16u);
  node[6] = 7;
  EXPECT_EQ(hub_port_count(node), 7u);
  // 200 is negative as a signed char, so the count must be read as an unsigned byte to reach the
  // cap of 32.
  node[6] = static_cast<char>(200);
  EXPECT_EQ(hub_port_count(node), 32u);
  // Six bytes end just before the count at byte 6, so the default applies.
  EXPECT_EQ(hub_port_count(node.substr(0, 6)), 16u);
}

}  // namespace
}  // namespace vq::controller
