/*
 * Decodes raw USB hub replies by fixed byte offsets. declared_rate reads a port's connection
 * record, walks its pipe list and passes each interrupt IN endpoint's interval through
 * endpoint_period_ms, then turns the shortest period into a rate in Hz. Every field goes through
 * read_at, so a truncated reply shows up as an empty optional and not as a read past the end.
 * There is no shared state, and the functions can be called in any order.
 */
#include "controller/usb_descriptors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/rounding.h"
#include "base/saturate.h"

namespace vq::controller {
namespace {

// The node record: the hub descriptor's port count.
constexpr std::size_t kPortCountOffset = 6;

// The connection record, packed.
constexpr std::size_t kVendorIdOffset = 12;
constexpr std::size_t kProductIdOffset = 14;
constexpr std::size_t kSpeedOffset = 23;
constexpr std::size_t kOpenPipesOffset = 27;
constexpr std::size_t kConnectionStatusOffset = 31;
// Pipe entries start here and follow one another every kPipeBytes, so entry 2 begins at 35 + 2 *
// 11 = 57.
constexpr std::size_t kPipeListOffset = 35;
constexpr std::uint32_t kDeviceConnected = 1;

// One pipe entry.
constexpr std::size_t kPipeBytes = 11;
constexpr std::size_t kEndpointAddressOffset = 2;
constexpr std::size_t kAttributesOffset = 3;
constexpr std::size_t kIntervalOffset = 6;
constexpr std::uint8_t kTransferTypeMask = 0x03;
constexpr std::uint8_t kInterruptTransfer = 0x03;
constexpr std::uint8_t kDirectionIn = 0x80;

constexpr std::uint8_t kFullSpeed = 1;
constexpr std::uint8_t kLongestFullSpeedInterval = 32;  // frames of 1 ms
constexpr std::uint8_t kLongestHighSpeedExponent = 16;  // microframes of 0.125 ms
constexpr double kMicroframeMs = 0.125;

// Copies with memcpy because fields of a packed record may be unaligned. The offset is compared
// with the size first, since the unsigned subtraction would wrap for an offset past the end.
template <class T>
std::optional<T> read_at(std::string_view bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

}  // namespace

std::uint32_t hub_port_count(std::optional<std::string_view> node_reply) {
  const std::optional<std::uint8_t> count =
      node_reply ? read_at<std::uint8_t>(*node_reply, kPortCountOffset) : std::nullopt;
  // A missing, short or zero count gives 16; a count of 200 is cut to 32.
  if (!count || *count == 0) return kDefaultHubPorts;
  return std::min<std::uint32_t>(*count, kMaxHubPorts);
}

std::optional<double> endpoint_period_ms(std::uint8_t speed, std::uint8_t interval) {
  if (interval == 0) return std::nullopt;
  if (speed <= kFullSpeed) {
    // Rounds the interval down to a power of two, at most 32 frames: 10 gives 8 ms, 255 gives 32
    // ms.
    std::uint32_t frames = 1;
    while (frames * 2 <= std::min(interval, kLongestFullSpeedInterval)) frames *= 2;
    return static_cast<double>(frames);
  }
  // Here the interval is an exponent, not a time: 4 gives 0.125 * 2^3 = 1 ms, 1 gives 0.125 ms.
  // Zero was turned away above, so the exponent can't be negative.
  const int exponent = std::min(interval, kLongestHighSpeedExponent) - 1;
  return std::ldexp(kMicroframeMs, exponent);
}

std::optional<DeclaredRate> declared_rate(std::string_view connection_reply) {
  const auto status = read_at<std::uint32_t>(connection_reply, kConnectionStatusOffset);
  const auto pipes = read_at<std::uint32_t>(connection_reply, kOpenPipesOffset);
  const auto speed = read_at<std::uint8_t>(connection_reply, kSpeedOffset);
  const auto vendor = read_at<std::uint16_t>(connection_reply, kVendorIdOffset);
  const auto product = read_at<std::uint16_t>(connection_reply, kProductIdOffset);
  if (!status || *status != kDeviceConnected || !pipes || *pipes == 0 || !speed || !vendor || !product)
    return std::nullopt;
  std::optional<double> fastest;
  // The count comes from the reply itself, so it is capped before it drives the loop.
  for (std::uint32_t i = 0; i < std::min(*pipes, kMaxPipesPerPort); ++i) {
    const std::size_t pipe = kPipeListOffset + i * kPipeBytes;
    const auto address = read_at<std::uint8_t>(connection_reply, pipe + kEndpointAddressOffset);
    const auto attributes = read_at<std::uint8_t>(connection_reply, pipe + kAttributesOffset);
    const auto interval = read_at<std::uint8_t>(connection_reply, pipe + kIntervalOffset);
    // A cut-off entry ends the walk, but the fastest period found so far still counts.
    if (!address || !attributes || !interval) break;
    if ((*attributes & kTransferTypeMask) != kInterruptTransfer || (*address & kDirectionIn) == 0) continue;
    const std::optional<double> period = endpoint_period_ms(*speed, *interval);
    if (period && (!fastest || *period < *fastest)) fastest = period;
  }
  if (!fastest || *fastest == 0) return std::nullopt;
  // An 8 ms period becomes 125 Hz, a 1 ms period 1000 Hz.
  return DeclaredRate{*vendor, *product, base::saturate_to_i64(base::round_half_even(1000.0 / *fastest))};
}

}  // namespace vq::controller
