#include "base/gzip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/crc32.h"
#include "base/deflate.h"
#include "base/file_path.h"
#include "base/py_json.h"
#include "test_files.h"

namespace vq::base {
namespace {

using testing::read_test_file;

std::string le32(std::uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
  return bytes;
}

std::uint32_t read_le32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

GunzipError gunzip_error(std::string_view file, std::size_t limit = kGunzipMaxOutput) {
  std::string out;
  return gzip_decompress(file, out, limit).error;
}

// A member of `text` with the given flag byte and optional fields between header and data.
std::string member_with_fields(std::string_view text, std::uint8_t flags, std::string_view fields) {
  std::string member("\x1F\x8B\x08", 3);
  member.push_back(static_cast<char>(flags));
  member.append("\x12\x34\x56\x78\x02\x03", 6);  // MTIME, XFL and OS are ignored
  member.append(fields);
  member.append(deflate_compress(text));
  member.append(le32(crc32_update(text)));
  member.append(le32(static_cast<std::uint32_t>(text.size())));
  return member;
}

std::filesystem::path temp_file(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("vq_gzip_test_" + name);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(GzipWrite, HeaderAndTrailer) {
  const std::string text = read_test_file("capture_sample.json");
  const std::string gz = gzip_compress(text);
  EXPECT_EQ(gz.substr(0, 10), std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10));
  EXPECT_EQ(read_le32(gz.substr(gz.size() - 8, 4)), crc32_update(text));
  EXPECT_EQ(read_le32(gz.substr(gz.size() - 4, 4)), text.size());
  // Our output is about as small as the gzip tool's at level 6.
  EXPECT_LT(gz.size(), read_test_file("capture_sample.json.gz").size() * 11 / 10);
}

TEST(GzipWrite, RoundTrips) {
  for (const std::string& text : {read_test_file("capture_sample.json"), read_test_file("noise.bin"),
                                  std::string(), std::string("a"), std::string(100000, '7')}) {
    EXPECT_EQ(gzip_decompress(gzip_compress(text)), text);
  }
}

#ifndef _WIN32
// The gzip tool reads what we write. Only natively: the Windows build runs under Wine, without it.
std::string gzip_tool_decompress(const std::filesystem::path& path) {
  const std::string command = "gzip -dc < '" + path.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0);
  return out;
}

TEST(GzipWrite, TheGzipToolReadsOurFiles) {
  std::mt19937 rng(3);
  std::string mixed;
  const std::string sample = read_test_file("capture_sample.json");
  while (mixed.size() < 3'000'000) {  // several blocks, long and short matches, far repeats, noise
    mixed.append(sample.substr(rng() % 1000, rng() % 5000));
    for (int i = 0; i < 50; ++i) mixed.push_back(static_cast<char>(rng()));
  }
  const std::vector<std::string> texts = {
      sample, read_test_file("noise.bin"), "", "a", "ab", std::string(300, 'x'), std::string(5'000'000, '\0'),
      mixed};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::filesystem::path path = temp_file("tool" + std::to_string(i) + ".gz", gzip_compress(texts[i]));
    EXPECT_EQ(gzip_tool_decompress(path), texts[i]) << i;
    std::filesystem::remove(path);
  }
}
#endif

TEST(GzipRead, FilesOfTheGzipTool) {
  const std::string text = read_test_file("capture_sample.json");
  EXPECT_EQ(read_test_file("capture_named.json.gz")[3], 8);  // the fixture does carry FNAME
  EXPECT_NE(read_test_file("two_members.json.gz").find("\x1F\x8B\x08", 10), std::string::npos);
  for (const char* name : {"capture_sample.json.gz", "capture_named.json.gz", "capture_fast.json.gz",
                           "capture_best.json.gz", "two_members.json.gz"}) {
    EXPECT_EQ(gzip_decompress(read_test_file(name)), text) << name;
  }
  EXPECT_EQ(gzip_decompress(read_test_file("short.txt.gz")), read_test_file("short.txt"));  // fixed Huffman
  EXPECT_EQ(gzip_decompress(read_test_file("noise.bin.gz")), read_test_file("noise.bin"));  // stored
}

