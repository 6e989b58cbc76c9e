/*
 * Tests the inflater in two ways: against small bit streams with known results, and against a slow
 * second decoder that has to give the same answer. The hand-made streams come from a BitWriter,
 * with Huffman codes passed through put_code because they go out in the opposite bit order to
 * plain fields. For the comparisons, one helper starts both decoders with the same history, then
 * compares error, output and, on success, the bytes consumed. The inputs for that are valid
 * streams, random bytes, odd code tables and damaged or cut streams, made from fixed seeds so that
 * a failure can be repeated.
 */
#include "base/inflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/deflate.h"
#include "test_files.h"

namespace vq::base {
namespace {

using testing::read_test_file;

// The plain canonical decoder: one bit at a time through canonical codes, no tables.
// The table decoder must agree with it on every input, broken or not.
class ReferenceInflater {
 public:
  // Holds a view of the input and a reference to the output, so both must outlive the object. The
  // output may already contain text, and matches can reach back into it.
  ReferenceInflater(std::string_view input, std::string& out, bool check_stored_lengths)
      : in_(input), out_(out), check_(check_stored_lengths) {}

  // bits() loads a byte only when it runs short, so fewer than 8 bits are left over after a read.
  // That makes pos_ the number of bytes consumed, with a partly used last byte counted as whole.
  InflateResult run() {
    const InflateError error = stream();
    return {error, pos_};
  }

 private:
  // A canonical code in compact form: how many codes each length has, and the symbols sorted by
  // code length, then by value. The codes themselves are not stored, as decode() derives them from
  // the counts.
  struct Table {
    std::array<int, 16> count{};
    std::vector<int> symbols;
  };

  // Reads a field with its least significant bit first: from the byte 0x07, bits(1) gives 1 and
  // bits(2) then gives 3. A need of 0 gives 0 and reads nothing, which symbols without extra bits
  // rely on. When the input ends, value is left untouched and the result is false.
  bool bits(int need, std::uint32_t& value) {
    while (count_ < need) {
      if (pos_ == in_.size()) return false;
      buffer_ |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[pos_++])) << count_;
      count_ += 8;
    }
    value = buffer_ & ((1u << need) - 1);
    buffer_ = need == 32 ? 0 : buffer_ >> need;
    count_ -= need;
    return true;
  }

