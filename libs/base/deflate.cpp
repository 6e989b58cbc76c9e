#include "base/deflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <queue>
#include <utility>

#include "base/deflate_tables.h"

namespace vq::base {
namespace {

using namespace deflate_tables;

constexpr int kHashBits = 15;
constexpr std::size_t kWindow = 32768;  // head and chain tables, and the chain's position modulus
constexpr std::size_t kWindowMask = kWindow - 1;
constexpr std::size_t kMaxDistance = 32767;
constexpr int kMaxCandidates = 64;
constexpr std::size_t kTokenCapacity = 65536;
constexpr std::size_t kBlockTokens = 64999;  // more pending tokens than this close a block

// Symbol of every match length 3..258 and of every distance 1..32768, found once.
struct SymbolTables {
  std::array<std::uint8_t, kMaxMatch + 1> length_code{};  // length -> index into kLengthBase
  std::array<std::uint8_t, 512> distance_code{};          // see distance_code() below
};

SymbolTables make_symbol_tables() {
  SymbolTables tables;
  for (int code = 0; code < 29; ++code) {
    // 227 + 31 would reach 258 too, but 258 has its own symbol 285.
    const int last = code + 1 < 29 ? kLengthBase[code + 1] - 1 : kMaxMatch;
    for (int length = kLengthBase[code]; length <= last; ++length) {
      tables.length_code[length] = static_cast<std::uint8_t>(code);
    }
  }
  for (int code = 0; code < kDistanceSymbols; ++code) {
    const int first = kDistanceBase[code];
    const int last = first + (1 << kDistanceExtra[code]) - 1;
    for (int distance = first; distance <= last; ++distance) {
      if (distance <= 256) {
        tables.distance_code[distance - 1] = static_cast<std::uint8_t>(code);
      } else {
        tables.distance_code[256 + ((distance - 1) >> 7)] = static_cast<std::uint8_t>(code);
      }
    }
  }
  return tables;
}

const SymbolTables& symbol_tables() {
  static const SymbolTables tables = make_symbol_tables();
  return tables;
}

int distance_code(const SymbolTables& tables, unsigned distance) {
  return distance <= 256 ? tables.distance_code[distance - 1]
                         : tables.distance_code[256 + ((distance - 1) >> 7)];
}

std::uint32_t load_le32(const unsigned char* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;  // the targets are little-endian
}

std::uint64_t load_le64(const unsigned char* p) {
  std::uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The run-length coded code lengths of a block header: symbol in the low byte, extra value above.
std::vector<std::uint16_t> run_length_code(std::span<const std::uint8_t> lengths) {
  std::vector<std::uint16_t> symbols;
  std::size_t i = 0;
  while (i < lengths.size()) {
    const std::uint8_t value = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == value) ++run;
    i += run;
    if (value == 0) {
      while (run >= 11) {
        const std::size_t take = std::min<std::size_t>(run, 138);
        symbols.push_back(static_cast<std::uint16_t>(18 | (take - 11) << 8));
        run -= take;
      }
      if (run >= 3) {
        symbols.push_back(static_cast<std::uint16_t>(17 | (run - 3) << 8));
        run = 0;
      }
      for (; run > 0; --run) symbols.push_back(0);
    } else {
      symbols.push_back(value);
      --run;
      while (run >= 3) {
        const std::size_t take = std::min<std::size_t>(run, 6);
        symbols.push_back(static_cast<std::uint16_t>(16 | (take - 3) << 8));
        run -= take;
      }
      for (; run > 0; --run) symbols.push_back(value);
    }
  }
  return symbols;
}

// Where the compressor's blocks go: written out, or kept for a test.
class BlockSink {
 public:
  virtual void block(std::span<const DeflateToken> tokens, bool final) = 0;

 protected:
  ~BlockSink() = default;
};

class WritingSink final : public BlockSink {
 public:
  explicit WritingSink(std::string& out) : writer_(out) {}
  void block(std::span<const DeflateToken> tokens, bool final) override {
    deflate_write_block(writer_, tokens, final);
    if (final) writer_.finish();
  }

 private:
  BitWriter writer_;
};

class CollectingSink final : public BlockSink {
 public:
  void block(std::span<const DeflateToken> tokens, bool /*final*/) override {
    blocks.emplace_back(tokens.begin(), tokens.end());
  }
  std::vector<std::vector<DeflateToken>> blocks;
};

// The greedy hash-chain matcher. Positions are of type Pos, whose all-ones value is "empty" and
// compares greater than every position; 32-bit positions serve every text below 4 GiB.
template <class Pos>
class Matcher {
 public:
  static constexpr Pos kEmpty = std::numeric_limits<Pos>::max();

