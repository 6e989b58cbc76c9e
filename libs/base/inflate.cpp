#include "base/inflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "base/deflate_tables.h"

namespace vq::base {
namespace {

using namespace deflate_tables;

constexpr int kMaxCodeBits = 15;
// Per code length 0..15: the number of codes; per length 1..16: where its symbols start.
using LengthCounts = std::array<std::uint32_t, 16>;
using LengthStarts = std::array<std::uint32_t, 17>;
constexpr int kLiteralRootBits = 10;
constexpr int kDistanceRootBits = 8;
constexpr int kCodeLengthRootBits = 7;
constexpr std::size_t kMaxLiteralLengths = 288;  // HLIT may say 288 and HDIST 32; no check against 286 and 30
constexpr std::size_t kMaxDistanceLengths = 32;
// Room kept free past the write position: the longest match plus the overrun of an 8-byte copy.
constexpr std::size_t kSlack = kMaxMatch + 16;

// A table entry: the symbol (or the start of a subtable) in the low 16 bits, the bits the code takes
// (for a link: the root bits) in bits 16..19, a link's subtable bits in 20..23, and two flags.
constexpr std::uint32_t kLink = 1u << 24;
constexpr std::uint32_t kInvalid = 1u << 25;

std::uint32_t entry_value(std::uint32_t e) { return e & 0xFFFFu; }
int entry_bits(std::uint32_t e) { return static_cast<int>((e >> 16) & 0xFu); }
int entry_sub_bits(std::uint32_t e) { return static_cast<int>((e >> 20) & 0xFu); }

std::uint32_t reverse_bits(std::uint32_t code, int length) {
  std::uint32_t reversed = 0;
  for (int bit = 0; bit < length; ++bit) reversed |= ((code >> bit) & 1u) << (length - 1 - bit);
  return reversed;
}

// A canonical Huffman code as lookup tables. Which bit strings decode to which symbols is exactly what
// canonical decoding one bit at a time gives, for any list of lengths:
// the codes of length L are the values first(L) … first(L) + count(L) − 1, where first(1) = 0 and
// first(L + 1) = (first(L) + count(L)) × 2; values that do not fit in L bits can never be read. A code
// may be incomplete (some bit strings match nothing) or over-subscribed (some symbols are never read).
class HuffmanTable {
 public:
  void build(std::span<const std::uint8_t> lengths, int root) {
    root_ = root;
    mask_ = (1u << root) - 1;
    LengthCounts count{};
    for (const std::uint8_t length : lengths) ++count[length];
    count[0] = 0;
    LengthStarts start{};
    for (int length = 1; length <= kMaxCodeBits; ++length) start[length + 1] = start[length] + count[length];
    symbols_.resize(lengths.size());
    LengthStarts place = start;
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] != 0) symbols_[place[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    }

    entries_.assign(std::size_t{1} << root, kInvalid);
    // The longest code below each root prefix sizes that prefix's subtable.
    longest_.assign(std::size_t{1} << root, 0);
    for_each_code(count, start, [&](std::uint32_t reversed, int length, std::uint16_t) {
      if (length > root) {
        std::uint8_t& longest = longest_[reversed & mask_];
        longest = std::max<std::uint8_t>(longest, static_cast<std::uint8_t>(length));
      }
    });
    for (std::size_t prefix = 0; prefix < longest_.size(); ++prefix) {
      if (longest_[prefix] == 0) continue;
      const int sub = longest_[prefix] - root;
      entries_[prefix] = kLink | static_cast<std::uint32_t>(entries_.size()) |
                         static_cast<std::uint32_t>(root) << 16 | static_cast<std::uint32_t>(sub) << 20;
      entries_.resize(entries_.size() + (std::size_t{1} << sub), kInvalid);
    }
    for_each_code(count, start, [&](std::uint32_t reversed, int length, std::uint16_t symbol) {
      const std::uint32_t entry = symbol | static_cast<std::uint32_t>(length) << 16;
      if (length <= root) {
        for (std::uint32_t high = 0; high < (1u << (root - length)); ++high)
          entries_[reversed | high << length] = entry;
        return;
      }
      const std::uint32_t link = entries_[reversed & mask_];
      const int sub = entry_sub_bits(link);
      const int own = length - root;
      const std::uint32_t low = reversed >> root;
      for (std::uint32_t high = 0; high < (1u << (sub - own)); ++high) {
        entries_[entry_value(link) + (low | high << own)] = entry;
      }
    });
  }

