/*
 * Checks crc32_update against the standard check value, against the checksums in files made by
 * gzip, and against a slow calculation bit by bit. A call with one argument starts a new checksum;
 * the result of an earlier call as second argument continues it, so a text can be fed in pieces.
 */
#include "base/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_files.h"

namespace vq::base {
namespace {

using testing::read_test_file;

// The checksum is stored lowest byte first, ahead of the four length bytes. The input must hold at
// least eight bytes.
std::uint32_t trailer_crc(const std::string& gz) {
  const auto* p = reinterpret_cast<const unsigned char*>(gz.data() + gz.size() - 8);
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

TEST(Crc32, EmptyInputIsZero) { EXPECT_EQ(crc32_update(""), 0u); }

TEST(Crc32, StandardCheckValue) { EXPECT_EQ(crc32_update("123456789"), 0xCBF43926u); }

TEST(Crc32, AgreesWithTheGzipTool) {
  // The last eight bytes of a file made by gzip hold its CRC-32 of the text.
  EXPECT_EQ(crc32_update(read_test_file("capture_sample.json")),
            trailer_crc(read_test_file("capture_sample.json.gz")));
  EXPECT_EQ(crc32_update(read_test_file("noise.bin")), trailer_crc(read_test_file("noise.bin.gz")));
  EXPECT_EQ(crc32_update(read_test_file("short.txt")), trailer_crc(read_test_file("short.txt.gz")));
}

TEST(Crc32, RunsOnAcrossPieces) {
  const std::string text = read_test_file("capture_sample.json");
  const std::uint32_t whole = crc32_update(text);
  // The cuts give an empty piece on either side and pieces just below, at and above eight bytes.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8},
                                std::size_t{9}, std::size_t{1000}, text.size()}) {
    const std::string_view view(text);
    EXPECT_EQ(crc32_update(view.substr(cut), crc32_update(view.substr(0, cut))), whole) << cut;
  }
}

TEST(Crc32, EveryLengthAgreesWithTheBitwiseDefinition) {
  // Each length up to 40 from every start offset, against the one-bit-at-a-time definition.
  const std::string text = read_test_file("noise.bin").substr(0, 64);
  for (std::size_t start = 0; start < 8; ++start) {
    // Start and length together stop at 48, so offset 0 goes up to 48 bytes and offset 7 up to 41.
    for (std::size_t length = 0; length + start <= 48; ++length) {
      std::uint32_t crc = 0xFFFFFFFFu;
      for (std::size_t i = start; i < start + length; ++i) {
        crc ^= static_cast<unsigned char>(text[i]);
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
      }
      // The checksum starts as all ones and is inverted at the end, which makes the empty text
      // give 0.
      EXPECT_EQ(crc32_update(std::string_view(text).substr(start, length)), ~crc) << start << " " << length;
    }
  }
}

}  // namespace
}  // namespace vq::base