  Matcher(std::string_view text, BlockSink& sink)
      : data_(reinterpret_cast<const unsigned char*>(text.data())),
        n_(text.size()),
        sink_(sink),
        head_(kWindow, kEmpty),
        chain_(kWindow, kEmpty),
        tokens_(kTokenCapacity) {}

  void run() {
    std::size_t p = 0;
    while (p < n_) {
      if (p + 2 >= n_) {
        emit({0, data_[p]});
        ++p;
        continue;
      }
      const std::uint32_t h = hash_at(p);
      std::size_t best = 0;
      std::size_t best_distance = 0;
      const Pos first = head_[h];
      if (first != kEmpty) find_longest(p, first, best, best_distance);
      // p joins the chains only after its own search, which must not find p itself.
      chain_[p & kWindowMask] = head_[h];
      head_[h] = static_cast<Pos>(p);
      if (best >= kMinMatch) {
        emit({static_cast<std::uint16_t>(best), static_cast<std::uint16_t>(best_distance)});
        const std::size_t end = p + best;
        for (std::size_t k = p + 1; k < end && k + 2 < n_; ++k) insert(k);
        p = end;
      } else {
        emit({0, data_[p]});
        ++p;
      }
    }
    sink_.block(std::span<const DeflateToken>(tokens_.data(), pending_), true);
  }

 private:
  std::uint32_t hash_at(std::size_t k) const {
    std::uint32_t three;
    if (k + 4 <= n_) {
      three = __builtin_bswap32(load_le32(data_ + k)) >> 8;
    } else {
      three = static_cast<std::uint32_t>(data_[k]) << 16 | static_cast<std::uint32_t>(data_[k + 1]) << 8 |
              data_[k + 2];
    }
    return (three * 2654435761u) >> (32 - kHashBits);
  }

  void insert(std::size_t k) {
    const std::uint32_t h = hash_at(k);
    chain_[k & kWindowMask] = head_[h];
    head_[h] = static_cast<Pos>(k);
  }

  // The common length of the texts at a and b, at most m.
  static std::size_t common_length(const unsigned char* a, const unsigned char* b, std::size_t m) {
    std::size_t length = 0;
    while (length + 8 <= m) {
      const std::uint64_t differ = load_le64(a + length) ^ load_le64(b + length);
      if (differ != 0) return length + static_cast<std::size_t>(__builtin_ctzll(differ) >> 3);
      length += 8;
    }
    while (length < m && a[length] == b[length]) ++length;
    return length;
  }

  void find_longest(std::size_t p, Pos t, std::size_t& best, std::size_t& best_distance) const {
    const std::size_t m = std::min<std::size_t>(kMaxMatch, n_ - p);
    const unsigned char* here = data_ + p;
    for (int examined = 0; examined < kMaxCandidates; ++examined) {
      if (p - t > kMaxDistance) return;
      const unsigned char* there = data_ + t;
      // Only a strictly longer match counts, so a candidate that differs anywhere in the first
      // best + 1 bytes cannot win; the four bytes ending at offset best tell most of them apart
      // (best < m holds: the walk stops once a match reaches m).
      const bool may_win =
          best >= 3 ? load_le32(there + best - 3) == load_le32(here + best - 3) : there[best] == here[best];
      if (may_win) {
        const std::size_t length = common_length(there, here, m);
        if (length > best) {
          best = length;
          best_distance = p - t;
          if (length == m) return;
        }
      }
      const Pos next = chain_[t & kWindowMask];
      if (next >= t) return;  // empty, or the slot now belongs to a newer position
      t = next;
    }
  }

  void emit(DeflateToken token) {
    tokens_[pending_++] = token;
    if (pending_ > kBlockTokens) {
      sink_.block(std::span<const DeflateToken>(tokens_.data(), pending_), false);
      pending_ = 0;
    }
  }