  // The entry for the next bits (least significant first); bits past the input's end may be anything.
  std::uint32_t lookup(std::uint64_t bits) const {
    const std::uint32_t e = entries_[bits & mask_];
    if ((e & kLink) == 0) return e;
    return entries_[entry_value(e) + ((bits >> root_) & ((1u << entry_sub_bits(e)) - 1))];
  }

 private:
  template <class Visit>
  void for_each_code(const LengthCounts& count, const LengthStarts& start, Visit visit) const {
    std::uint32_t first = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      for (std::uint32_t i = 0; i < count[length]; ++i) {
        const std::uint32_t code = first + i;
        if (code >= (1u << length)) break;
        visit(reverse_bits(code, length), length, symbols_[start[length] + i]);
      }
      first = (first + count[length]) << 1;
    }
  }

  int root_ = 0;
  std::uint32_t mask_ = 0;
  std::vector<std::uint16_t> symbols_;
  std::vector<std::uint32_t> entries_;
  std::vector<std::uint8_t> longest_;
};

struct FixedTables {
  HuffmanTable literal;
  HuffmanTable distance;
};

const FixedTables& fixed_tables() {
  static const FixedTables tables = [] {
    FixedTables made;
    std::array<std::uint8_t, kMaxLiteralLengths> literal{};
    std::fill(literal.begin(), literal.begin() + 144, 8);
    std::fill(literal.begin() + 144, literal.begin() + 256, 9);
    std::fill(literal.begin() + 256, literal.begin() + 280, 7);
    std::fill(literal.begin() + 280, literal.end(), 8);
    made.literal.build(literal, kLiteralRootBits);
    std::array<std::uint8_t, kDistanceSymbols> distance{};
    distance.fill(5);
    made.distance.build(distance, kDistanceRootBits);
    return made;
  }();
  return tables;
}

std::uint64_t load_le64(const unsigned char* p) {
  std::uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;  // the targets are little-endian
}

class Decoder {
 public:
  Decoder(std::string_view input, std::string& out, const InflateOptions& options)
      : start_(reinterpret_cast<const unsigned char*>(input.data())),
        in_(start_),
        end_(start_ + input.size()),
        out_(out),
        pos_(out.size()),
        options_(options) {}

  InflateResult run() {
    const InflateError error = decode_stream();
    out_.resize(pos_);
    return {error, static_cast<std::size_t>(in_ - start_) - static_cast<std::size_t>(count_ / 8)};
  }

 private:
  // At least 56 bits in the buffer, or every bit that is left.
  void refill() {
    if (count_ >= 56) return;
    if (end_ - in_ >= 8) {
      buffer_ |= load_le64(in_) << count_;
      in_ += (63 - count_) >> 3;
      count_ |= 56;
    } else {
      while (count_ < 56 && in_ < end_) {
        buffer_ |= static_cast<std::uint64_t>(*in_++) << count_;
        count_ += 8;
      }
    }
  }

  bool have(int bits) {
    if (count_ < bits) refill();
    return count_ >= bits;
  }