TEST(GzipRead, OptionalHeaderFields) {
  const std::string text = "{\"fps\":[144.0,143.5]}";
  const std::string extra = std::string(
      "\x06\x00"
      "AB\x02\x00zz",
      8);
  EXPECT_EQ(gzip_decompress(member_with_fields(text, 4, extra)), text);                       // FEXTRA
  EXPECT_EQ(gzip_decompress(member_with_fields(text, 8, std::string("a.json\0", 7))), text);  // FNAME
  EXPECT_EQ(gzip_decompress(member_with_fields(text, 16, std::string("nota\0", 5))), text);   // FCOMMENT
  EXPECT_EQ(gzip_decompress(member_with_fields(text, 2, "\xAB\xCD")), text);  // FHCRC, not compared
  EXPECT_EQ(gzip_decompress(member_with_fields(text, 1 | 32 | 64 | 128, "")),
            text);  // FTEXT and reserved bits
  const std::string all = extra + std::string("a.json\0nota\0", 12) + "\xAB\xCD";
  EXPECT_EQ(gzip_decompress(member_with_fields(text, 2 | 4 | 8 | 16, all)), text);
}

TEST(GzipRead, HeaderFieldsPastTheEnd) {
  const std::string text = "{}";
  std::string no_zero = member_with_fields(text, 0, "");
  no_zero[3] = 8;  // FNAME, but no zero byte anywhere after the header
  for (char& c : no_zero) {
    if (c == 0) c = 1;
  }
  EXPECT_EQ(gunzip_error(no_zero), GunzipError::header_too_long);
  std::string long_extra = member_with_fields(text, 4, std::string("\xFF\xFF", 2));
  EXPECT_EQ(gunzip_error(long_extra), GunzipError::header_too_long);
}

TEST(GzipRead, SeveralMembersAndHistoryAcrossThem) {
  const std::string first = gzip_compress("abc");
  // The second member's only token reaches back into the first member's output.
  std::string second_data;
  {
    BitWriter writer(second_data);
    writer.put(1, 1);
    writer.put(1, 2);
    writer.put(0b1000000, 7);  // fixed code of 257: length 3 (bits reversed)
    writer.put(0b01000, 5);    // distance 3: symbol 2 (bits reversed)
    writer.put(0, 7);          // end of block
    writer.finish();
  }
  const std::string second = std::string(kGzipHeader) + second_data + le32(crc32_update("abc")) + le32(3);
  EXPECT_EQ(gzip_decompress(first + second), "abcabc");
  EXPECT_EQ(gunzip_error(second), GunzipError::bad_deflate);  // alone it reaches too far back
}

TEST(GzipRead, BytesAfterTheLastMember) {
  const std::string gz = read_test_file("capture_sample.json.gz");
  const std::string text = read_test_file("capture_sample.json");
  EXPECT_EQ(gzip_decompress(gz + std::string(17, '\x1F')), text);  // fewer than 18 bytes
  EXPECT_EQ(gzip_decompress(gz + std::string(100, '\0')), text);   // not 1F 8B 08
  EXPECT_EQ(gzip_decompress(gz + "\x1F\x8B\x07" + std::string(30, 'x')), text);
  // 18 or more bytes that start like a member but are damaged spoil the whole file.
  EXPECT_NE(gunzip_error(gz + "\x1F\x8B\x08" + std::string(30, '\xFF')), GunzipError::none);
}

TEST(GzipRead, LengthFieldsThatAreNotCompared) {
  const std::string text = "hola mundo";
  // A stored block whose NLEN is wrong, and an ISIZE that is wrong.
  const std::string stored = std::string(kGzipHeader) + std::string("\x01\x0A\x00\x00\x00", 5) + text +
                             le32(crc32_update(text)) + le32(99);
  EXPECT_EQ(gzip_decompress(stored), text);
}