  // Takes one length from 0 to 15 per symbol, where 0 means the symbol has no code. For lengths
  // {2, 1, 0, 2} the counts are one code of 1 bit and two of 2 bits, the offsets for those lengths
  // are 0 and 1, and symbols becomes {1, 0, 3}.
  static Table table(const std::vector<int>& lengths) {
    Table t;
    for (const int length : lengths) ++t.count[length];
    t.count[0] = 0;
    std::array<int, 17> offset{};
    for (int length = 1; length < 16; ++length) offset[length + 1] = offset[length] + t.count[length];
    t.symbols.resize(static_cast<std::size_t>(offset[16]));
    // Going through the symbols in ascending order keeps those of equal length ascending too,
    // which canonical numbering requires.
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] != 0)
        t.symbols[static_cast<std::size_t>(offset[lengths[symbol]]++)] = static_cast<int>(symbol);
    }
    return t;
  }

  // Walks the lengths from 1 to 15, where first is the lowest code of the current length and index
  // counts the symbols with shorter codes. With the table for {2, 1, 0, 2}, the bits 1, 1 miss at
  // length 1, then give code 3 with first 2 and index 1, so symbols[2], which is 3. An incomplete
  // or empty code may match nothing, and then all 15 bits are read before invalid_code is
  // returned.
  InflateError decode(const Table& t, int& symbol) {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length <= 15; ++length) {
      std::uint32_t bit = 0;
      if (!bits(1, bit)) return InflateError::incomplete;
      code |= static_cast<int>(bit);
      const int count = t.count[length];
      // code - first cannot go negative: a miss means it was at least count, and the step below
      // subtracts just that count before doubling. So the index stays inside symbols even for an
      // over-subscribed code.
      if (code - first < count) {
        symbol = t.symbols[static_cast<std::size_t>(index + code - first)];
        return InflateError::none;
      }
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return InflateError::invalid_code;
  }

  // Each block starts with a final bit and a 2-bit type. All blocks append to the same output, so
  // a match may reach into an earlier block.
  InflateError stream() {
    for (;;) {
      std::uint32_t final = 0;
      std::uint32_t type = 0;
      if (!bits(1, final) || !bits(2, type)) return InflateError::incomplete;
      InflateError error = InflateError::none;
      if (type == 0) {
        error = stored();
      } else if (type == 1) {
        // Symbols 286 and 287 never stand for a length, but they need their 8-bit codes here. With
        // all 288 symbols the 9-bit codes start at (48 + 152) * 2 = 400, or 0x190; without those
        // two they would start at 396.
        std::vector<int> literal(288, 8);
        for (int s = 144; s < 256; ++s) literal[static_cast<std::size_t>(s)] = 9;
        for (int s = 256; s < 280; ++s) literal[static_cast<std::size_t>(s)] = 7;
        // Only 30 distance codes exist, so the 5-bit values 30 and 31 match nothing and decode()
        // reads on to 15 bits.
        error = codes(table(literal), table(std::vector<int>(30, 5)));
      } else if (type == 2) {
        error = dynamic();
      } else {
        error = InflateError::invalid_block_type;
      }
      if (error != InflateError::none) return error;
      if (final) return InflateError::none;
    }
  }

  InflateError stored() {
    // Stored data starts on a byte boundary. The buffer holds less than one byte here, so dropping
    // it leaves pos_ exactly at that boundary.
    buffer_ = 0;
    count_ = 0;
    if (in_.size() - pos_ < 4) return InflateError::incomplete;
    const auto byte = [&](std::size_t i) {
      return static_cast<std::size_t>(static_cast<unsigned char>(in_[i]));
    };
    const std::size_t length = byte(pos_) | byte(pos_ + 1) << 8;
    const std::size_t complement = byte(pos_ + 2) | byte(pos_ + 3) << 8;
    pos_ += 4;
    // This comes before the test for enough data, so a block that is both inconsistent and cut
    // short reports its lengths. For a length of 3 the complement must be 0xFFFC.
    if (check_ && (length ^ 0xFFFF) != complement) return InflateError::invalid_stored_lengths;
    if (in_.size() - pos_ < length) return InflateError::incomplete;
    out_.append(in_.substr(pos_, length));
    pos_ += length;
    return InflateError::none;
  }

  // Reads the counts, then the code that encodes the code lengths, then the lengths for both
  // alphabets, and decodes the block with the two resulting tables.
  InflateError dynamic() {
    std::uint32_t hlit = 0;
    std::uint32_t hdist = 0;
    std::uint32_t hclen = 0;
    if (!bits(5, hlit) || !bits(5, hdist) || !bits(4, hclen)) return InflateError::incomplete;
    hlit += 257;
    hdist += 1;
    hclen += 4;
    // The 3-bit lengths arrive in this order and may stop early. Symbols that are not sent keep
    // length 0.
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::vector<int> code_lengths(19, 0);
    for (std::uint32_t i = 0; i < hclen; ++i) {
      std::uint32_t length = 0;
      if (!bits(3, length)) return InflateError::incomplete;
      code_lengths[static_cast<std::size_t>(kOrder[i])] = static_cast<int>(length);
    }
    const Table lengths_table = table(code_lengths);
    std::vector<int> lengths;
    // Literal and distance lengths form one sequence, so a repeat may run from the first alphabet
    // into the second. They are split at hlit only after the loop.
    while (lengths.size() < hlit + hdist) {
      int symbol = 0;
      if (const InflateError error = decode(lengths_table, symbol); error != InflateError::none) return error;
      if (symbol < 16) {
        lengths.push_back(symbol);
        continue;
      }
      int value = 0;
      std::uint32_t repeat = 0;
      if (symbol == 16) {
        // Symbol 16 copies the previous length 3 to 6 times, so it cannot come first.
        if (lengths.empty()) return InflateError::invalid_code;
        value = lengths.back();
        if (!bits(2, repeat)) return InflateError::incomplete;
        repeat += 3;
      } else if (symbol == 17) {
        if (!bits(3, repeat)) return InflateError::incomplete;
        repeat += 3;
      } else {
        if (!bits(7, repeat)) return InflateError::incomplete;
        repeat += 11;
      }
      // A repeat has to end within the announced total; it is refused rather than shortened.
      if (lengths.size() + repeat > hlit + hdist) return InflateError::invalid_code;
      lengths.insert(lengths.end(), repeat, value);
    }
    return codes(table(std::vector<int>(lengths.begin(), lengths.begin() + hlit)),
                 table(std::vector<int>(lengths.begin() + hlit, lengths.end())));
  }

  // Decodes literals and matches until symbol 256. A length or distance is a base plus extra bits:
  // symbol 266 has base 13 and one extra bit, so it means 13 or 14. The order of reads and checks
  // decides which error a broken stream gets, and the tests compare that error.
  InflateError codes(const Table& literals, const Table& distances) {
    static constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int symbol = 0;
      if (const InflateError error = decode(literals, symbol); error != InflateError::none) return error;
      if (symbol < 256) {
        out_.push_back(static_cast<char>(symbol));
        continue;
      }
      if (symbol == 256) return InflateError::none;
      // A dynamic block can give codes to 286 and 287, as hlit goes up to 288. They must stop
      // here, since the length tables end at 285.
      if (symbol > 285) return InflateError::invalid_code;
      std::uint32_t extra = 0;
      if (!bits(kLengthExtra[symbol - 257], extra)) return InflateError::incomplete;
      const std::size_t length = static_cast<std::size_t>(kLengthBase[symbol - 257]) + extra;
      if (const InflateError error = decode(distances, symbol); error != InflateError::none) return error;
      // Likewise hdist goes up to 32, while the distance tables have 30 entries.
      if (symbol > 29) return InflateError::invalid_code;
      if (!bits(kDistanceExtra[symbol], extra)) return InflateError::incomplete;
      const std::size_t distance = static_cast<std::size_t>(kDistanceBase[symbol]) + extra;
      // The size includes any history that was in the output before decoding started.
      if (distance > out_.size()) return InflateError::distance_too_far;
      // Copies byte by byte because a match may overlap its own output: after "xy", distance 1 and
      // length 3 append "yyy". The source moves along as the output grows.
      for (std::size_t i = 0; i < length; ++i) out_.push_back(out_[out_.size() - distance]);
    }
  }

  std::string_view in_;
  std::string& out_;
  bool check_;
  std::size_t pos_ = 0;
  // The unread bits, with the next one lowest; count_ tells how many are valid.
  std::uint32_t buffer_ = 0;
  int count_ = 0;
};

