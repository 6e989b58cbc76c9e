/*
 * Checks the deflate encoder stage by stage: the tokens found in a text, their grouping into
 * blocks, the Huffman lengths and codes, and the finished bytes. Tokens are compared with those of
 * a simple matcher written here, and whole streams are read back through inflate_append. The two
 * views complement each other: a stream can decode correctly although its tokens are not the
 * expected ones. Texts come from test files or fixed seeds, so a failing case can be repeated.
 */
#include "base/deflate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/inflate.h"
#include "test_files.h"

namespace vq::base {
namespace {

using testing::read_test_file;

// Length 0 marks a literal, and the second field then holds the byte. The cast keeps bytes above
// 127 from turning negative.
DeflateToken literal(char c) { return {0, static_cast<unsigned char>(c)}; }
DeflateToken match(int length, int distance) {
  return {static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)};
}

// Joins the blocks into one list, because the reference matcher knows no block boundaries.
std::vector<DeflateToken> all_tokens(std::string_view text) {
  std::vector<DeflateToken> tokens;
  for (const auto& block : deflate_blocks(text)) tokens.insert(tokens.end(), block.begin(), block.end());
  return tokens;
}

// The plain greedy hash-chain matcher, without the shortcuts of the real one.
std::vector<DeflateToken> reference_tokens(std::string_view text) {
  // Position 0 is a valid entry, so the empty mark has to be a value that no position reaches.
  const std::uint64_t kEmpty = ~std::uint64_t{0};
  std::vector<std::uint64_t> head(32768, kEmpty);
  std::vector<std::uint64_t> chain(32768, kEmpty);
  const auto byte = [&](std::uint64_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]));
  };
  // Packs three bytes into one number, multiplies it modulo 2^32 and keeps the top 15 bits, which
  // index the 32768 heads. The exact hash matters: colliding positions share a chain and use up
  // the 64 tries, so another hash could give other tokens. Needs k + 2 < n.
  const auto hash = [&](std::uint64_t k) {
    return static_cast<std::uint32_t>((byte(k) * 65536 + byte(k + 1) * 256 + byte(k + 2)) * 2654435761u) >>
           17;
  };
  // Puts k at the front of its chain, so a walk from the head meets the nearest position first.
  // The slot is reused 32768 positions later, when k is already out of reach.
  const auto insert = [&](std::uint64_t k) {
    const std::uint32_t h = hash(k);
    chain[k % 32768] = head[h];
    head[h] = k;
  };
  const std::uint64_t n = text.size();
  std::vector<DeflateToken> tokens;
  std::uint64_t p = 0;
  while (p < n) {
    // With fewer than three bytes left there is nothing to hash, and a match could not reach its
    // minimum length.
    if (p + 2 >= n) {
      tokens.push_back(literal(text[p++]));
      continue;
    }
    std::uint64_t best = 0;
    std::uint64_t distance = 0;
    std::uint64_t t = head[hash(p)];
    if (t != kEmpty) {
      // A match is at most 258 bytes long and may not run past the end of the text.
      const std::uint64_t m = std::min<std::uint64_t>(258, n - p);
      for (int examined = 0;; ++examined) {
        // Later candidates lie still farther back, so the first one out of reach ends the search.
        // At most 64 candidates are compared.
        if (p - t > 32767 || examined == 64) break;
        // The comparison may run past p into the bytes being matched. That is how a run of equal
        // bytes becomes a match at distance 1.
        std::uint64_t length = 0;
        while (length < m && text[t + length] == text[p + length]) ++length;
        // Only a longer match replaces the best one, so among equal lengths the nearest stays.
        if (length > best) {
          best = length;
          distance = p - t;
          if (length == m) break;
        }
        const std::uint64_t next = chain[t % 32768];
        // Links lead to smaller positions and the empty mark is the largest value, so this one
        // test also ends the chain there.
        if (next >= t) break;
        t = next;
      }
    }
    if (best >= 3) {
      tokens.push_back(match(static_cast<int>(best), static_cast<int>(distance)));
      // The positions inside a match are entered too, so later text can match from its middle. The
      // last two positions of the text have no three bytes to hash.
      for (std::uint64_t k = p; k < p + best; ++k) {
        if (k + 2 < n) insert(k);
      }
      p += best;
    } else {
      tokens.push_back(literal(text[p]));
      insert(p);
      ++p;
    }
  }
  return tokens;
}