TEST(GzipRead, RefusesBrokenFiles) {
  const std::string gz = read_test_file("capture_sample.json.gz");
  std::string bad_crc = gz;
  bad_crc[gz.size() - 6] ^= 0x40;
  EXPECT_EQ(gunzip_error(bad_crc), GunzipError::bad_crc);
  EXPECT_EQ(gzip_decompress(bad_crc), std::nullopt);

  EXPECT_EQ(gunzip_error(""), GunzipError::not_gzip);
  EXPECT_EQ(gunzip_error(gz.substr(0, 17)), GunzipError::not_gzip);
  EXPECT_EQ(gunzip_error(read_test_file("capture_sample.json")), GunzipError::not_gzip);
  std::string not_deflate = gz;
  not_deflate[2] = 9;
  EXPECT_EQ(gunzip_error(not_deflate), GunzipError::not_gzip);

  // The data is complete but the trailer is cut.
  EXPECT_EQ(gunzip_error(gz.substr(0, gz.size() - 1)), GunzipError::no_trailer);
  // A stored block whose LEN runs past the end of the file.
  const std::string long_stored =
      std::string(kGzipHeader) + std::string("\x01\xFF\x00\x00\xFF", 5) + "abc" + std::string(8, '\0');
  EXPECT_EQ(gunzip_error(long_stored), GunzipError::bad_deflate);
}

TEST(GzipRead, EveryCutGivesNothing) {
  for (const char* name : {"short.txt.gz", "noise.bin.gz", "capture_sample.json.gz"}) {
    const std::string gz = read_test_file(name);
    for (std::size_t length = 0; length < gz.size(); ++length) {
      // Every cut in the headers, the first blocks and the trailer; every 11th in between.
      if (length > 2000 && length + 64 < gz.size() && length % 11 != 0) continue;
      ASSERT_NE(gunzip_error(std::string_view(gz).substr(0, length)), GunzipError::none)
          << name << " " << length;
    }
  }
  // A cut second member: fewer than 18 bytes of it are ignored, more spoil the file.
  const std::string first = read_test_file("short.txt.gz");
  const std::string both = first + read_test_file("noise.bin.gz");
  for (std::size_t length = first.size(); length < both.size(); ++length) {
    EXPECT_EQ(gzip_decompress(std::string_view(both).substr(0, length)),
              length < first.size() + 18 ? std::optional<std::string>("hola") : std::nullopt)
        << length;
  }
}

TEST(GzipRead, DamagedBytesNeverCrash) {
  const std::string text = read_test_file("capture_sample.json").substr(0, 4000);
  const std::string gz = gzip_compress(text);
  std::mt19937 rng(11);
  for (std::size_t i = 0; i < gz.size(); ++i) {
    for (int round = 0; round < 3; ++round) {
      std::string damaged = gz;
      damaged[i] = static_cast<char>(damaged[i] ^ (1 + rng() % 255));
      std::string out;
      const GunzipResult result = gzip_decompress(damaged, out);
      // Either a refusal or the right text: the CRC catches what the decoder does not. MTIME, XFL,
      // OS and ISIZE are not checked at all.
      if (result.error == GunzipError::none) {
        EXPECT_EQ(out, text) << i;
      }
      if ((i >= 4 && i < 10) || i >= gz.size() - 4) {
        EXPECT_EQ(result.error, GunzipError::none) << i;
      }
    }
  }
}