// Both decoders on the same input, with the same history before it.
void expect_same_as_reference(std::string_view input, bool check_stored_lengths = false,
                              const std::string& history = "") {
  std::string ours = history;
  const InflateResult got = inflate_append(input, ours, {.check_stored_lengths = check_stored_lengths});
  std::string theirs = history;
  const InflateResult want = ReferenceInflater(input, theirs, check_stored_lengths).run();
  ASSERT_EQ(got.error, want.error) << input.size();
  // Compared after errors as well, so both decoders must have written the same bytes before they
  // stopped. The position is compared only on success.
  ASSERT_EQ(ours, theirs);
  if (got.error == InflateError::none) {
    ASSERT_EQ(got.consumed, want.consumed);
  }
}

void put_code(BitWriter& writer, std::uint32_t code, int length) {  // a Huffman code, first bit first
  std::uint32_t reversed = 0;
  // Mirrors the code because the writer sends the low bit first: code 110 of 3 bits becomes 011.
  for (int bit = 0; bit < length; ++bit) reversed |= ((code >> bit) & 1u) << (length - 1 - bit);
  writer.put(reversed, length);
}

// Writes any symbol of the fixed code, lengths and end of block included. Each range is numbered
// from its first code, so 'a' (97) becomes 0x30 + 97 = 0x91 in 8 bits.
void put_fixed_literal(BitWriter& writer, int symbol) {
  if (symbol < 144) {
    put_code(writer, 0x30u + static_cast<std::uint32_t>(symbol), 8);
  } else if (symbol < 256) {
    put_code(writer, 0x190u + static_cast<std::uint32_t>(symbol - 144), 9);
  } else if (symbol < 280) {
    put_code(writer, static_cast<std::uint32_t>(symbol - 256), 7);
  } else {
    put_code(writer, 0xC0u + static_cast<std::uint32_t>(symbol - 280), 8);
  }
}