// A small alphabet gives many repeats and long chains, a large one few. It must be at least 1,
// since it is used as a divisor.
std::string random_text(std::size_t size, unsigned alphabet, unsigned seed) {
  std::mt19937 rng(seed);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>('0' + rng() % alphabet);
  return text;
}

// Per-frame numbers as a capture holds them: "6.912,7.305,…", with now and then a long frame.
std::string capture_like_text(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> frame(6.94, 0.6);
  std::string text = "{\"ft\":[";
  char number[32];
  while (text.size() < size) {
    // About one frame in 250 takes 40 ms longer.
    const double ms = frame(rng) + (rng() % 250 == 0 ? 40.0 : 0.0);
    const int length = std::snprintf(number, sizeof number, "%.3f,", ms);
    text.append(number, static_cast<std::size_t>(length));
  }
  // Turns the last comma into the closing bracket. The size must exceed the seven opening
  // characters, or there is no number and the opening bracket is overwritten.
  text.back() = ']';
  text.push_back('}');
  return text;
}

// A prefix of the de Bruijn sequence B(256, 3): no three bytes occur twice, so nothing matches.
// Duval's generation of the Lyndon words in order; those whose length divides 3 make up the sequence.
std::string without_repeats(std::size_t size) {
  const int k = 256;
  const std::size_t n = 3;
  std::string text;
  std::vector<int> word{-1};
  // The first words are 0, then 0 0 1, then 0 0 2, so the text begins 0 0 0 1 0 0 2. Words of two
  // letters are passed over because 2 does not divide 3.
  while (!word.empty() && text.size() < size) {
    ++word.back();
    if (n % word.size() == 0) {
      for (const int letter : word) text.push_back(static_cast<char>(letter));
    }
    // The length is taken before the word grows, so the word is repeated with its own period until
    // it has three letters.
    const std::size_t m = word.size();
    while (word.size() < n) word.push_back(word[word.size() - m]);
    while (!word.empty() && word.back() == k - 1) word.pop_back();
  }
  // Cuts what the last word added beyond the size. The whole sequence has 256^3 bytes; a larger
  // size would be filled up with zeros, which do repeat.
  text.resize(size);
  return text;
}

std::string inflated(const std::string& stream) {
  std::string out;
  const InflateResult result = inflate_append(stream, out);
  EXPECT_EQ(result.error, InflateError::none);
  // The decoder must use the stream to its last byte, so a final block that comes too early is
  // noticed as well.
  EXPECT_EQ(result.consumed, stream.size());
  return out;
}

TEST(Deflate, ThreeHundredEqualBytes) {
  const auto blocks = deflate_blocks(std::string(300, 'x'));
  ASSERT_EQ(blocks.size(), 1u);
  // One literal, then 258 and 41 bytes copied from one byte back: 1 + 258 + 41 = 300.
  EXPECT_EQ(blocks[0], (std::vector<DeflateToken>{literal('x'), match(258, 1), match(41, 1)}));
}

TEST(Deflate, OneOrTwoBytesAreLiterals) {
  EXPECT_EQ(all_tokens("a"), (std::vector<DeflateToken>{literal('a')}));
  EXPECT_EQ(all_tokens("aa"), (std::vector<DeflateToken>{literal('a'), literal('a')}));
  // At the second "a" only two bytes are left, too few for a match.
  EXPECT_EQ(all_tokens("aaa"), (std::vector<DeflateToken>{literal('a'), literal('a'), literal('a')}));
}

TEST(Deflate, EmptyTextIsOneFinalBlockWithOnlyTheEnd) {
  const auto blocks = deflate_blocks("");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_TRUE(blocks[0].empty());
  EXPECT_EQ(inflated(deflate_compress("")), "");

  // Symbol 256 ends a block and is the only one in use here. A second symbol gets a length too, so
  // that both one-bit codes are assigned; with no distance in use, symbols 0 and 1 get them.
  std::vector<std::uint32_t> literals(286, 0);
  literals[256] = 1;
  const auto literal_lengths = huffman_code_lengths(literals, 15);
  for (std::size_t symbol = 0; symbol < literal_lengths.size(); ++symbol) {
    EXPECT_EQ(literal_lengths[symbol], symbol == 0 || symbol == 256 ? 1 : 0) << symbol;
  }
  const auto distance_lengths = huffman_code_lengths(std::vector<std::uint32_t>(30, 0), 15);
  for (std::size_t symbol = 0; symbol < distance_lengths.size(); ++symbol) {
    EXPECT_EQ(distance_lengths[symbol], symbol < 2 ? 1 : 0) << symbol;
  }
}

