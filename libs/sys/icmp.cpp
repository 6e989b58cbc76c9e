#include "sys/icmp.h"

// The sockets header comes before windows.h, and the IP helper header before the ICMP one.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on

#include <array>
#include <cstring>

#include "sys/socket_library.h"

namespace vq::sys {
namespace {

constexpr std::string_view kPingPayload = "vqcontrol-ping!!";
constexpr std::string_view kTracePayload = "vqcontrol-trace!";
static_assert(kPingPayload.size() == 16 && kTracePayload.size() == 16);
constexpr std::size_t kReplyRoom = 256;
constexpr std::size_t kMaxDottedLength = 15;
constexpr ULONG kStatusSuccess = 0;         // IP_SUCCESS
constexpr ULONG kStatusTtlExpired = 11013;  // IP_TTL_EXPIRED_TRANSIT
constexpr double kMinimumRtt = 0.5;

struct EchoReply {
  std::uint32_t address;  // network byte order
  ULONG status;
  ULONG rtt_ms;
};

std::optional<EchoReply> send_echo(const IcmpHandle& icmp, std::uint32_t address, std::string_view payload,
                                   IP_OPTION_INFORMATION* options, std::uint32_t timeout_ms) {
  alignas(8) std::array<unsigned char, kReplyRoom> reply{};
  const DWORD replies =
      IcmpSendEcho(icmp.get(), address, const_cast<char*>(payload.data()), static_cast<WORD>(payload.size()),
                   options, reply.data(), static_cast<DWORD>(reply.size()), timeout_ms);
  const auto* first = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
  // Some systems count a router's time-exceeded answer as no reply yet still write it into the
  // (zero-filled) buffer.
  const bool router_answered = first->Status == kStatusTtlExpired && first->Address != 0;
  if (replies == 0 && !router_answered) return std::nullopt;
  return EchoReply{first->Address, first->Status, first->RoundTripTime};
}

std::optional<std::uint32_t> resolve_ipv4(std::string_view host) {
  if (std::optional<std::uint32_t> direct = parse_dotted_ipv4(host)) return direct;
  (void)winsock_ready();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  const std::string name(host);
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  std::optional<std::uint32_t> address;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
      address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
      break;
    }
  }
  freeaddrinfo(found);
  return address;
}

// Closes the socket however the probe ends.
struct SocketGuard {
  SOCKET socket;
  ~SocketGuard() {
    if (socket != INVALID_SOCKET) closesocket(socket);
  }
};

}  // namespace

namespace handle_closers {
bool Icmp::valid(void* handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
void Icmp::close(void* handle) noexcept { IcmpCloseHandle(handle); }
}  // namespace handle_closers

IcmpHandle open_icmp() { return IcmpHandle(IcmpCreateFile()); }

std::optional<std::uint32_t> parse_dotted_ipv4(std::string_view host) {
  if (host.empty() || host.size() > kMaxDottedLength) return std::nullopt;
  std::array<std::uint32_t, 4> octets{};
  std::size_t part = 0;
  std::size_t digits = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0 || ++part == octets.size()) return std::nullopt;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      octets[part] = octets[part] * 10 + static_cast<std::uint32_t>(c - '0');
      if (++digits > 3 || octets[part] > 255) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (part != 3 || digits == 0) return std::nullopt;
  // Network byte order: the first octet in the lowest byte of memory.
  const std::array<unsigned char, 4> bytes{
      static_cast<unsigned char>(octets[0]), static_cast<unsigned char>(octets[1]),
      static_cast<unsigned char>(octets[2]), static_cast<unsigned char>(octets[3])};
  std::uint32_t address = 0;
  std::memcpy(&address, bytes.data(), 4);
  return address;
}

std::string dotted_ipv4(std::uint32_t address) {
  std::array<unsigned char, 4> bytes{};
  std::memcpy(bytes.data(), &address, 4);
  return fmt::format("{}.{}.{}.{}", bytes[0], bytes[1], bytes[2], bytes[3]);
}

double reported_rtt(std::uint32_t rtt_ms) { return std::max(static_cast<double>(rtt_ms), kMinimumRtt); }

std::optional<double> icmp_ping(const IcmpHandle& icmp, std::string_view host, std::uint32_t timeout_ms) {
  const std::optional<std::uint32_t> address = resolve_ipv4(host);
  if (!address) return std::nullopt;
  const std::optional<EchoReply> reply = send_echo(icmp, *address, kPingPayload, nullptr, timeout_ms);
  if (!reply || reply->status != kStatusSuccess) return std::nullopt;
  return reported_rtt(reply->rtt_ms);
}

std::optional<HopResult> icmp_trace_hop(const IcmpHandle& icmp, std::string_view host, std::uint8_t ttl,
                                        std::uint32_t timeout_ms) {
  const std::optional<std::uint32_t> address = parse_dotted_ipv4(host);
  if (!address) return std::nullopt;
  IP_OPTION_INFORMATION options{};
  options.Ttl = ttl;
  const std::optional<EchoReply> reply = send_echo(icmp, *address, kTracePayload, &options, timeout_ms);
  if (!reply || (reply->status != kStatusSuccess && reply->status != kStatusTtlExpired)) return std::nullopt;
  return HopResult{dotted_ipv4(reply->address), reported_rtt(reply->rtt_ms), reply->status == kStatusSuccess};
}

std::optional<std::string> local_ipv4() {
  (void)winsock_ready();
  const SocketGuard guard{socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)};
  if (guard.socket == INVALID_SOCKET) return std::nullopt;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  if (bind(guard.socket, reinterpret_cast<const sockaddr*>(&any), sizeof(any)) != 0) return std::nullopt;
  // Connecting a datagram socket sends nothing; it only chooses the route.
  sockaddr_in resolver{};
  resolver.sin_family = AF_INET;
  resolver.sin_port = htons(53);
  resolver.sin_addr.s_addr = *parse_dotted_ipv4("1.1.1.1");
  if (connect(guard.socket, reinterpret_cast<const sockaddr*>(&resolver), sizeof(resolver)) != 0)
    return std::nullopt;
  sockaddr_storage local{};
  int length = sizeof(local);
  if (getsockname(guard.socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return std::nullopt;
  if (local.ss_family != AF_INET) return std::nullopt;
  return dotted_ipv4(reinterpret_cast<const sockaddr_in*>(&local)->sin_addr.s_addr);
}

}  // namespace vq::sys
