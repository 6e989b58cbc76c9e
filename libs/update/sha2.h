// SHA-256 and SHA-512 of FIPS 180-4: the digest of an update package as it streams in, and the hash
// inside signature verification.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vq::update {

using Sha256Digest = std::array<std::uint8_t, 32>;
using Sha512Digest = std::array<std::uint8_t, 64>;

// A SHA-256 that takes its input in pieces of any size, holding at most one partial block.
class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest; the hasher is spent afterwards.
  Sha256Digest finish();

 private:
  void compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pending_size_ = 0;
  std::uint64_t total_ = 0;
};

Sha512Digest sha512(std::string_view bytes);

// Lower-case hexadecimal digits of a digest.
std::string digest_hex(const std::uint8_t* digest, std::size_t size);
template <std::size_t N>
std::string digest_hex(const std::array<std::uint8_t, N>& digest) {
  return digest_hex(digest.data(), N);
}

}  // namespace vq::update
