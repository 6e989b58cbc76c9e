/*
 * Computes SHA-256 over input that arrives in pieces, and SHA-512 over input held whole in memory.
 * Sha256 keeps the running state, a partial block and the byte total between calls; update() feeds
 * full blocks to compress(), and finish() pads by sending its tail through update() too. sha512()
 * builds one padded buffer instead and runs compress512() over it block by block. Both rounds rely
 * on unsigned sums wrapping at the word size. A Sha256 serves one message: update() any number of
 * times, then finish() once.
 */
#include "update/sha2.h"

#include <cstring>
#include <vector>

namespace vq::update {
namespace {

// Each of these words is the upper half of the entry at the same index in kRounds512, and
// kInitial256 relates to kInitial512 in the same way. The standard fixes them all, so a changed
// digit gives wrong digests without any error.
constexpr std::array<std::uint32_t, 64> kRounds256{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};
constexpr std::array<std::uint32_t, 8> kInitial256{
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};
constexpr std::array<std::uint64_t, 80> kRounds512{
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};
constexpr std::array<std::uint64_t, 8> kInitial512{
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
};

// The count must lie from 1 to 31 here, and from 1 to 63 in rotr64: a count of 0 would shift by
// the full word width, which is undefined. The callers pass constants within those ranges.
constexpr std::uint32_t rotr32(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
constexpr std::uint64_t rotr64(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// Assembles the word byte by byte, so neither the machine's byte order nor the alignment of the
// pointer matters. The casts come before the shifts because a plain byte would be promoted to a
// signed int, which a shift by 24 can overflow.
std::uint32_t load_be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint64_t load_be64(const std::uint8_t* p) {
  return (std::uint64_t{load_be32(p)} << 32) | load_be32(p + 4);
}

// Mixes one 128-byte block into the state. The first 16 schedule words are the block itself, and
// each later one derives from words 2, 7, 15 and 16 places back, so the schedule has to be filled
// in ascending order.
void compress512(std::array<std::uint64_t, 8>& state, const std::uint8_t* block) {
  std::array<std::uint64_t, 80> w{};
  for (int i = 0; i < 16; ++i) w[i] = load_be64(block + 8 * i);
  for (int i = 16; i < 80; ++i) {
    const std::uint64_t s0 = rotr64(w[i - 15], 1) ^ rotr64(w[i - 15], 8) ^ (w[i - 15] >> 7);
    const std::uint64_t s1 = rotr64(w[i - 2], 19) ^ rotr64(w[i - 2], 61) ^ (w[i - 2] >> 6);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // The binding copies the array, so the rounds work on their own eight words while the state
  // keeps its old value for the addition at the end.
  auto [a, b, c, d, e, f, g, h] = state;
  for (int i = 0; i < 80; ++i) {
    const std::uint64_t s1 = rotr64(e, 14) ^ rotr64(e, 18) ^ rotr64(e, 41);
    const std::uint64_t t1 = h + s1 + ((e & f) ^ (~e & g)) + kRounds512[i] + w[i];
    const std::uint64_t s0 = rotr64(a, 28) ^ rotr64(a, 34) ^ rotr64(a, 39);
    const std::uint64_t t2 = s0 + ((a & b) ^ (a & c) ^ (b & c));
    // The shift runs from h down to a so that each word is read before it is overwritten. t1 and
    // t2 are computed beforehand, as they need the old values.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::array<std::uint64_t, 8> add{a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state[i] += add[i];
}

}  // namespace

Sha256::Sha256() : state_(kInitial256) {}

// Has the same shape as compress512() but with 32-bit words, 64-byte blocks, 64 rounds and its own
// rotation counts, so the two sets of counts must not be mixed. Reads exactly 64 bytes from the
// pointer.
void Sha256::compress(const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  for (int i = 0; i < 16; ++i) w[i] = load_be32(block + 4 * i);
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = rotr32(w[i - 15], 7) ^ rotr32(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = rotr32(w[i - 2], 17) ^ rotr32(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  auto [a, b, c, d, e, f, g, h] = state_;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = rotr32(e, 6) ^ rotr32(e, 11) ^ rotr32(e, 25);
    const std::uint32_t t1 = h + s1 + ((e & f) ^ (~e & g)) + kRounds256[i] + w[i];
    const std::uint32_t s0 = rotr32(a, 2) ^ rotr32(a, 13) ^ rotr32(a, 22);
    const std::uint32_t t2 = s0 + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::array<std::uint32_t, 8> add{a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state_[i] += add[i];
}

// Between calls pending_size_ stays below 64, as a block is compressed as soon as it fills. With
// 60 bytes pending and 10 arriving, 4 complete the block and the other 6 become the new pending
// bytes.
void Sha256::update(std::string_view bytes) {
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t left = bytes.size();
  total_ += left;
  if (pending_size_ > 0) {
    const std::size_t take = std::min(left, pending_.size() - pending_size_);
    std::memcpy(pending_.data() + pending_size_, in, take);
    pending_size_ += take;
    in += take;
    left -= take;
    if (pending_size_ < pending_.size()) return;
    compress(pending_.data());
    pending_size_ = 0;
  }
  // Whole blocks are compressed straight from the caller's bytes, with no copy. The pending buffer
  // is empty at this point, which keeps the blocks in message order.
  for (; left >= 64; in += 64, left -= 64) compress(in);
  if (left > 0) std::memcpy(pending_.data(), in, left);
  pending_size_ = left;
}

Sha256Digest Sha256::finish() {
  // Taken before the padding goes through update(), which adds the padding's own length to total_.
  const std::uint64_t bits = total_ * 8;
  std::array<std::uint8_t, 72> tail{};
  tail[0] = 0x80;
  const std::size_t used = total_ % 64;
  // Leaves room for the 0x80 byte before and the 8 length bytes after, so that the message ends on
  // a block boundary. With 3 bytes used, 52 zeros follow: 3 + 1 + 52 + 8 = 64. With 56 used the
  // length no longer fits, so 63 zeros run into a second block: 56 + 1 + 63 + 8 = 128. That is the
  // longest tail, 72 bytes, hence the array size.
  const std::size_t zeros = (used < 56 ? 56 - used : 120 - used) - 1;
  for (int i = 0; i < 8; ++i) tail[1 + zeros + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  update({reinterpret_cast<const char*>(tail.data()), 1 + zeros + 8});
  Sha256Digest digest{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
  }
  return digest;
}

Sha512Digest sha512(std::string_view bytes) {
  // Rounds up to whole 128-byte blocks after adding 17 bytes, one for the 0x80 marker and 16 for
  // the length. A message of 111 bytes still fits in 128; one of 112 needs 256.
  const std::size_t padded = (bytes.size() + 17 + 127) / 128 * 128;
  std::vector<std::uint8_t> buffer(padded, 0);
  std::memcpy(buffer.data(), bytes.data(), bytes.size());
  buffer[bytes.size()] = 0x80;
  // The bit length as a 128-bit number: its high half is the top three bits of the byte count.
  const std::uint64_t size = bytes.size();
  const std::uint64_t high = size >> 61;
  const std::uint64_t low = size << 3;
  for (int i = 0; i < 8; ++i) {
    buffer[padded - 16 + i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
    buffer[padded - 8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
  }
  std::array<std::uint64_t, 8> state = kInitial512;
  for (std::size_t offset = 0; offset < padded; offset += 128) compress512(state, buffer.data() + offset);
  Sha512Digest digest{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) digest[8 * i + j] = static_cast<std::uint8_t>(state[i] >> (56 - 8 * j));
  }
  return digest;
}

// Writes the high half of each byte first and keeps leading zeros, so 0x0f becomes "0f" and the
// text is always twice as long as the digest.
std::string digest_hex(const std::uint8_t* digest, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 15]);
  }
  return text;
}

}  // namespace vq::update
