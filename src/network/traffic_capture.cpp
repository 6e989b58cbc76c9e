/*
 * Runs the two repeating passes that measure the game's UDP traffic: one refreshes the game's port
 * list, the other opens the capture and counts datagrams. They meet only in the shared
 * NetWatchState, and a datagram counts only if its local port is already in that list, so the port
 * pass has to run alongside the capture. The watch lock is taken briefly and never held across a
 * receive, an open, a sleep or the port look-up, so neither pass blocks the other while it waits.
 */
#include "network/traffic_capture.h"

#include <fmt/format.h>

#include "network/public_ipv4.h"
#include "network/udp_datagram.h"

namespace vq::network {
namespace {

constexpr double kRunSecs = 15;
constexpr double kRetrySecs = 10;
constexpr double kIdleSecs = 2;
constexpr double kPausedSecs = 0.5;
constexpr double kPortsPeriodSecs = 3;
// No local address: the PC has no network, and administrator rights would change nothing.
constexpr std::string_view kNoNetwork =
    "No se pudo observar el tráfico de red: el equipo no tiene una dirección de red.";

bool has_game(NetWatchState& state) { return state.watch.lock()->game_pid.has_value(); }
bool paused() { return probe_flags().net_probe_pause.load(); }

// Needs a socket that is already open, and closes it at the end. The limits are tested between
// receives, so a run can outlast kRunSecs by one receive wait.
void capture_run(NetWatchState& state, CaptureIo& io, std::uint32_t local, std::span<std::uint8_t> buffer) {
  {
    const auto watch = state.watch.lock();
    watch->error.reset();
    watch->capturing = true;
  }
  const double start = io.monotonic_secs();
  while (io.monotonic_secs() - start < kRunSecs && has_game(state) && !paused()) {
    const int received = io.receive(buffer);
    // A time-out goes back to the loop conditions, so a silent network still lets the run end. The
    // test also keeps a negative result out of the size_t cast below.
    if (received <= 0) continue;
    const std::optional<UdpDatagram> datagram =
        parse_udp_datagram(buffer.first(static_cast<std::size_t>(received)), local);
    if (!datagram) continue;
    count_game_datagram(*state.watch.lock(), *datagram);
  }
  state.watch.lock()->capturing = false;
  io.close();
}

}  // namespace

std::string capture_error_text(std::string_view inner, bool elevated) {
  if (elevated)
    return fmt::format(
        "No se pudo observar el tráfico de red ({}), aunque VQ Control tiene permisos de administrador.",
        inner);
  return fmt::format("No se pudo observar el tráfico de red ({}). Requiere administrador.", inner);
}

void packet_sniffer_pass(NetWatchState& state, CaptureIo& io, std::span<std::uint8_t> buffer) {
  if (!has_game(state) || paused()) {
    io.sleep_secs(paused() ? kPausedSecs : kIdleSecs);
    return;
  }
  const std::optional<std::string> local = io.local_address();
  const std::optional<std::uint32_t> local_value = local ? parse_ipv4(*local) : std::nullopt;
  std::optional<std::string> failure;
  // A missing address and one that does not parse both end here, before any open is tried.
  if (!local_value) {
    failure = std::string(kNoNetwork);
  } else if (const std::optional<std::string> open_failure = io.open(*local)) {
    failure = capture_error_text(*open_failure, io.elevated());
  }
  if (failure) {
    {
      const auto watch = state.watch.lock();
      watch->capturing = false;
      watch->error = std::move(failure);
    }
    io.sleep_secs(kRetrySecs);
    return;
  }
  capture_run(state, io, *local_value, buffer);
}

double udp_ports_pass(NetWatchState& state,
                      const std::function<std::vector<std::uint16_t>(std::uint32_t pid)>& ports_of) {
  const std::optional<std::uint32_t> pid = state.watch.lock()->game_pid;
  if (pid) {
    std::vector<std::uint16_t> ports = ports_of(*pid);
    state.watch.lock()->game_ports = std::move(ports);
  }
  // The period is the same with or without a game, so a new game's ports are looked up at the next
  // pass.
  return kPortsPeriodSecs;
}

}  // namespace vq::network
