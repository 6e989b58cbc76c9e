/*
 * Checks SHA-256, SHA-512 and Ed25519 verification against published examples, against signatures
 * read from a data file, and against inputs altered on purpose. Keys, messages and signatures are
 * written as hex, and from_hex turns them into the raw bytes that the verifier takes. The vectors
 * in kRfcVectors are used both as they stand and as the base for encodings that must be refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/json.h"
#include "update/ed25519.h"
#include "update/sha2.h"

namespace vq::update {
namespace {

// Takes two digits at a time, so "af82" gives the bytes 0xaf and 0x82. A single digit left at the
// end is dropped, and std::stoi throws when a pair does not begin with a number.
std::string from_hex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string{hex.substr(i, 2)}, nullptr, 16)));
  }
  return bytes;
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 hasher;
  hasher.update(bytes);
  return digest_hex(hasher.finish());
}

TEST(Sha2, GivesTheStandardsExampleDigests) {
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // This message has 56 bytes. Padding adds at least 9 more, one marker byte and an 8-byte length,
  // which makes 65 and forces a second 64-byte block.
  EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(digest_hex(sha512("abc")),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
            "454d4423"
            "643ce80e2a9ac94fa54ca49f");
  EXPECT_EQ(digest_hex(sha512("")),
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f"
            "63b931bd"
            "47417a81a538327af927da3e");
  // The same case for SHA-512, whose blocks have 128 bytes and whose length field has 16: 112 + 1
  // + 16 = 129, so two blocks are needed.
  EXPECT_EQ(digest_hex(
                sha512("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmno"
                       "pqrlmnopqrsmnopqrstnopqrstu")),
            "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433a"
            "c7d329ee"
            "b6dd26545e96e55b874be909");
}

TEST(Sha2, Sha256InPiecesMatchesOnePiece) {
  std::string data(1000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
  const std::string whole = sha256_hex(data);
  // SHA-256 works on 64-byte blocks. Pieces of 63 and 65 move the block boundary by one byte at
  // each call, 64 keeps to it, and 200 covers several blocks at once. substr shortens the last
  // piece: with 63, fifteen pieces make 945 bytes and the last has 55.
  for (const std::size_t piece : {1u, 63u, 64u, 65u, 200u}) {
    Sha256 hasher;
    for (std::size_t at = 0; at < data.size(); at += piece)
      hasher.update(std::string_view{data}.substr(at, piece));
    EXPECT_EQ(digest_hex(hasher.finish()), whole) << piece;
  }
  // Lengths around the padding boundary.
  EXPECT_EQ(sha256_hex(std::string(55, 'a')),
            "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  // 55 bytes and the 9 of padding fill one block exactly. From 56 on the length no longer fits,
  // and at 64 the padding begins in a block of its own.
  EXPECT_EQ(sha256_hex(std::string(56, 'a')),
            "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
  EXPECT_EQ(sha256_hex(std::string(64, 'a')),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

struct Vector {
  const char* key;
  const char* message;
  const char* signature;
};

// RFC 8032, section 7.1, tests 1 to 3.
constexpr Vector kRfcVectors[] = {
    {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f"
     "0595bbe2"
     "4655141438e7a100b"},
    {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2ea"
     "eb4302ae"
     "eb00d291612bb0c00"},
    {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e"
     "9716ed28"
     "dc027beceea1ec40a"},
};

TEST(Ed25519, RfcVectorsVerifyAndAnyFlippedBitFails) {
  for (const Vector& v : kRfcVectors) {
    const std::string key = from_hex(v.key);
    const std::string message = from_hex(v.message);
    const std::string signature = from_hex(v.signature);
    EXPECT_TRUE(ed25519_verify(key, message, signature)) << v.key;
    // A signature is the point R in bytes 0 to 31 and the scalar S in bytes 32 to 63. The chosen
    // bytes include the first and last of each half.
    for (const std::size_t byte : {0u, 17u, 31u, 32u, 45u, 63u}) {
      std::string bad = signature;
      bad[byte] = static_cast<char>(bad[byte] ^ 0x04);
      EXPECT_FALSE(ed25519_verify(key, message, bad)) << v.key << " signature byte " << byte;
    }
    std::string bad_key = key;
    // The changed key may encode another point or none at all; both must end in false.
    bad_key[5] = static_cast<char>(bad_key[5] ^ 1);
    EXPECT_FALSE(ed25519_verify(bad_key, message, signature));
    EXPECT_FALSE(ed25519_verify(key, message + "x", signature));
    // An empty message has no byte to flip; the added "x" above still changes it.
    if (!message.empty()) {
      std::string bad_message = message;
      bad_message[0] = static_cast<char>(bad_message[0] ^ 0x80);
      EXPECT_FALSE(ed25519_verify(key, bad_message, signature));
    }
    // A key of 31 bytes or a signature of 63 must give false, not a read past the end.
    EXPECT_FALSE(ed25519_verify(key.substr(0, 31), message, signature));
    EXPECT_FALSE(ed25519_verify(key, message, signature.substr(0, 63)));
  }
}

// Adds the group order to S, as a forger of a second signature would.
std::string with_s_plus_order(std::string signature) {
  static const std::string order =
      from_hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  int carry = 0;
  for (int i = 0; i < 32; ++i) {
    // Adds from the lowest byte up, as both numbers are little-endian. For the first vector 0x5f +
    // 0xed = 0x14c, so 0x4c is stored and 1 carried. The casts keep bytes from 0x80 up from
    // counting as negative where char is signed. A valid S is below the order, so the sum fits in
    // the 32 bytes and no carry is left over.
    const int sum =
        static_cast<unsigned char>(signature[32 + i]) + static_cast<unsigned char>(order[i]) + carry;
    signature[32 + i] = static_cast<char>(sum & 0xff);
    carry = sum >> 8;
  }
  return signature;
}

TEST(Ed25519, RefusesNonCanonicalScalarsAndPoints) {
  const Vector& v = kRfcVectors[0];
  const std::string key = from_hex(v.key);
  const std::string signature = from_hex(v.signature);
  // S + L would verify by the equation alone.
  EXPECT_FALSE(ed25519_verify(key, "", with_s_plus_order(signature)));
  // S equal to the order is the smallest scalar out of range, so this catches a check that uses >
  // where >= is needed.
  std::string s_is_order = signature;
  s_is_order.replace(32, 32, from_hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010"));
  EXPECT_FALSE(ed25519_verify(key, "", s_is_order));

  const std::string y_is_p = from_hex("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f");
  const std::string x_zero_odd = from_hex("0100000000000000000000000000000000000000000000000000000000000080");
  const std::string no_root = from_hex("0200000000000000000000000000000000000000000000000000000000000000");
  // None of the three encodes a point properly: the first y is the field prime and so not reduced,
  // the second has x = 0 with the sign bit set, and the third y has no matching x. Each is tried
  // as the public key and then as R in front of the genuine S.
  for (const std::string& point : {y_is_p, x_zero_odd, no_root}) {
    EXPECT_FALSE(ed25519_verify(point, "", signature));
    EXPECT_FALSE(ed25519_verify(key, "", point + signature.substr(32)));
  }
}

TEST(Ed25519, AgreesWithOpenSslOnFreshSignatures) {
  std::ifstream file(VQ_TEST_DATA "/openssl_signatures.json", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  const std::optional<base::Json> vectors = base::parse_json(text.str());
  // Without the check for an empty array the loop could run zero times and the test would pass
  // having compared nothing.
  ASSERT_TRUE(vectors && vectors->is_array() && !vectors->empty());
  for (const base::Json& v : *vectors) {
    const std::string key = from_hex(v["key"].get<std::string>());
    const std::string message = from_hex(v["msg"].get<std::string>());
    std::string signature = from_hex(v["sig"].get<std::string>());
    EXPECT_TRUE(ed25519_verify(key, message, signature)) << message.size();
    // Byte 40 lies in S, so R, the key and the message stay as they were signed.
    signature[40] = static_cast<char>(signature[40] ^ 0x10);
    EXPECT_FALSE(ed25519_verify(key, message, signature)) << message.size();
  }
}

}  // namespace
}  // namespace vq::update