std::string decode(std::string_view input, InflateError expected, const InflateOptions& options = {}) {
  std::string out;
  EXPECT_EQ(inflate_append(input, out, options).error, expected);
  return out;
}

TEST(Inflate, EmptyInputIsIncomplete) { decode("", InflateError::incomplete); }

// In 0x07 the lowest bit is the final flag and the next two are both set, which gives type 3.
TEST(Inflate, BlockType3IsRefused) { decode("\x07", InflateError::invalid_block_type); }

// The strings carry an explicit size because they contain zero bytes. "abc" stands in a literal of
// its own, as the hex escape before it would otherwise take in its letters.
TEST(Inflate, StoredBlockLengths) {
  // NLEN is not the complement of LEN: the gzip reader takes the block, the ZIP reader does not.
  const std::string stored(
      "\x01\x03\x00\x00\x00"
      "abc",
      8);
  EXPECT_EQ(decode(stored, InflateError::none), "abc");
  decode(stored, InflateError::invalid_stored_lengths, {.check_stored_lengths = true});
  EXPECT_EQ(decode(std::string("\x01\x03\x00\xFC\xFF"
                               "abc",
                               8),
                   InflateError::none, {.check_stored_lengths = true}),
            "abc");
  // 0xFFFA is the right complement of 5, so the lengths pass and the error comes from having 3
  // data bytes instead of 5.
  decode(std::string("\x01\x05\x00\xFA\xFF"
                     "abc",
                     8),
         InflateError::incomplete);                                  // LEN past the end
  decode(std::string("\x01\x03\x00", 3), InflateError::incomplete);  // fewer than 4 bytes
}

TEST(Inflate, FixedBlockErrors) {
  // Wraps what the callback writes in a single final block of type 1. The end-of-block symbol is
  // left to the callback, so a case can omit it.
  const auto fixed = [](auto write) {
    std::string out;
    BitWriter writer(out);
    writer.put(1, 1);
    writer.put(1, 2);
    write(writer);
    writer.finish();
    return out;
  };
  // A match before any output reaches too far back; with history in the buffer it is taken.
  const std::string early_match = fixed([](BitWriter& w) {
    put_fixed_literal(w, 257);  // length 3
    put_code(w, 0, 5);          // distance 1
    put_fixed_literal(w, 256);
  });
  decode(early_match, InflateError::distance_too_far);
  std::string out = "xy";
  EXPECT_EQ(inflate_append(early_match, out).error, InflateError::none);
  EXPECT_EQ(out, "xyyyy");

  // These two symbols have valid fixed codes but no meaning as a length, so the refusal must come
  // after decoding.
  decode(fixed([](BitWriter& w) { put_fixed_literal(w, 286); }), InflateError::invalid_code);
  decode(fixed([](BitWriter& w) { put_fixed_literal(w, 287); }), InflateError::invalid_code);
  decode(fixed([](BitWriter& w) {
           put_fixed_literal(w, 'a');
           put_fixed_literal(w, 257);
           put_code(w, 30, 5);  // distance symbol 30 has no code in a fixed block
           w.put(0, 16);        // so 15 bits are read in vain
         }),
         InflateError::invalid_code);
  // The input ends in the middle of the block.
  decode(fixed([](BitWriter& w) { put_fixed_literal(w, 'a'); }), InflateError::incomplete);
}