TEST(Deflate, EmptyTextBytes) {
  // BFINAL 1, BTYPE 2, HLIT 257, HDIST 2, HCLEN 18; code-length symbols 1 and 18 of one bit each;
  // then 1, 18 (138 zeros), 18 (117 zeros), 1, 1, 1 (the run crosses into the distance lengths);
  // then the end-of-block code. zlib reads these 12 bytes as the empty text.
  EXPECT_EQ(deflate_compress(""), std::string("\x05\xc1\x81\x00\x00\x00\x00\x00\x10\xff\xd5\x08", 12));
}

TEST(Deflate, NearestOfEquallyLongMatchesWins) {
  // At 10, "abcd" lies 5 and 10 bytes back, both four bytes long: the nearer wins.
  const auto tokens = all_tokens("abcdXabcdYabcdZ");
  // Five literals, a match, "Y", a match and "Z" make nine tokens.
  ASSERT_EQ(tokens.size(), 9u);
  EXPECT_EQ(tokens[5], match(4, 5));
  EXPECT_EQ(tokens[7], match(4, 5));
}

TEST(Deflate, RepeatFartherThan32767IsNotFound) {
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern.push_back(static_cast<char>(i));
  for (const std::size_t gap : {std::size_t{32767}, std::size_t{32768}}) {
    // The filler shares no three bytes with the pattern; the pattern comes back `gap` bytes later.
    const std::string text = pattern + std::string(gap - pattern.size(), 'z') + pattern;
    const auto tokens = all_tokens(text);
    const auto& last = tokens.back();
    if (gap == 32767) {
      EXPECT_EQ(last, match(200, 32767));
    } else {
      // One byte farther, the pattern is out of reach and its 200 bytes come out as literals.
      for (std::size_t i = tokens.size() - 200; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].length, 0) << i;
    }
    EXPECT_EQ(inflated(deflate_compress(text)), text);
  }
}

TEST(Deflate, MoreThan65000TokensMakeSeveralBlocks) {
  const std::string text = without_repeats(65000);
  ASSERT_EQ(all_tokens(text).size(), 65000u);
  // The pending tokens run out exactly at the boundary: the final block holds only its end.
  auto blocks = deflate_blocks(text);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].size(), 65000u);
  EXPECT_TRUE(blocks[1].empty());
  EXPECT_EQ(inflated(deflate_compress(text)), text);

  // Two full blocks take 130000 of the literals and leave 10001 for the last.
  const std::string longer = without_repeats(140001);
  blocks = deflate_blocks(longer);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].size(), 65000u);
  EXPECT_EQ(blocks[1].size(), 65000u);
  EXPECT_EQ(blocks[2].size(), 10001u);
  EXPECT_EQ(inflated(deflate_compress(longer)), longer);
}

TEST(Deflate, OnlyTheLastBlockIsFinal) {
  const std::string text = without_repeats(140001);
  const std::string stream = deflate_compress(text);
  // BFINAL is the first bit of a block; the first block starts the stream and is not final.
  EXPECT_EQ(stream[0] & 1, 0);
  // If an earlier block were marked final, the decoder would stop there and leave bytes over.
  EXPECT_EQ(inflated(stream), text);
}

TEST(Deflate, FindsTheSameTokensAsThePlainMatcher) {
  std::vector<std::string> texts;
  texts.push_back(read_test_file("capture_sample.json"));
  texts.push_back(read_test_file("noise.bin"));
  // Two letters form only eight different triples, so the chains grow far beyond the 64 candidates
  // and the limit decides what is found.
  texts.push_back(random_text(100000, 2, 1));
  texts.push_back(random_text(100000, 4, 2));
  texts.push_back(random_text(70000, 30, 3));
  texts.push_back(std::string(100000, 'a'));
  // The run ends in another byte, so the last match has to stop before the end of the text.
  texts.back().push_back('b');
  texts.push_back(capture_like_text(400000, 4));
  for (const std::string& text : texts) EXPECT_EQ(all_tokens(text), reference_tokens(text)) << text.size();
}

