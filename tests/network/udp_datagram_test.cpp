/*
 * Checks the reading of raw IPv4 datagrams, the counting of the game's traffic and the capture
 * loop around both. The parser tests build datagrams byte by byte, and one of them counts heap
 * allocations through a replaced global operator new. The capture tests run packet_sniffer_pass on
 * a ScriptedCapture, whose clock moves by receiving and whose sleeps are just noted down, so
 * fifteen seconds pass at once. What a pass did is read from the fixture's watch, which is shared
 * and locked for each access.
 */
#include "network/udp_datagram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "datagrams.h"
#include "network/traffic_capture.h"
#include "watch_fixture.h"

// Counts the allocations of the thread that asks, to show that parsing allocates nothing. The
// sanitizers keep their own allocator, so there the count is not taken.
namespace {
// Both are per thread and need no atomics; allocations made meanwhile by other threads do not
// disturb the count.
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountsAllocations = false;
#else
constexpr bool kCountsAllocations = true;
// The replacements pair malloc with free themselves; GCC cannot see that through them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  // malloc may return null for 0 bytes, while operator new has to return a real block or throw, so
  // at least one byte is asked for. The default operator new[] ends up here too, so arrays are
  // counted as well.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#endif

namespace vq::network {
namespace {

using testing::ipv4_datagram;

constexpr const char* kLocal = "192.168.1.20";
const std::uint32_t kLocalValue = *parse_ipv4(kLocal);

TEST(UdpDatagram, DirectionPortsAndLengthOfTheGamesDatagrams) {
  // The length is that of the whole IP datagram: 20 bytes of IP header, 8 of UDP header and the
  // helper's default payload of 20 make the 48 below.
  const auto out = parse_udp_datagram(ipv4_datagram(kLocal, 3074, "203.0.113.9", 30000), kLocalValue);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->outgoing);
  EXPECT_EQ(out->local_port, 3074);
  EXPECT_EQ(dotted_text(out->remote_address), "203.0.113.9");
  EXPECT_EQ(out->remote_port, 30000);
  EXPECT_EQ(out->length, 48u);