  const unsigned char* data_;
  std::size_t n_;
  BlockSink& sink_;
  std::vector<Pos> head_;
  std::vector<Pos> chain_;
  std::vector<DeflateToken> tokens_;
  std::size_t pending_ = 0;
};

void compress_into(std::string_view text, BlockSink& sink) {
  if (text.size() < std::numeric_limits<std::uint32_t>::max()) {
    Matcher<std::uint32_t>(text, sink).run();
  } else {
    Matcher<std::uint64_t>(text, sink).run();
  }
}

}  // namespace

void BitWriter::flush_word() {
  const auto word = static_cast<std::uint32_t>(buffer_);
  const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16),
                         static_cast<char>(word >> 24)};
  out_.append(bytes, 4);
  buffer_ >>= 32;
  count_ -= 32;
}

void BitWriter::finish() {
  while (count_ > 0) {
    out_.push_back(static_cast<char>(buffer_ & 0xFFu));
    buffer_ >>= 8;
    count_ -= 8;
  }
  buffer_ = 0;
  count_ = 0;
}

std::vector<std::uint8_t> huffman_code_lengths(std::span<const std::uint32_t> frequencies, int limit) {
  std::vector<std::uint64_t> weights(frequencies.begin(), frequencies.end());
  std::size_t used =
      static_cast<std::size_t>(std::count_if(weights.begin(), weights.end(), [](auto f) { return f; }));
  for (std::size_t symbol = 0; symbol < weights.size() && used < 2; ++symbol) {
    if (weights[symbol] == 0) {
      weights[symbol] = 1;
      ++used;
    }
  }

  std::vector<std::uint8_t> lengths(weights.size(), 0);
  std::vector<std::size_t> leaf_symbol;
  std::vector<std::uint64_t> node_weight;
  std::vector<std::size_t> parent;
  using Entry = std::pair<std::uint64_t, std::size_t>;  // weight, node number: the heap's order
  for (;;) {
    leaf_symbol.clear();
    node_weight.clear();
    for (std::size_t symbol = 0; symbol < weights.size(); ++symbol) {
      if (weights[symbol] != 0) {
        leaf_symbol.push_back(symbol);
        node_weight.push_back(weights[symbol]);
      }
    }
    const std::size_t leaves = leaf_symbol.size();
    if (leaves < 2) {  // an alphabet of fewer than two symbols: nothing to build
      for (const std::size_t symbol : leaf_symbol) lengths[symbol] = 1;
      return lengths;
    }
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
    for (std::size_t node = 0; node < leaves; ++node) heap.emplace(node_weight[node], node);
    parent.assign(2 * leaves - 1, 0);
    while (heap.size() > 1) {
      const Entry a = heap.top();
      heap.pop();
      const Entry b = heap.top();
      heap.pop();
      const std::size_t node = node_weight.size();
      node_weight.push_back(a.first + b.first);
      parent[a.second] = node;
      parent[b.second] = node;
      heap.emplace(node_weight[node], node);
    }
    // A parent always has a higher number than its children, so depths fill from the root down.
    const std::size_t root = node_weight.size() - 1;
    std::vector<int> depth(node_weight.size(), 0);
    int deepest = 0;
    for (std::size_t node = root; node-- > 0;) {
      depth[node] = depth[parent[node]] + 1;
      if (node < leaves) deepest = std::max(deepest, depth[node]);
    }
    if (deepest <= limit) {
      for (std::size_t node = 0; node < leaves; ++node)
        lengths[leaf_symbol[node]] = static_cast<std::uint8_t>(depth[node]);
      return lengths;
    }
    for (std::uint64_t& weight : weights) {
      if (weight != 0) weight = std::max<std::uint64_t>(1, weight / 2);
    }
  }
}

std::vector<std::uint16_t> huffman_codes(std::span<const std::uint8_t> lengths) {
  std::array<std::uint32_t, 16> count{};
  for (const std::uint8_t length : lengths) ++count[length];
  count[0] = 0;
  std::array<std::uint32_t, 16> next{};
  std::uint32_t code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    const std::uint32_t canonical = next[length]++;
    std::uint32_t reversed = 0;
    for (int bit = 0; bit < length; ++bit) reversed |= ((canonical >> bit) & 1u) << (length - 1 - bit);
    codes[symbol] = static_cast<std::uint16_t>(reversed);
  }
  return codes;
}