TEST(GzipRead, BombBeyondTheLimitIsRefused) {
  const std::string bomb = gzip_compress(std::string(32 << 20, '\0'));  // 32 MiB in about 32 kB
  ASSERT_LT(bomb.size(), 50'000u);
  std::string out;
  const GunzipResult result = gzip_decompress(bomb, out, 8 << 20);
  EXPECT_EQ(result.error, GunzipError::too_large);
  EXPECT_EQ(result.inflate, InflateError::too_large);
  EXPECT_EQ(gzip_decompress(bomb, 8 << 20), std::nullopt);
  EXPECT_EQ(gzip_decompress(bomb, 32 << 20)->size(), std::size_t{32} << 20);
  // Several members count together.
  const std::string member = gzip_compress(std::string(1 << 20, 'a'));
  std::string members;
  for (int i = 0; i < 20; ++i) members += member;
  EXPECT_EQ(gunzip_error(members, 16 << 20), GunzipError::too_large);
  EXPECT_EQ(gunzip_error(members, 20 << 20), GunzipError::none);
  // A lying ISIZE does not make the reader reserve what it says.
  std::string liar = gzip_compress("{}");
  liar.replace(liar.size() - 4, 4, "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(gzip_decompress(liar), "{}");
}

TEST(GzipRead, EmptyMemberDecompressesToNothing) {
  std::string out = "old";
  EXPECT_EQ(gzip_decompress(gzip_compress(""), out).error, GunzipError::none);
  EXPECT_EQ(out, "");
}

TEST(CaptureText, CompressedOrPlainByName) {
  const std::string text = read_test_file("capture_sample.json");
  const auto gz = temp_file("captura.json.gz", read_test_file("capture_sample.json.gz"));
  const auto plain = temp_file("captura.json", text);
  const auto upper = temp_file("captura.json.GZ", read_test_file("capture_sample.json.gz"));
  const auto broken = temp_file("rota.json.gz", "no es gzip, aunque lo diga el nombre");
  EXPECT_EQ(read_capture_text(gz), text);
  EXPECT_EQ(read_capture_text(plain), text);
  EXPECT_EQ(read_capture_text(upper), read_test_file("capture_sample.json.gz"));  // ".GZ" is not ".gz"
  EXPECT_EQ(read_capture_text(broken), std::nullopt);
  EXPECT_EQ(read_capture_text(std::filesystem::temp_directory_path() / "vq_gzip_test_missing.json.gz"),
            std::nullopt);
  for (const auto& path : {gz, plain, upper, broken}) std::filesystem::remove(path);
}

TEST(Gunzip, CaptureFilesReadBackAsJson) {
  const std::string text = read_test_file("capture_sample.json");
  const Json value = *parse_json(text);
  std::string written;
  py_json_dumps(value, kCaptureItemSeparator, kCaptureKeySeparator, written);
  const auto ours = temp_file("ours.json.gz", gzip_compress(written));
  const auto tool = temp_file("tool.json.gz", read_test_file("two_members.json.gz"));
  const auto plain = temp_file("vieja.json", text);
  const auto nan = temp_file("nan.json", "{\"ft\":[NaN,1.5,Infinity,-Infinity]}");
  EXPECT_EQ(gunzip(ours), value);
  EXPECT_EQ(gunzip(tool), value);  // a JSON text split across two members
  EXPECT_EQ(gunzip(plain), value);
  EXPECT_EQ(gunzip(nan), *parse_json("{\"ft\":[null,1.5,null,null]}"));
  for (const auto& path : {ours, tool, plain, nan}) std::filesystem::remove(path);
}

TEST(Gunzip, NamesBeyondTheCodePage) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / path_from_utf8("vq_gzip_test_Partida en Dústbowl ñ €.json.gz");
  const std::string gz = gzip_compress("{\"ok\":true}");
  std::ofstream(path, std::ios::binary).write(gz.data(), static_cast<std::streamsize>(gz.size()));
  EXPECT_EQ(gunzip(path), *parse_json("{\"ok\":true}"));
  std::filesystem::remove(path);
}

TEST(Gunzip, NothingForWhatIsNotAJsonCapture) {
  const auto empty = temp_file("vacia.json.gz", gzip_compress(""));
  const auto latin1 = temp_file("latin1.json.gz", gzip_compress("{\"name\":\"Partida en D\xFAstbowl\"}"));
  const auto cut = temp_file("cortada.json.gz", gzip_compress("{\"ft\":[1.5,2.5]}").substr(0, 20));
  const auto text = temp_file("texto.json.gz", gzip_compress("no es JSON"));
  EXPECT_EQ(gunzip(empty), std::nullopt);  // valid gzip, but the empty text does not parse
  EXPECT_EQ(gunzip(latin1), std::nullopt);
  EXPECT_EQ(gunzip(cut), std::nullopt);
  EXPECT_EQ(gunzip(text), std::nullopt);
  EXPECT_EQ(gunzip(std::filesystem::temp_directory_path() / "vq_gzip_test_none.json"), std::nullopt);
  for (const auto& path : {empty, latin1, cut, text}) std::filesystem::remove(path);
}

}  // namespace
}  // namespace vq::base
