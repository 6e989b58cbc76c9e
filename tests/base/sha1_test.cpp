/*
 * Checks sha1_hex in three ways: against a fixture of digests from sha1sum, against digests
 * written out in the test, and for the shape of its result over many input lengths. The fixture
 * brings in long and binary inputs, while the written digests need no file.
 */
#include "base/sha1.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "test_files.h"

namespace vq::base {
namespace {

using testing::read_test_file;

// The digests sha1sum gave for the inputs named in tests/base/data/sha1sums.txt.
std::map<std::string, std::string> sha1sum_digests() {
  // The file is read as pairs split at white space, so a name cannot hold a space, and a repeated
  // name keeps its last digest.
  std::map<std::string, std::string> digests;
  std::istringstream lines(read_test_file("sha1sums.txt"));
  std::string name;
  std::string digest;
  while (lines >> name >> digest) digests[name] = digest;
  return digests;
}

TEST(Sha1, AgreesWithSha1sum) {
  const auto digests = sha1sum_digests();
  ASSERT_EQ(digests.size(), 9u);
  EXPECT_EQ(sha1_hex(""), digests.at("empty"));
  EXPECT_EQ(sha1_hex("abc"), digests.at("abc"));
  EXPECT_EQ(sha1_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), digests.at("two_blocks"));
  // SHA-1 padding adds at least 9 bytes to the data: 55 + 9 fills one 64-byte block exactly, 56
  // spills into a second, and 64 leaves a block of padding alone.
  EXPECT_EQ(sha1_hex(std::string(55, 'a')), digests.at("a55"));
  EXPECT_EQ(sha1_hex(std::string(56, 'a')), digests.at("a56"));
  EXPECT_EQ(sha1_hex(std::string(64, 'a')), digests.at("a64"));
  EXPECT_EQ(sha1_hex(std::string(1000000, 'a')), digests.at("a1000000"));
  EXPECT_EQ(sha1_hex(read_test_file("capture_sample.json")), digests.at("capture_sample.json"));
  EXPECT_EQ(sha1_hex(read_test_file("noise.bin")), digests.at("noise.bin"));
}

TEST(Sha1, PublishedDigestsInLowerCase) {
  EXPECT_EQ(sha1_hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(sha1_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(Sha1, AlwaysFortyLowerCaseHexDigits) {
  const std::string noise = read_test_file("noise.bin");
  // Lengths up to 200 cross the block ends at 64, 128 and 192.
  for (std::size_t length = 0; length <= 200; ++length) {
    const std::string digest = sha1_hex(std::string_view(noise).substr(0, length));
    ASSERT_EQ(digest.size(), 40u);
    for (const char c : digest) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << digest;
  }
}

}  // namespace
}  // namespace vq::base