TEST(Inflate, DynamicHeaderErrors) {
  const auto dynamic = [](int first_symbol) {
    std::string out;
    BitWriter writer(out);
    writer.put(1, 1);
    writer.put(2, 2);
    writer.put(0, 5);                               // HLIT 257
    writer.put(0, 5);                               // HDIST 1
    writer.put(15, 4);                              // HCLEN 19
    for (int i = 0; i < 19; ++i) writer.put(5, 3);  // every code-length symbol 5 bits: symbol s is code s
    put_code(writer, static_cast<std::uint32_t>(first_symbol), 5);
    writer.put(3, 7);
    writer.finish();
    return out;
  };
  decode(dynamic(16), InflateError::invalid_code);  // repeat with nothing before it
  std::string past_the_end;
  {
    BitWriter writer(past_the_end);
    writer.put(1, 1);
    writer.put(2, 2);
    writer.put(0, 5);
    writer.put(0, 5);
    writer.put(15, 4);
    for (int i = 0; i < 19; ++i) writer.put(5, 3);
    put_code(writer, 18, 5);
    // The largest 7-bit field gives 11 + 127 = 138 zeros. The header announces 257 + 1 = 258
    // lengths, so one such run fits and two, 276, do not.
    writer.put(127, 7);  // 138 zeros
    put_code(writer, 18, 5);
    writer.put(127, 7);  // 276 zeros
    put_code(writer, 17, 5);
    writer.put(7, 3);  // 10 more zeros: past 258 lengths
    writer.finish();
  }
  decode(past_the_end, InflateError::invalid_code);
}

TEST(Inflate, ConsumedCountsThePartlyUsedLastByte) {
  const std::string stream = deflate_compress(read_test_file("capture_sample.json"));
  std::string out;
  // The appended text must neither change the output nor be counted as consumed.
  const InflateResult result = inflate_append(stream + "trailing bytes", out);
  EXPECT_EQ(result.error, InflateError::none);
  EXPECT_EQ(result.consumed, stream.size());
  EXPECT_EQ(out, read_test_file("capture_sample.json"));
}