  std::uint32_t take(int bits) {
    const auto value = static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << bits) - 1));
    buffer_ >>= bits;
    count_ -= bits;
    return value;
  }

  // Decodes one symbol; the buffer must have been refilled.
  bool decode(const HuffmanTable& table, std::uint32_t& symbol, InflateError& error) {
    const std::uint32_t e = table.lookup(buffer_);
    if (e & kInvalid) {
      // One bit at a time, the decoder would read 15 bits before giving up, or run out of input first.
      error = count_ < kMaxCodeBits ? InflateError::incomplete : InflateError::invalid_code;
      return false;
    }
    const int bits = entry_bits(e);
    if (bits > count_) {
      error = InflateError::incomplete;
      return false;
    }
    buffer_ >>= bits;
    count_ -= bits;
    symbol = entry_value(e);
    return true;
  }

  // Room for a write of up to kMaxMatch bytes at pos_, with the copy's overrun.
  void make_room() {
    if (out_.size() - pos_ >= kSlack) return;
    // Within the capacity the caller reserved, grow only as the output does: a broken file must
    // not cost the zero-filling of its whole hint.
    std::size_t size = std::max<std::size_t>(out_.size() * 2, 65536);
    if (size > out_.capacity() && out_.capacity() >= pos_ + kSlack) size = out_.capacity();
    const std::size_t ceiling = options_.max_output > std::numeric_limits<std::size_t>::max() - kSlack
                                    ? std::numeric_limits<std::size_t>::max()
                                    : options_.max_output + kSlack;
    size = std::max(std::min(size, ceiling), pos_ + kSlack);
    out_.resize(size);
  }

  InflateError decode_stream() {
    for (;;) {
      if (!have(3)) return InflateError::incomplete;
      const std::uint32_t final = take(1);
      const std::uint32_t type = take(2);
      InflateError error = InflateError::none;
      if (type == 0) {
        error = stored_block();
      } else if (type == 1) {
        const FixedTables& fixed = fixed_tables();
        error = huffman_block(fixed.literal, fixed.distance);
      } else if (type == 2) {
        error = dynamic_block();
      } else {
        error = InflateError::invalid_block_type;
      }
      if (error != InflateError::none) return error;
      if (final) return InflateError::none;
    }
  }

  InflateError stored_block() {
    // Drop the rest of the partly used byte and hand the whole bytes still buffered back to the input.
    take(count_ & 7);
    in_ -= count_ / 8;
    buffer_ = 0;
    count_ = 0;
    if (end_ - in_ < 4) return InflateError::incomplete;
    const std::size_t length = in_[0] | static_cast<std::size_t>(in_[1]) << 8;
    const std::size_t complement = in_[2] | static_cast<std::size_t>(in_[3]) << 8;
    in_ += 4;
    if (options_.check_stored_lengths && (length ^ 0xFFFFu) != complement)
      return InflateError::invalid_stored_lengths;
    if (static_cast<std::size_t>(end_ - in_) < length) return InflateError::incomplete;
    if (length > options_.max_output - std::min(options_.max_output, pos_)) return InflateError::too_large;
    if (out_.size() - pos_ < length + kSlack)
      out_.resize(std::max(out_.size() + out_.size() / 2, pos_ + length + kSlack));
    std::memcpy(out_.data() + pos_, in_, length);
    pos_ += length;
    in_ += length;
    return InflateError::none;
  }

  InflateError dynamic_block() {
    if (!have(14)) return InflateError::incomplete;
    const std::size_t hlit = take(5) + 257;
    const std::size_t hdist = take(5) + 1;
    const std::size_t hclen = take(4) + 4;
    std::array<std::uint8_t, kCodeLengthSymbols> code_length_lengths{};
    for (std::size_t i = 0; i < hclen; ++i) {
      if (!have(3)) return InflateError::incomplete;
      code_length_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(take(3));
    }
    code_lengths_table_.build(code_length_lengths, kCodeLengthRootBits);

    const std::size_t total = hlit + hdist;
    std::array<std::uint8_t, kMaxLiteralLengths + kMaxDistanceLengths> lengths{};
    std::size_t i = 0;
    while (i < total) {
      refill();
      std::uint32_t symbol = 0;
      InflateError error = InflateError::none;
      if (!decode(code_lengths_table_, symbol, error)) return error;
      if (symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      std::uint8_t value = 0;
      std::size_t repeat = 0;
      if (symbol == 16) {
        if (i == 0) return InflateError::invalid_code;
        if (!have(2)) return InflateError::incomplete;
        value = lengths[i - 1];
        repeat = 3 + take(2);
      } else if (symbol == 17) {
        if (!have(3)) return InflateError::incomplete;
        repeat = 3 + take(3);
      } else {
        if (!have(7)) return InflateError::incomplete;
        repeat = 11 + take(7);
      }
      if (i + repeat > total) return InflateError::invalid_code;
      std::fill_n(lengths.begin() + static_cast<std::ptrdiff_t>(i), repeat, value);
      i += repeat;
    }
    literal_table_.build(std::span<const std::uint8_t>(lengths.data(), hlit), kLiteralRootBits);
    distance_table_.build(std::span<const std::uint8_t>(lengths.data() + hlit, hdist), kDistanceRootBits);
    return huffman_block(literal_table_, distance_table_);
  }

  InflateError huffman_block(const HuffmanTable& literals, const HuffmanTable& distances) {
    InflateError error = InflateError::none;
    for (;;) {
      // While input and output room are plentiful, a refill gives 56 bits, enough for a length,
      // its distance and their extra bits, so the checks for the end of the input drop out.
      while (end_ - in_ >= 8 && out_.size() - pos_ >= 2 * kSlack) {
        const FastStep step = fast_step(literals, distances, error);
        if (step == FastStep::stop) return error;
      }
      refill();
      std::uint32_t symbol = 0;
      if (!decode(literals, symbol, error)) return error;
      if (symbol < 256) {
        if (pos_ >= options_.max_output) return InflateError::too_large;
        make_room();
        out_[pos_++] = static_cast<char>(symbol);
        continue;
      }
      if (symbol == kEndOfBlock) return InflateError::none;
      if (symbol > 285) return InflateError::invalid_code;
      const std::size_t length_index = symbol - 257;
      const int length_extra = kLengthExtra[length_index];
      if (!have(length_extra)) return InflateError::incomplete;
      const std::size_t length = kLengthBase[length_index] + take(length_extra);

      if (count_ < kMaxCodeBits + 13) refill();
      if (!decode(distances, symbol, error)) return error;
      if (symbol >= kDistanceSymbols) return InflateError::invalid_code;
      const int distance_extra = kDistanceExtra[symbol];
      if (!have(distance_extra)) return InflateError::incomplete;
      const std::size_t distance = kDistanceBase[symbol] + take(distance_extra);
      if (distance > pos_) return InflateError::distance_too_far;
      if (length > options_.max_output - std::min(options_.max_output, pos_)) return InflateError::too_large;
      make_room();
      copy_match(length, distance);
    }
  }

  enum class FastStep { go_on, stop };

  // One literal (two when they come together) or one match, with at least 56 bits in the buffer;
  // the same checks as the careful path, in the same order, minus those that cannot fail here.
  FastStep fast_step(const HuffmanTable& literals, const HuffmanTable& distances, InflateError& error) {
    refill();
    std::uint32_t e = literals.lookup(buffer_);
    if (e & kInvalid) return fail(error, InflateError::invalid_code);
    consume(entry_bits(e));
    std::uint32_t symbol = entry_value(e);
    if (symbol < 256) {
      if (pos_ >= options_.max_output) return fail(error, InflateError::too_large);
      out_[pos_++] = static_cast<char>(symbol);
      e = literals.lookup(buffer_);  // 41 bits are still there
      if ((e & kInvalid) == 0 && entry_value(e) < 256) {
        if (pos_ >= options_.max_output) return fail(error, InflateError::too_large);
        consume(entry_bits(e));
        out_[pos_++] = static_cast<char>(entry_value(e));
      }
      return FastStep::go_on;
    }
    if (symbol == kEndOfBlock) return fail(error, InflateError::none);
    if (symbol > 285) return fail(error, InflateError::invalid_code);
    const std::size_t length_index = symbol - 257;
    const std::size_t length = kLengthBase[length_index] + take(kLengthExtra[length_index]);
    e = distances.lookup(buffer_);
    if (e & kInvalid) return fail(error, InflateError::invalid_code);
    consume(entry_bits(e));
    symbol = entry_value(e);
    if (symbol >= kDistanceSymbols) return fail(error, InflateError::invalid_code);
    const std::size_t distance = kDistanceBase[symbol] + take(kDistanceExtra[symbol]);
    if (distance > pos_) return fail(error, InflateError::distance_too_far);
    if (length > options_.max_output - std::min(options_.max_output, pos_)) {
      return fail(error, InflateError::too_large);
    }
    copy_match(length, distance);
    return FastStep::go_on;
  }

  static FastStep fail(InflateError& error, InflateError why) {
    error = why;
    return FastStep::stop;
  }

  void consume(int bits) {
    buffer_ >>= bits;
    count_ -= bits;
  }

  // Copies from `distance` back; an overlapping copy repeats the recent bytes, as a byte-by-byte copy would.
  void copy_match(std::size_t length, std::size_t distance) {
    char* to = out_.data() + pos_;
    const char* from = to - distance;
    pos_ += length;
    if (distance >= 8) {
      // Each 8-byte piece reads only bytes written before it; the overrun lies in the slack.
      for (std::size_t done = 0; done < length; done += 8) std::memcpy(to + done, from + done, 8);
    } else if (distance == 1) {
      std::memset(to, *from, length);
    } else {
      for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
    }
  }

  const unsigned char* start_;
  const unsigned char* in_;
  const unsigned char* end_;
  std::uint64_t buffer_ = 0;
  int count_ = 0;
  std::string& out_;
  std::size_t pos_;
  const InflateOptions& options_;
  HuffmanTable code_lengths_table_;
  HuffmanTable literal_table_;
  HuffmanTable distance_table_;
};

}  // namespace

InflateResult inflate_append(std::string_view input, std::string& out, const InflateOptions& options) {
  return Decoder(input, out, options).run();
}

std::string_view inflate_error_reason(InflateError error) {
  switch (error) {
    case InflateError::none:
      return "";
    case InflateError::invalid_block_type:
      return "invalid block type";
    case InflateError::invalid_stored_lengths:
      return "invalid stored block lengths";
    case InflateError::invalid_code:
      return "invalid code";
    case InflateError::distance_too_far:
      return "invalid distance too far back";
    case InflateError::incomplete:
      return "datos incompletos";
    case InflateError::too_large:
      return "datos descomprimidos demasiado grandes";
  }
  return "";
}

}  // namespace vq::base