TEST(Deflate, BlocksOfMixedTokensHold65000Each) {
  const std::string text = capture_like_text(1'000'000, 5);
  const auto blocks = deflate_blocks(text);
  ASSERT_GT(blocks.size(), 2u);
  // Matches and literals count alike as one token; the last block holds the rest and is not
  // checked for size.
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_EQ(blocks[i].size(), 65000u) << i;
  EXPECT_EQ(inflated(deflate_compress(text)), text);
}

TEST(Deflate, RoundTripsThroughTheDecoder) {
  std::vector<std::string> texts = {read_test_file("capture_sample.json"),
                                    read_test_file("noise.bin"),
                                    "a",
                                    "ab",
                                    std::string(70000, '\0'),
                                    std::string(1, '\xFF')};
  // Sizes go from 1 to 57020 bytes. The alphabet is 1 for seed 0, 196 for seed 15 and, after the
  // remainder, 9 for seed 16.
  for (unsigned seed = 0; seed < 20; ++seed)
    texts.push_back(random_text(1 + seed * 3001, 1 + seed * 13 % 200, seed));
  for (const std::string& text : texts) EXPECT_EQ(inflated(deflate_compress(text)), text) << text.size();
}

TEST(Deflate, SameTextSameBytes) {
  const std::string text = read_test_file("capture_sample.json");
  EXPECT_EQ(deflate_compress(text), deflate_compress(text));
}

TEST(HuffmanCodeLengths, DeepTreesAreHalvedUntilTheyFit) {
  // Fibonacci frequencies give a tree as deep as there are symbols.
  std::vector<std::uint32_t> frequencies(30);
  frequencies[0] = frequencies[1] = 1;
  for (std::size_t i = 2; i < frequencies.size(); ++i)
    frequencies[i] = frequencies[i - 1] + frequencies[i - 2];
  for (const int limit : {15, 7}) {
    // The limit of 7 bits is tried with 19 symbols, as many as deflate's code-length alphabet has.
    // More than 2^7 symbols could not fit it at all.
    const std::vector<std::uint32_t> used(frequencies.begin(), frequencies.begin() + (limit == 7 ? 19 : 30));
    const auto lengths = huffman_code_lengths(used, limit);
    // Adds up the share of the code space each length takes. A sum of 1 means no bit pattern is
    // left over or given twice; the powers of two add without rounding.
    double kraft = 0;
    for (const std::uint8_t length : lengths) {
      EXPECT_GE(length, 1);
      EXPECT_LE(length, limit);
      kraft += 1.0 / static_cast<double>(1u << length);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0);  // still a complete code
  }
}

TEST(HuffmanCodeLengths, TiesGoToTheLowerNodeNumber) {
  // Equal weights: the heap takes the older nodes first, so a balanced tree of depth 2 comes out.
  EXPECT_EQ(huffman_code_lengths(std::vector<std::uint32_t>{1, 1, 1, 1}, 15),
            (std::vector<std::uint8_t>{2, 2, 2, 2}));
  // The two ones join into a node of weight 2, which then joins the third symbol: two bits for
  // each of the first two, one for the last.
  EXPECT_EQ(huffman_code_lengths(std::vector<std::uint32_t>{1, 1, 2}, 15),
            (std::vector<std::uint8_t>{2, 2, 1}));
  // One symbol in use gets the lowest other symbol beside it.
  EXPECT_EQ(huffman_code_lengths(std::vector<std::uint32_t>{0, 0, 5}, 15),
            (std::vector<std::uint8_t>{1, 0, 1}));
}

TEST(HuffmanCodes, CanonicalCodesOfTheRfcExample) {
  // RFC 1951, 3.2.2: lengths (3, 3, 3, 3, 3, 2, 4, 4) give 010 011 100 101 110 00 1110 1111.
  const auto codes = huffman_codes(std::vector<std::uint8_t>{3, 3, 3, 3, 3, 2, 4, 4});
  // The codes are stored with their bits reversed, because deflate fills bytes from the lowest bit
  // but sends a code from its highest: 011 becomes 110 and 1110 becomes 0111.
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0b010, 0b110, 0b001, 0b101, 0b011, 0b00, 0b0111, 0b1111}));
}

}  // namespace
}  // namespace vq::base
