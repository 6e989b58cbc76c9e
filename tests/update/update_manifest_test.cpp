/*
 * Follows an update document from the fetched bytes to the answer for the user.
 * read_update_document checks the HTTP status, the text and the signature; parse_update_manifest
 * turns its result, good or failed, into a status, a message and the details of the latest
 * version; update_public_key finds the key. Version numbers, canonical JSON and hex decoding, on
 * which that path rests, are tested first. Many expected texts follow Python's number forms and
 * error messages and are compared character by character. The UpdateCheck tests go round the
 * signature step by building a FetchedManifest themselves.
 */
#include "update/update_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "update/canonical_json.h"
#include "update/hex_decode.h"
#include "update/version_number.h"

namespace vq::update {
namespace {

using base::Json;

// value() throws when the file is missing or is no JSON, so the test fails at once instead of
// going on with an empty fixture.
Json read_fixture(const char* name) {
  std::ifstream file(std::string{VQ_TEST_DATA} + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return base::parse_json(text.str()).value();
}

std::string canonical(const Json& value) {
  std::string out;
  canonical_json(value, out);
  return out;
}

TEST(Version, ReadsAsTheProgramComparesThem) {
  struct Case {
    const char* text;
    VersionNumber number;
  };
  // A text with one bad part gives {0} as a whole, never the parts that could be read:
  // "2.3.108-beta" is not 2.3.108. Each part reads as Python's int() would: blanks around it, one
  // sign, single underscores between digits and digits of other scripts are all taken. Leading
  // "v"s are dropped, but a capital "V" is not.
  for (const Case& c : {Case{"2.3.108", {2, 3, 108}}, Case{"v2.3.108", {2, 3, 108}}, Case{"vv2.3", {2, 3}},
                        Case{" 2 . 3 . 108 ", {2, 3, 108}}, Case{"2.3.108-beta", {0}}, Case{"V2.3.108", {0}},
                        Case{"2..3", {0}}, Case{"", {0}}, Case{"+2.-3", {2, -3}}, Case{"1_000", {1000}},
                        Case{"1__0", {0}}, Case{"_1", {0}}, Case{"1_", {0}}, Case{"+-1", {0}},
                        Case{"\u0662.\u0663", {2, 3}}, Case{"\uFF11\uFF10", {10}},
                        Case{"170141183460469231731687303715884105727",
                             {(VersionPart{1} << 126) - 1 + (VersionPart{1} << 126)}},
                        Case{"170141183460469231731687303715884105728", {0}}}) {
    // The last two cases lie on either side of the largest signed 128-bit number. It is built as
    // (2^126 - 1) + 2^126, because 2^127 itself does not fit in the type; the text one higher
    // reads as {0}.
    EXPECT_TRUE(parse_version(c.text) == c.number) << c.text;
  }
  EXPECT_LT(parse_version("2.3.107"), parse_version("2.3.107.0"));
  EXPECT_LT(parse_version("2.3"), parse_version("2.3.-1"));  // a prefix is lower, whatever follows
  // Parts compare as numbers; as text "2.3.9" would come after "2.3.10".
  EXPECT_LT(parse_version("2.3.9"), parse_version("2.3.10"));
}

TEST(CanonicalJson, SortsKeysAndWritesNumbersAndTextsExactly) {
  // The keys arrive unsorted and with blanks. Sorting has to reach the objects inside arrays too,
  // while the arrays keep their own order, or the signed bytes would differ.
  const Json manifest = base::parse_json(R"({"version": "2.3.108", "app": "vqcontrol", "size": 1048576, )"
                                         R"("changes": [{"version": "2.3.108", "md": "x"}]})")
                            .value();
  EXPECT_EQ(
      canonical(manifest),
      R"({"app":"vqcontrol","changes":[{"md":"x","version":"2.3.108"}],"size":1048576,"version":"2.3.108"})");
  // Floats are written as Python's repr does: with an exponent from 1e16 up and below 0.0001, the
  // exponent in at least two digits, and ".0" on whole values so that they stay apart from
  // integers. 18446744073709551615 is the largest unsigned 64-bit integer; the number after it is
  // read as a double and comes out rounded.
  const Json numbers = base::parse_json(
                           "[1.5e-7, 1e16, 100.0, 18446744073709551615, 18446744073709551616, -5, "
                           "0.0001, 1e-5, -0.0, 1e15]")
                           .value();
  EXPECT_EQ(canonical(numbers),
            "[1.5e-07,1e+16,100.0,18446744073709551615,1.8446744073709552e+19,-5,0.0001,1e-05,-0.0,"
            "1000000000000000.0]");
  // Keys sort by character code, not by alphabet: "B" (0x42) comes before "a" (0x61), and "é"
  // comes last and is not escaped.
  EXPECT_EQ(canonical(Json{{"b", 1}, {"a", 2}, {"B", 3}, {"\u00e9", 4}}), R"({"B":3,"a":2,"b":1,"é":4})");
  // Control characters below 0x20 are escaped, in the short form where JSON has one. The slash,
  // 0x7f and "é" pass through as they are.
  EXPECT_EQ(canonical(Json("\x1f\x7f/\"\\\b\t\n\f\r\u00e9")),
            "\"\\u001f\x7f/\\\"\\\\\\b\\t\\n\\f\\r\u00e9\"");
  EXPECT_EQ(py_float_repr(std::nan("")), "NaN");
  EXPECT_EQ(py_float_repr(-HUGE_VAL), "-Infinity");
  EXPECT_EQ(py_str_update(Json(144.0)), "144.0");
  // Unlike the canonical form, this one keeps the keys in their given order. A null inside an
  // object is written "null", but one on its own gives Python's "None".
  EXPECT_EQ(py_str_update(Json{{"b", 1}, {"a", nullptr}}), R"({"b":1,"a":null})");
  EXPECT_EQ(py_str_update(Json()), "None");
}

TEST(HexDecode, TakesBlanksBetweenPairsOnly) {
  EXPECT_EQ(hex_decode_update("0aFF 10\n\t7f").value(), std::string("\x0a\xff\x10\x7f", 4));
  EXPECT_EQ(hex_decode_update("  ").value(), "");
  struct Bad {
    const char* text;
    const char* error;
  };
  // The position is that of the first character that does not fit: in "0 a" the blank that splits
  // a pair, in "abc" the end, where the second digit is missing. A vertical tab is not among the
  // blanks allowed.
  for (const Bad& b :
       {Bad{"0 a", "position 1"}, Bad{"abc", "position 3"}, Bad{"zz", "position 0"},
        Bad{"\u00e9a", "position 0"}, Bad{"aa\vbb", "position 2"}, Bad{"a\u00e9", "position 1"}}) {
    const base::Result<std::string> decoded = hex_decode_update(b.text);
    ASSERT_FALSE(decoded) << b.text;
    EXPECT_EQ(decoded.error(), std::string{"non-hexadecimal number found in fromhex() arg at "} + b.error);
  }
}

class SignedDocument : public ::testing::Test {
 protected:
  // The order of these members matters: key and document are initialised from fixture, so it has
  // to be declared first.
  const Json fixture = read_fixture("signed_manifest.json");
  const PublicKey key = hex_decode_update(fixture["key"].get<std::string>()).value();
  const std::string document = fixture["document"].get<std::string>();
};

TEST_F(SignedDocument, VerifiesOverTheCanonicalBytesWhateverTheLayout) {
  const base::Result<FetchedManifest> fetched = read_update_document(200, document, key);
  ASSERT_TRUE(fetched) << fetched.error();
  // A signature that does not match is no reading failure: the manifest is still returned, and
  // signed_ok alone tells the difference. Callers have to look at both.
  EXPECT_TRUE(fetched->signed_ok);
  EXPECT_EQ(canonical(fetched->manifest), fixture["canonical"].get<std::string>());
  // Upper-case digits in spaced pairs, the keys in another order and the text indented.
  EXPECT_TRUE(read_update_document(200, fixture["spaced_document"].get<std::string>(), key)->signed_ok);

  // No key, another key, or a changed manifest: not signed.
  EXPECT_FALSE(read_update_document(200, document, std::nullopt)->signed_ok);
  PublicKey other = key;
  other[0] = static_cast<char>(other[0] ^ 1);
  EXPECT_FALSE(read_update_document(200, document, other)->signed_ok);
  std::string tampered = document;
  // The replacement has the same length and leaves the JSON valid, so nothing but the signature
  // check can notice it.
  tampered.replace(tampered.find("2.3.108"), 7, "2.3.109");
  EXPECT_FALSE(read_update_document(200, tampered, key)->signed_ok);
}

TEST_F(SignedDocument, SignatureOfAnotherLengthIsNotSigned) {
  Json parsed = base::parse_json(document).value();
  const std::string sig = parsed["sig"].get<std::string>();
  // A signature has 64 bytes, or 128 digits. 126 digits make 63 bytes and two more zeros make 65;
  // both are proper hex, so decoding succeeds and the length alone decides.
  for (const std::string& wrong : {sig.substr(0, 126), sig + "00", std::string{}}) {
    parsed["sig"] = wrong;
    const base::Result<FetchedManifest> fetched = read_update_document(200, base::json_compact(parsed), key);
    ASSERT_TRUE(fetched) << fetched.error();
    EXPECT_FALSE(fetched->signed_ok);
  }
}

TEST_F(SignedDocument, ReadingFailuresSayWhy) {
  struct Case {
    std::uint16_t status;
    std::string body;
    const char* error;
  };
  // The 404 case carries a good document, which shows that the status is looked at before the
  // body. In the UTF-8 cases 0xe2 stands at index 7 and opens a three-byte sequence: when the text
  // ends after 0x82 it is incomplete, and when 0x41 follows, the first two bytes are invalid.
  const std::vector<Case> cases{
      {404, document, "HTTP Error 404"},
      {200, "{\"a\": \"\xe2\x82",
       "'utf-8' codec can't decode bytes: incomplete utf-8 byte sequence from index 7"},
      {200, "{\"a\": \"\xe2\x82\x41\"}",
       "'utf-8' codec can't decode bytes: invalid utf-8 sequence of 2 bytes from index 7"},
      {200, "\xff", "'utf-8' codec can't decode bytes: invalid utf-8 sequence of 1 bytes from index 0"},
      {200, "[1, 2]", "'list' object has no attribute 'get'"},
      {200, "null", "'NoneType' object has no attribute 'get'"},
      {200, R"({"manifest": {}, "sig": 5})", "fromhex() argument must be str, not int"},
      {200, R"({"manifest": {}, "sig": "0g"})",
       "non-hexadecimal number found in fromhex() arg at position 1"},
  };
  for (const Case& c : cases) {
    const base::Result<FetchedManifest> fetched = read_update_document(c.status, c.body, key);
    ASSERT_FALSE(fetched) << c.body;
    EXPECT_EQ(fetched.error(), c.error);
  }
  const base::Result<FetchedManifest> trailing = read_update_document(200, "{} x", key);
  ASSERT_FALSE(trailing);
  // rfind with a start of 0 tests only how the message begins, so the column number is left open.
  EXPECT_EQ(trailing.error().rfind("trailing characters at line 1 column", 0), 0u) << trailing.error();
  // A document cut at its limit no longer reads.
  std::string long_document = document;
  // The blanks go in before the last character, which pushes it past kManifestMaxBytes. Put after
  // it, they could be cut off and leave the document whole.
  long_document.insert(long_document.size() - 1, std::string(kManifestMaxBytes, ' '));
  EXPECT_FALSE(read_update_document(200, long_document, key));
  // A sig of 0 or "" counts as missing.
  EXPECT_FALSE(read_update_document(200, R"({"manifest": {"version": "9"}, "sig": 0})", key)->signed_ok);
}

// Every byte of a signed document changed, and every length cut: a value each time.
TEST_F(SignedDocument, DamagedDocumentsGiveAnAnswer) {
  for (std::size_t at = 0; at < document.size(); at += 3) {
    std::string damaged = document;
    // Tries positions 0, 3, 6 and so on. Flipping 0x41 leaves bit 7 alone, so an ASCII byte stays
    // ASCII ('{' becomes ':') and the damage gets past the UTF-8 check to the JSON and the
    // signature. The results are not compared; an exception or a crash is what would fail the
    // test.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x41);
    const base::Result<FetchedManifest> fetched = read_update_document(200, damaged, key);
    (void)parse_update_manifest(fetched, "2.3.107", "p");
    (void)read_update_document(200, std::string_view{document}.substr(0, at), key);
  }
}

// No signature is verified here: signed_ok is simply what the caller passes. "2.3.107" stands for
// the installed version and the address for the default page.
UpdateCheckResult check(const Json& manifest, bool signed_ok = true) {
  return parse_update_manifest(FetchedManifest{manifest, signed_ok}, "2.3.107", "https://vq.example/");
}

TEST(UpdateCheck, OffersANewerSignedVersionWithItsNotes) {
  const Json manifest{{"version", "2.3.108"},
                      {"date", "2026-12-20"},
                      {"url", "u"},
                      {"size", 5},
                      {"sha256", "d"},
                      {"changes",
                       {{{"version", "2.3.108"}, {"md", "new"}, {"x", 1}},
                        {{"version", "2.3.107"}},
                        {{"md", "no version"}}}}};
  const UpdateCheckResult result = check(manifest);
  EXPECT_EQ(result.status, "available");
  EXPECT_EQ(result.msg, "Hay una versión nueva: v2.3.108");
  EXPECT_TRUE(result.fetched);
  ASSERT_TRUE(result.latest);
  // The comparison covers the key order as well. Of the three changes one remains: 2.3.107 is not
  // newer than the installed version, and the last has no version. The unknown "x" stays in its
  // entry, and page comes from the argument because the manifest names none.
  EXPECT_EQ(
      base::json_compact(*result.latest),
      R"({"version":"2.3.108","date":"2026-12-20","url":"u","size":5,"sha256":"d","page":"https://vq.example/",)"
      R"("changes":[{"version":"2.3.108","md":"new","x":1}],"signed":true})");

  // The first is the installed version itself. The other three do not read as versions, become {0}
  // and so rank below it.
  for (const char* same : {"2.3.107", "2.3.108-beta", "V2.3.108", "2..3"}) {
    const UpdateCheckResult up_to_date = check(Json{{"version", same}, {"page", "p"}});
    EXPECT_EQ(up_to_date.status, "uptodate") << same;
    EXPECT_EQ(up_to_date.msg, "Ya tienes la versión más reciente.");
    // A page given in the manifest takes precedence over the one passed in.
    EXPECT_EQ((*up_to_date.latest)["page"], "p");
  }
  Json many = Json::array();
  // Versions 3.0 to 3.12 make thirteen entries, all newer than 2.3.107. The first twelve are kept,
  // so the last one is 3.11.
  for (int i = 0; i < 13; ++i) many.push_back(Json{{"version", "3." + std::to_string(i)}});
  const UpdateCheckResult kept = check(Json{{"version", "3.0"}, {"changes", many}});
  ASSERT_EQ((*kept.latest)["changes"].size(), 12u);
  EXPECT_EQ((*kept.latest)["changes"][11]["version"], "3.11");
}

TEST(UpdateCheck, RefusalsSayWhy) {
  const std::string prefix = "No se pudo buscar actualizaciones: ";
  struct Case {
    Json manifest;
    bool signed_ok;
    const char* reason;
  };
  // As in Python, going through a text gives its characters and through an object its keys, so
  // {"a": 1} fails on the text "a", while true, 3 and 0.5 cannot be gone through at all. One bad
  // entry refuses the whole manifest, even after a good one.
  const std::vector<Case> cases{
      {Json::array(), true, "'list' object has no attribute 'get'"},
      {Json::object(), true, "respuesta sin versión"},
      {Json{{"version", ""}}, true, "respuesta sin versión"},
      {Json{{"version", "9"}}, false, "la firma de la actualización no es válida; no se instalará nada"},
      {Json{{"version", "9"}, {"app", "VQControl"}}, true,
       "el archivo de versión es de otra app (VQ Tessane); no se instalará nada"},
      {Json{{"version", "9"}, {"app", ""}}, true,
       "el archivo de versión es de otra app (VQ Tessane); no se instalará nada"},
      {Json{{"version", "9"}, {"app", 5}}, true,
       "el archivo de versión es de otra app (VQ Tessane); no se instalará nada"},
      {Json{{"version", "9"}, {"changes", "x"}}, true, "'str' object has no attribute 'get'"},
      {Json{{"version", "9"}, {"changes", {{"a", 1}}}}, true, "'str' object has no attribute 'get'"},
      {Json{{"version", "9"}, {"changes", true}}, true, "'bool' object is not iterable"},
      {Json{{"version", "9"}, {"changes", 3}}, true, "'int' object is not iterable"},
      {Json{{"version", "9"}, {"changes", 0.5}}, true, "'float' object is not iterable"},
      {Json{{"version", "9"}, {"changes", {Json{{"version", "9"}}, 5}}}, true,
       "'int' object has no attribute 'get'"},
  };
  for (const Case& c : cases) {
    const UpdateCheckResult result = check(c.manifest, c.signed_ok);
    EXPECT_EQ(result.status, "error");
    EXPECT_EQ(result.msg, prefix + c.reason) << base::json_compact(c.manifest);
    // The document did arrive, so fetched stays true although it is refused; only the failed fetch
    // below gives false.
    EXPECT_TRUE(result.fetched);
    EXPECT_FALSE(result.latest);
  }
  // A null app counts as none given, unlike the 5 refused above, and an empty object has no keys
  // to fail on.
  EXPECT_EQ(check(Json{{"version", "9"}, {"app", nullptr}, {"changes", Json::object()}}).status, "available");
  const UpdateCheckResult failed =
      parse_update_manifest(base::failure("HTTP Error 500"), "2.3.107", "https://vq.example/");
  EXPECT_EQ(failed.msg, prefix + "HTTP Error 500");
  EXPECT_FALSE(failed.fetched);
}

TEST(UpdateKey, BuiltInFirstThenTheKeyFiles) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vq_update_key_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "vq");
  const std::string hex_a(64, 'a');
  const std::string hex_b(64, 'b');
  EXPECT_FALSE(update_public_key(folder, ""));
  // 64 digits of 'a' decode to 32 bytes of 0xaa, and the line break at the end does no harm.
  EXPECT_EQ(update_public_key(folder, hex_a + "\n"), std::string(32, '\xaa'));

  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the next call reads it.
  std::ofstream(folder / "vq" / "clave_actualizaciones.pub") << " " << hex_b << "\r\n";
  EXPECT_EQ(update_public_key(folder, "not a key"), std::string(32, '\xbb'));
  // A byte order mark is no white space: that file is passed over for the next one.
  std::ofstream(folder / "clave_actualizaciones.pub") << "\xef\xbb\xbf" << hex_a;
  EXPECT_EQ(update_public_key(folder, ""), std::string(32, '\xbb'));
  // Both files now hold a usable key, and the one directly in the folder wins over the one in
  // "vq".
  std::ofstream(folder / "clave_actualizaciones.pub") << hex_a;
  EXPECT_EQ(update_public_key(folder, ""), std::string(32, '\xaa'));
  // 62 digits are only 31 bytes. A key of the wrong length is passed over like an unreadable one,
  // and the search goes on.
  std::ofstream(folder / "clave_actualizaciones.pub") << hex_a.substr(2);
  EXPECT_EQ(update_public_key(folder, ""), std::string(32, '\xbb'));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vq::update
