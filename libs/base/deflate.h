// The program's own DEFLATE compressor (RFC 1951): greedy matching over a hash-chain
// search, dynamic-Huffman blocks only, code lengths limited by halving the frequencies. Every choice
// the RFC leaves open is fixed, so the same text always gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vq::base {

// One token of a block: a literal byte (length 0, value the byte) or a match (length 3..258,
// value the distance 1..32767).
struct DeflateToken {
  std::uint16_t length = 0;
  std::uint16_t value = 0;

  bool operator==(const DeflateToken&) const = default;
};

// Bits go out least significant first and run on across blocks, which are not byte-aligned.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}

  // Appends the low `count` bits of `bits` (count at most 32; bits above count must be zero).
  void put(std::uint32_t bits, int count) {
    buffer_ |= static_cast<std::uint64_t>(bits) << count_;
    count_ += count;
    if (count_ >= 32) flush_word();
  }

  // Pads the last partial byte with zero bits and writes out everything held.
  void finish();

 private:
  void flush_word();

  std::string& out_;
  std::uint64_t buffer_ = 0;
  int count_ = 0;
};

inline constexpr int kDeflateCodeLimit = 15;
inline constexpr int kCodeLengthCodeLimit = 7;

// One code length per symbol (0 for a symbol that does not occur), none longer than `limit`.
// Fewer than two symbols in use get company from the lowest unused symbols first.
std::vector<std::uint8_t> huffman_code_lengths(std::span<const std::uint32_t> frequencies, int limit);

// The canonical code of every symbol (RFC 1951, 3.2.2), bit-reversed for least-significant-first output.
std::vector<std::uint16_t> huffman_codes(std::span<const std::uint8_t> lengths);

// Appends one complete dynamic-Huffman block: header, code tables, the tokens, end of block.
void deflate_write_block(BitWriter& writer, std::span<const DeflateToken> tokens, bool final);

// The DEFLATE stream of `text`, appended to `out`.
void deflate_compress(std::string_view text, std::string& out);
std::string deflate_compress(std::string_view text);

// The token lists of the blocks `deflate_compress` writes for `text`, in order; for tests.
std::vector<std::vector<DeflateToken>> deflate_blocks(std::string_view text);

}  // namespace vq::base