TEST(Inflate, OutputBeyondTheLimitIsRefusedEarly) {
  const std::string stream = deflate_compress(std::string(10'000'000, '\0'));
  // Confirms that a small input really expands hugely. A match covers at most 258 bytes, so ten
  // million zeros need about 38,760 matches, which take only a few bits each.
  ASSERT_LT(stream.size(), 20'000u);
  std::string out;
  EXPECT_EQ(inflate_append(stream, out, {.max_output = 1'000'000}).error, InflateError::too_large);
  // Even when decoding fails, the output must not have grown past the limit.
  EXPECT_LE(out.size(), 1'000'000u);
  out.clear();
  // The limit is inclusive: output of exactly that size is accepted.
  EXPECT_EQ(inflate_append(stream, out, {.max_output = 10'000'000}).error, InflateError::none);
  EXPECT_EQ(out.size(), 10'000'000u);
  // A stored block beyond the limit as well.
  const std::string stored = std::string("\x01\x05\x00\xFA\xFF", 5) + "hello";
  out.clear();
  EXPECT_EQ(inflate_append(stored, out, {.max_output = 4}).error, InflateError::too_large);
}

// The texts are compared letter for letter, including the Spanish one for incomplete input.
TEST(Inflate, ErrorReasonsOfTheUpdateReader) {
  EXPECT_EQ(inflate_error_reason(InflateError::invalid_block_type), "invalid block type");
  EXPECT_EQ(inflate_error_reason(InflateError::invalid_stored_lengths), "invalid stored block lengths");
  EXPECT_EQ(inflate_error_reason(InflateError::invalid_code), "invalid code");
  EXPECT_EQ(inflate_error_reason(InflateError::distance_too_far), "invalid distance too far back");
  EXPECT_EQ(inflate_error_reason(InflateError::incomplete), "datos incompletos");
}

TEST(Inflate, AgreesWithBitByBitDecodingOnValidStreams) {
  const std::string sample = read_test_file("capture_sample.json");
  // Skewed frequencies give codes of up to 15 bits, so the subtables are used.
  std::string skewed;
  // The counts are Fibonacci numbers, which make a Huffman tree as deep as possible: 24 such
  // symbols would reach 23 bits without a limit, beyond the 15 that deflate allows.
  std::uint32_t a = 1;
  std::uint32_t b = 1;
  for (int symbol = 0; symbol < 24; ++symbol) {
    skewed.append(a, static_cast<char>('A' + symbol));
    const std::uint32_t next = a + b;
    a = b;
    b = next;
  }
  std::mt19937 rng(7);
  // Unshuffled, the text would be 24 runs of one letter, which long matches could cover with
  // hardly any literals.
  std::shuffle(skewed.begin(), skewed.end(), rng);
  for (const std::string& text : {sample, skewed, read_test_file("noise.bin")}) {
    expect_same_as_reference(deflate_compress(text));
  }
  for (const char* name :
       {"capture_sample.json.gz", "capture_best.json.gz", "short.txt.gz", "noise.bin.gz"}) {
    const std::string gz = read_test_file(name);
    // Cuts off the 10-byte gzip header and the 8-byte trailer, 18 bytes together, leaving the raw
    // deflate data. This fits only files whose header has no optional fields such as a name.
    expect_same_as_reference(std::string_view(gz).substr(10, gz.size() - 18));
  }
}

TEST(Inflate, AgreesWithBitByBitDecodingOnRandomBytes) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string input(1 + rng() % 200, '\0');
    for (char& c : input) c = static_cast<char>(rng());
    expect_same_as_reference(input, round % 2 == 0);
    // A failed ASSERT leaves only the helper it is in, so each loop has to check for it and stop
    // by itself.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(Inflate, AgreesWithBitByBitDecodingOnOddCodes) {
  // Dynamic blocks whose code lengths are random: incomplete and over-subscribed codes, long codes,
  // followed by random data.
  std::mt19937 rng(99);
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    {
      BitWriter writer(input);
      writer.put(rng() % 2, 1);
      writer.put(2, 2);
      // Covers all 5-bit values, so up to 288 literal and 32 distance codes, including symbols
      // that have no meaning.
      const std::uint32_t hlit = rng() % 32;
      const std::uint32_t hdist = rng() % 32;
      writer.put(hlit, 5);
      writer.put(hdist, 5);
      writer.put(15, 4);
      for (int i = 0; i < 19; ++i) writer.put(5, 3);
      const std::uint32_t longest = 1 + rng() % 15;
      const std::uint32_t density = 1 + rng() % 4;
      for (std::uint32_t i = 0; i < hlit + 257 + hdist + 1; ++i) {
        // A density of 1 gives every symbol a code; 4 gives one to about a quarter of them. The
        // lengths lie between 1 and longest.
        const std::uint32_t length = rng() % density == 0 ? 1 + rng() % longest : 0;
        // With 19 code-length symbols of 5 bits each, a length is written as its own value. Only 0
        // to 15 occur, so no repeat symbols are sent.
        put_code(writer, length, 5);
      }
      for (int i = 0; i < 100; ++i) writer.put(rng() & 0xFFFFu, 16);
      writer.finish();
    }
    expect_same_as_reference(input);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(Inflate, AgreesWithBitByBitDecodingOnDamagedStreams) {
  // Each position is decoded in full by both decoders, so the work grows with the square of the
  // stream's length; the short sample keeps it small.
  const std::string stream = deflate_compress(read_test_file("capture_sample.json").substr(0, 3000));
  const std::string gz = read_test_file("short.txt.gz");
  std::mt19937 rng(5);
  for (std::size_t i = 0; i < stream.size(); ++i) {
    std::string damaged = stream;
    // The XOR value lies between 1 and 255, never 0, so the byte really changes.
    damaged[i] = static_cast<char>(damaged[i] ^ (1 + rng() % 255));
    // With seven bytes of history, some distances that reach before the start become valid, so
    // both outcomes are compared.
    expect_same_as_reference(damaged, false, i % 3 == 0 ? "history" : "");
    if (::testing::Test::HasFatalFailure()) return;
    // Tries every shorter prefix, from empty to one byte less than the whole.
    expect_same_as_reference(std::string_view(stream).substr(0, i));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vq::base
