/*
 * Computes a SHA-1 digest in one call. sha1_hex pads a copy of the whole message, so memory use
 * grows with the input, then runs process_block over the 64-byte blocks in order. The five words
 * of h carry the state from one block to the next and become the hexadecimal text.
 */
#include "base/sha1.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vq::base {
namespace {

constexpr std::size_t kBlock = 64;

// n must lie from 1 to 31, since a shift by 32 is undefined; the calls here use 1, 5 and 30.
std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void process_block(const unsigned char* block, std::array<std::uint32_t, 5>& h) {
  std::array<std::uint32_t, 80> w{};
  for (int t = 0; t < 16; ++t) {
    w[t] = static_cast<std::uint32_t>(block[4 * t]) << 24 |
           static_cast<std::uint32_t>(block[4 * t + 1]) << 16 |
           static_cast<std::uint32_t>(block[4 * t + 2]) << 8 | static_cast<std::uint32_t>(block[4 * t + 3]);
  }
  // Each word needs words computed earlier in this loop, so t must rise.
  for (int t = 16; t < 80; ++t) w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int t = 0; t < 80; ++t) {
    std::uint32_t f = 0;
    std::uint32_t k = 0;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const std::uint32_t temp = rotl(a, 5) + f + e + k + w[t];
    // The variables move from the last to the first, so each is read before it is overwritten.
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = temp;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

}  // namespace

std::string sha1_hex(std::string_view bytes) {
  // The message, a 0x80 byte, zeros up to 56 modulo 64, then the length in bits, big-endian.
  const std::size_t padded_size = (bytes.size() + 8) / kBlock * kBlock + kBlock;
  // A 55-byte message fits one block, 55 + 1 + 8 = 64; a 56-byte one needs 128 bytes.
  std::string padded(padded_size, '\0');
  if (!bytes.empty()) std::memcpy(padded.data(), bytes.data(), bytes.size());
  padded[bytes.size()] = static_cast<char>(0x80);
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  for (int i = 0; i < 8; ++i) padded[padded_size - 1 - i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);

  std::array<std::uint32_t, 5> h{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  const auto* data = reinterpret_cast<const unsigned char*>(padded.data());
  for (std::size_t offset = 0; offset < padded_size; offset += kBlock) process_block(data + offset, h);

  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(40);
  for (const std::uint32_t word : h) {
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kHex[(word >> shift) & 0xFu]);
  }
  return text;
}

}  // namespace vq::base