void deflate_write_block(BitWriter& writer, std::span<const DeflateToken> tokens, bool final) {
  const SymbolTables& tables = symbol_tables();
  std::array<std::uint32_t, kLiteralSymbols> literal_counts{};
  std::array<std::uint32_t, kDistanceSymbols> distance_counts{};
  for (const DeflateToken& token : tokens) {
    if (token.length == 0) {
      ++literal_counts[token.value];
    } else {
      ++literal_counts[257 + tables.length_code[token.length]];
      ++distance_counts[distance_code(tables, token.value)];
    }
  }
  literal_counts[kEndOfBlock] = 1;

  const std::vector<std::uint8_t> literal_lengths = huffman_code_lengths(literal_counts, kDeflateCodeLimit);
  const std::vector<std::uint8_t> distance_lengths = huffman_code_lengths(distance_counts, kDeflateCodeLimit);
  std::size_t hlit = kLiteralSymbols;
  while (hlit > 257 && literal_lengths[hlit - 1] == 0) --hlit;
  std::size_t hdist = kDistanceSymbols;
  while (hdist > 1 && distance_lengths[hdist - 1] == 0) --hdist;

  std::vector<std::uint8_t> sequence(literal_lengths.begin(),
                                     literal_lengths.begin() + static_cast<std::ptrdiff_t>(hlit));
  sequence.insert(sequence.end(), distance_lengths.begin(),
                  distance_lengths.begin() + static_cast<std::ptrdiff_t>(hdist));
  const std::vector<std::uint16_t> length_symbols = run_length_code(sequence);

  std::array<std::uint32_t, kCodeLengthSymbols> code_length_counts{};
  for (const std::uint16_t symbol : length_symbols) ++code_length_counts[symbol & 0xFFu];
  const std::vector<std::uint8_t> code_length_lengths =
      huffman_code_lengths(code_length_counts, kCodeLengthCodeLimit);
  std::size_t hclen = kCodeLengthSymbols;
  while (hclen > 4 && code_length_lengths[kCodeLengthOrder[hclen - 1]] == 0) --hclen;

  const std::vector<std::uint16_t> literal_codes = huffman_codes(literal_lengths);
  const std::vector<std::uint16_t> distance_codes = huffman_codes(distance_lengths);
  const std::vector<std::uint16_t> code_length_codes = huffman_codes(code_length_lengths);

  writer.put(final ? 1u : 0u, 1);
  writer.put(2, 2);
  writer.put(static_cast<std::uint32_t>(hlit - 257), 5);
  writer.put(static_cast<std::uint32_t>(hdist - 1), 5);
  writer.put(static_cast<std::uint32_t>(hclen - 4), 4);
  for (std::size_t i = 0; i < hclen; ++i) writer.put(code_length_lengths[kCodeLengthOrder[i]], 3);
  for (const std::uint16_t entry : length_symbols) {
    const unsigned symbol = entry & 0xFFu;
    writer.put(code_length_codes[symbol], code_length_lengths[symbol]);
    if (symbol == 16) writer.put(entry >> 8, 2);
    if (symbol == 17) writer.put(entry >> 8, 3);
    if (symbol == 18) writer.put(entry >> 8, 7);
  }

  for (const DeflateToken& token : tokens) {
    if (token.length == 0) {
      writer.put(literal_codes[token.value], literal_lengths[token.value]);
      continue;
    }
    const int length_index = tables.length_code[token.length];
    const int length_symbol = 257 + length_index;
    const int length_extra = kLengthExtra[length_index];
    writer.put(
        literal_codes[length_symbol] | static_cast<std::uint32_t>(token.length - kLengthBase[length_index])
                                           << literal_lengths[length_symbol],
        literal_lengths[length_symbol] + length_extra);
    const int distance_symbol = distance_code(tables, token.value);
    const int distance_extra = kDistanceExtra[distance_symbol];
    writer.put(distance_codes[distance_symbol] |
                   static_cast<std::uint32_t>(token.value - kDistanceBase[distance_symbol])
                       << distance_lengths[distance_symbol],
               distance_lengths[distance_symbol] + distance_extra);
  }
  writer.put(literal_codes[kEndOfBlock], literal_lengths[kEndOfBlock]);
}

void deflate_compress(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size() / 4 + 64);
  WritingSink sink(out);
  compress_into(text, sink);
}

std::string deflate_compress(std::string_view text) {
  std::string out;
  deflate_compress(text, out);
  return out;
}

std::vector<std::vector<DeflateToken>> deflate_blocks(std::string_view text) {
  CollectingSink sink;
  compress_into(text, sink);
  return std::move(sink.blocks);
}

}  // namespace vq::base