  // Options in the IP header move the UDP header along.
  const auto in =
      parse_udp_datagram(ipv4_datagram("203.0.113.9", 30000, kLocal, 3074, 4, 17, 6), kLocalValue);
  // The last argument, 6, is the header length in words of four bytes, so the ports start at byte
  // 24. Read at the usual 20, they would come out of the options.
  ASSERT_TRUE(in);
  // For incoming traffic the local port is the destination's and the remote one the source's, the
  // reverse of the case above.
  EXPECT_FALSE(in->outgoing);
  EXPECT_EQ(in->local_port, 3074);
  EXPECT_EQ(in->remote_port, 30000);
}

TEST(UdpDatagram, SkipsWhatIsNotTheMachinesUdp) {
  std::vector<std::uint8_t> short_one = ipv4_datagram(kLocal, 1, "203.0.113.9", 2, 0);
  short_one.pop_back();  // 27 bytes
  std::vector<std::uint8_t> version6 = ipv4_datagram(kLocal, 1, "203.0.113.9", 2);
  // The high half of the first byte is the IP version, now 6; the low half still says five words,
  // so the version alone is the reason to skip it.
  version6[0] = 0x65;
  // A header of 60 bytes leaves no room for the UDP header in 64 bytes.
  std::vector<std::uint8_t> long_header = ipv4_datagram(kLocal, 1, "203.0.113.9", 2, 0, 17, 15);
  // 60 + 8 = 68 bytes would be needed. A parser that trusted the header length without comparing
  // it with the size would read past the end.
  long_header.resize(64);
  const std::vector<std::vector<std::uint8_t>> skipped{
      short_one,   ipv4_datagram(kLocal, 1, "203.0.113.9", 2, 20, 6),  // TCP
      long_header, ipv4_datagram("10.0.0.2", 1, "203.0.113.9", 2),     // between two other hosts
      version6,
  };
  for (const auto& bytes : skipped) EXPECT_FALSE(parse_udp_datagram(bytes, kLocalValue)) << bytes.size();
  EXPECT_FALSE(parse_udp_datagram({}, kLocalValue));
}

TEST(UdpDatagram, ParsingAllocatesNothing) {
  if (!kCountsAllocations) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  // Built before the count begins, since the vector allocates; the count is stopped again before
  // the expectations, which may allocate too.
  const std::vector<std::uint8_t> bytes = ipv4_datagram("203.0.113.9", 30000, kLocal, 3074);
  allocations = 0;
  counting = true;
  const auto parsed = parse_udp_datagram(bytes, kLocalValue);
  counting = false;
  EXPECT_TRUE(parsed);
  EXPECT_EQ(allocations, 0);
}

TEST(UdpDatagram, OnlyTheGamesPortsAreCounted) {
  WatchData watch;
  const auto datagram = *parse_udp_datagram(ipv4_datagram("203.0.113.9", 30000, kLocal, 3074), kLocalValue);
  count_game_datagram(watch, datagram);
  EXPECT_TRUE(watch.endpoint_counts.empty());

  // The port is matched against the whole list, not just its first entry. Until this line the list
  // was empty, and the same datagram left no trace.
  watch.game_ports = {5000, 3074};
  count_game_datagram(watch, datagram);
  count_game_datagram(
      watch, *parse_udp_datagram(ipv4_datagram(kLocal, 3074, "203.0.113.9", 30000, 30), kLocalValue));
  count_game_datagram(watch,
                      *parse_udp_datagram(ipv4_datagram(kLocal, 6000, "203.0.113.9", 30000), kLocalValue));
  // Both directions meet under the remote address and port. The datagram of local port 6000 went
  // to this same endpoint, yet it adds nothing: 48 in and 58 out are the two of port 3074.
  const EndpointCounts& counts = watch.endpoint_counts.at(Endpoint{"203.0.113.9", 30000});
  EXPECT_EQ(counts.packets_in, 1u);
  EXPECT_EQ(counts.packets_out, 1u);
  EXPECT_EQ(counts.bytes, 48u + 58u);
  EXPECT_EQ(watch.second_totals.bytes_in, 48u);
  EXPECT_EQ(watch.second_totals.bytes_out, 58u);
}

// The capture socket as a script: a list of datagrams, then time-outs; the clock moves 0.1 s a receive.
struct ScriptedCapture final : CaptureIo {
  std::optional<std::string> local = kLocal;
  std::optional<std::string> open_failure;
  std::vector<std::vector<std::uint8_t>> datagrams;
  std::size_t next = 0;
  double clock = 0;
  std::vector<double> sleeps;
  int opens = 0;
  int closes = 0;
  std::function<void()> on_receive;

  std::optional<std::string> local_address() override { return local; }
  std::optional<std::string> open(const std::string&) override {
    ++opens;
    return open_failure;
  }
  // Moves the clock even on a time-out, or a pass with no traffic would never reach its end. The
  // copy does not check the room, so the buffer must hold the largest scripted datagram.
  int receive(std::span<std::uint8_t> buffer) override {
    clock += 0.1;
    if (on_receive) on_receive();
    if (next >= datagrams.size()) return -1;
    const auto& bytes = datagrams[next++];
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    return static_cast<int>(bytes.size());
  }
  void close() override { ++closes; }
  double monotonic_secs() override { return clock; }
  void sleep_secs(double secs) override { sleeps.push_back(secs); }
  bool elevated() override { return admin; }
  bool admin = false;
};

TEST(TrafficCapture, ARunCountsForFifteenSecondsThenEnds) {
  testing::WatchFixture fixture;
  NetWatchState& state = *fixture.state;
  {
    // The block gives the lock back before the pass, which needs the watch itself.
    const auto watch = state.watch.lock();
    watch->game_pid = 42;
    watch->game_ports = {3074};
  }
  ScriptedCapture io;
  io.datagrams = {ipv4_datagram("203.0.113.9", 30000, kLocal, 3074),
                  ipv4_datagram(kLocal, 3074, "203.0.113.9", 30000)};
  bool seen_capturing = false;
  // Runs inside receive and locks the watch, so the pass must not hold that lock while it waits
  // for a datagram.
  io.on_receive = [&] { seen_capturing = seen_capturing || state.watch.lock()->capturing; };
  std::vector<std::uint8_t> buffer(kCaptureBuffer);
  packet_sniffer_pass(state, io, buffer);
  EXPECT_TRUE(seen_capturing);
  EXPECT_FALSE(state.watch.lock()->capturing);
  EXPECT_GE(io.clock, 15.0);
  // The clock moves in steps of 0.1, so this allows for little more than one receive beyond the
  // fifteen seconds.
  EXPECT_LT(io.clock, 15.2);
  EXPECT_EQ(io.closes, 1);
  EXPECT_TRUE(io.sleeps.empty());
  EXPECT_EQ(state.watch.lock()->second_totals.packets_in, 1u);
  EXPECT_EQ(state.watch.lock()->second_totals.packets_out, 1u);
}

TEST(TrafficCapture, TheRunEndsWhenTheGameGoes) {
  testing::WatchFixture fixture;
  NetWatchState& state = *fixture.state;
  state.watch.lock()->game_pid = 42;
  ScriptedCapture io;
  io.on_receive = [&] {
    // True from the eleventh receive on, at about 1.1 s; the limit of 1.3 leaves the pass one more
    // receive to notice.
    if (io.clock > 1.0) state.watch.lock()->game_pid.reset();
  };
  std::vector<std::uint8_t> buffer(kCaptureBuffer);
  packet_sniffer_pass(state, io, buffer);
  EXPECT_LT(io.clock, 1.3);
  EXPECT_FALSE(state.watch.lock()->capturing);
}

TEST(TrafficCapture, AFailedOpenSaysWhyAndRetriesLater) {
  testing::WatchFixture fixture;
  NetWatchState& state = *fixture.state;
  state.watch.lock()->game_pid = 42;
  ScriptedCapture io;
  io.open_failure = "SIO_RCVALL 10013";
  std::vector<std::uint8_t> buffer(kCaptureBuffer);
  packet_sniffer_pass(state, io, buffer);
  EXPECT_EQ(state.watch.lock()->error,
            "No se pudo observar el tráfico de red (SIO_RCVALL 10013). Requiere "
            "administrador.");
  EXPECT_FALSE(state.watch.lock()->capturing);
  EXPECT_EQ(io.sleeps, std::vector<double>{10});
  // With the rights already held, the text does not ask for them.
  io.admin = true;
  packet_sniffer_pass(state, io, buffer);
  EXPECT_EQ(state.watch.lock()->error,
            "No se pudo observar el tráfico de red (SIO_RCVALL 10013), aunque VQ Control "
            "tiene permisos de administrador.");
  io.admin = false;

  // Without an address the pass gives up before it opens anything, which is why `opens` stays at 2
  // below.
  io.local.reset();
  packet_sniffer_pass(state, io, buffer);
  // No network is no matter of rights.
  EXPECT_EQ(state.watch.lock()->error,
            "No se pudo observar el tráfico de red: el equipo no tiene una dirección de red.");

  // Without a game, or while paused, nothing opens.
  state.watch.lock()->game_pid.reset();
  packet_sniffer_pass(state, io, buffer);
  // These flags are shared by the whole process, so the pause is taken back after the pass; left
  // on, it would stop the captures of later tests. The game is set again so that the pause alone
  // holds this pass back.
  probe_flags().net_probe_pause = true;
  state.watch.lock()->game_pid = 42;
  packet_sniffer_pass(state, io, buffer);
  probe_flags().net_probe_pause = false;
  // In order: two failed opens and the missing address wait 10 s each, no game waits 2 s, and the
  // pause 0.5 s.
  EXPECT_EQ(io.sleeps, (std::vector<double>{10, 10, 10, 2, 0.5}));
  EXPECT_EQ(io.opens, 2);
}

}  // namespace
}  // namespace vq::network
