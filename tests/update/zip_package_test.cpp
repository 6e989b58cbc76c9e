/*
 * Builds zip archives in memory, has extract_update_zip unpack them into a temporary folder, and
 * checks the files that arrive, the error texts and what becomes of the earlier contents. make_zip
 * writes the archive from ZipItem values, some of which can be set to contradict the data. The
 * ZipPackage fixture saves the archive to disk and puts old.txt into the destination beforehand,
 * so a test can tell whether the folder was replaced or left alone.
 */
#include "update/zip_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "base/deflate.h"

namespace vq::update {
namespace {

namespace fs = std::filesystem;

// Method 8 is deflate and 0 stores the data as it is. In flags, bit 0 marks an encrypted entry and
// bit 11 a name in UTF-8.
struct ZipItem {
  std::string name;
  std::string data;
  std::uint16_t method = 8;
  std::uint16_t flags = 0;
  std::optional<std::uint32_t> crc;   // the true CRC-32 unless given
  std::optional<std::string> stored;  // the bytes as stored, when not those the method makes
};

// Zip numbers are little-endian. Anything above 16 bits is cut off here, which put32 relies on for
// neither half, as it splits the value itself.
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
// The low half goes first, so 0x04034B50 is written as 50 4B 03 04.
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// A single-disk archive as ordinary tools write it, after `stub` bytes.
std::string make_zip(const std::vector<ZipItem>& items, const std::string& stub = "",
                     std::uint16_t recorded_total = 0) {
  std::string out = stub;
  std::string directory;
  for (const ZipItem& item : items) {
    const std::string stored =
        item.stored.value_or(item.method == 8 ? base::deflate_compress(item.data) : item.data);
    const std::uint32_t crc = item.crc.value_or(base::crc32_update(item.data));
    // Counted from the end of the stub, not from the start of the file. Behind 777 stub bytes the
    // first entry is recorded at 0 though it lies at 777, and the reader has to work out the
    // shift.
    const auto offset = static_cast<std::uint32_t>(out.size() - stub.size());
    // The local header: 30 fixed bytes, then the name, then the stored bytes.
    put32(out, 0x04034B50);
    put16(out, 20);
    put16(out, item.flags);
    put16(out, item.method);
    put32(out, 0);
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(stored.size()));
    put32(out, static_cast<std::uint32_t>(item.data.size()));
    put16(out, static_cast<std::uint32_t>(item.name.size()));
    put16(out, 0);
    out += item.name;
    out += stored;

    // The directory entry repeats the flags, method, CRC and sizes of the local header in 46 fixed
    // bytes and adds the offset that leads back to it.
    put32(directory, 0x02014B50);
    put16(directory, 20);
    put16(directory, 20);
    put16(directory, item.flags);
    put16(directory, item.method);
    put32(directory, 0);
    put32(directory, crc);
    put32(directory, static_cast<std::uint32_t>(stored.size()));
    put32(directory, static_cast<std::uint32_t>(item.data.size()));
    put16(directory, static_cast<std::uint32_t>(item.name.size()));
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0);
    put32(directory, offset);
    directory += item.name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size() - stub.size());
  out += directory;
  // The end record of 22 bytes, by which a reader finds the directory. Its last field is the
  // length of a comment, here none.
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  // 0 stands for the true count. Any other value is recorded as given, even when the directory
  // holds fewer entries.
  const std::uint16_t total = recorded_total ? recorded_total : static_cast<std::uint16_t>(items.size());
  put16(out, total);
  put16(out, total);
  put32(out, static_cast<std::uint32_t>(directory.size()));
  put32(out, directory_offset);
  put16(out, 0);
  return out;
}

// The tests' folders hold no links.
bool remove_earlier(const fs::path& tree) {
  // Removing a tree that does not exist sets no error, so that counts as success. The error code
  // also keeps exceptions out of extract_update_zip.
  std::error_code ignored;
  fs::remove_all(tree, ignored);
  return !ignored;
}

class ZipPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running side by side do not
    // share a folder.
    root_ = fs::temp_directory_path() /
            ("vq_zip_test_" + std::string{::testing::UnitTest::GetInstance()->current_test_info()->name()});
    fs::remove_all(root_);
    fs::create_directories(destination());
    std::ofstream(destination() / "old.txt") << "old";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path destination() const { return root_ / "nuevo"; }

  base::Result<std::size_t> extract(const std::string& archive) {
    const fs::path package = root_ / "paquete.zip";
    // Opening the file empties it, so each call replaces the last archive, and the temporary
    // closes at the end of the statement, before the package is read.
    std::ofstream(package, std::ios::binary) << archive;
    return extract_update_zip(package, destination(), remove_earlier);
  }

  std::string read(const fs::path& relative) const {
    std::ifstream file(destination() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
};

TEST_F(ZipPackage, WritesTheProgramsFilesAndLeavesDataAndToolsOut) {
  const std::string big(100'000, 'x');
  const base::Result<std::size_t> written = extract(make_zip({
      {"VQControl/", ""},
      {"VQControl/vqcontrol.exe", big},
      {"VQControl/ui/index.html", "<html>", 0},
      {"VQControl/Data/config.json", "{}"},
      {"VQControl/TOOLS/x.exe", "x"},
      {"VQControl/bin/data/x", "kept"},
      {"VQControl/a//b.txt", "ab"},
      {"vqcontrol/x", "other case"},
      {"readme.txt", "outside"},
      {"VQControl/empty.txt", "", 0},
      {"VQControl/ui/index.html", "<html>2", 8},
  }));
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*written, 6u);
  EXPECT_EQ(read("vqcontrol.exe"), big);
  EXPECT_EQ(read(fs::path("ui") / "index.html"), "<html>2");  // the later of two entries wins
  EXPECT_EQ(read(fs::path("bin") / "data" / "x"), "kept");
  EXPECT_EQ(read(fs::path("a") / "b.txt"), "ab");
  EXPECT_TRUE(fs::exists(destination() / "empty.txt"));
  EXPECT_EQ(fs::file_size(destination() / "empty.txt"), 0u);
  EXPECT_FALSE(fs::exists(destination() / "old.txt"));
  EXPECT_FALSE(fs::exists(destination() / "Data"));
  EXPECT_FALSE(fs::exists(destination() / "TOOLS"));
}

TEST_F(ZipPackage, ReadsAnArchiveBehindAStubAndCodePage437Names) {
  const std::string stub(777, 'M');
  // Without bit 11 a name is read as code page 437, where 0x81 is "ü". The second item sets the
  // bit, so its two bytes are read as UTF-8 "é".
  const base::Result<std::size_t> written = extract(
      make_zip({{"VQControl/men\x81.txt", "u"}, {"VQControl/caf\xc3\xa9.txt", "e", 8, 1 << 11}}, stub));
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(read(fs::path(u8"menü.txt")), "u");
  EXPECT_EQ(read(fs::path(u8"café.txt")), "e");
  EXPECT_EQ(zip_name_cp437("\x80\xfe\xff\x1f"), "\u00c7\u25a0\u00a0\x1f");
}

TEST_F(ZipPackage, PathsThatLeaveTheFolderAreRefusedBeforeAnythingIsWritten) {
  for (const char* name :
       {"VQControl/../x", "VQControl/a/./b", "VQControl/C:/x", "VQControl//x", "VQControl\\..\\x"}) {
    // The good entry comes first, so an extraction that checked names while writing would leave
    // good.txt behind. "VQControl//x" is refused because "/x" remains after the folder name, a
    // rooted path, while doubled slashes further down are accepted.
    const base::Result<std::size_t> written = extract(make_zip({{"VQControl/good.txt", "g"}, {name, "bad"}}));
    ASSERT_FALSE(written) << name;
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    EXPECT_EQ(written.error(), "ruta no permitida en el paquete: " + shown);
    EXPECT_EQ(read("old.txt"), "old");
    EXPECT_FALSE(fs::exists(destination() / "good.txt"));
  }
}

TEST_F(ZipPackage, FailuresSayWhy) {
  struct Case {
    std::string archive;
    std::string error;
  };
  std::string bad_stored = make_zip({{"VQControl/a.txt", "hello", 0}});
  // The header has 30 bytes and the name 15, so this is the first byte of the data: "hello"
  // becomes "jello". The entry is stored, so the CRC alone can show the change.
  bad_stored[30 + 15] = 'j';
  // The last two archives have one entry but record another total: 0xFFFF is the mark that sends a
  // reader to zip64 records, and 2 makes it look for a second directory header that is not there.
  const std::vector<Case> cases{
      {"short", "File is not a zip file"},
      {std::string(100, 'z'), "File is not a zip file"},
      {make_zip({{"readme.txt", "x"}}), "el paquete no trae la carpeta VQControl"},
      {make_zip({{"VQControl/data/a", "x"}, {"VQControl/tools/b", "y"}}),
       "el paquete no trae la carpeta VQControl"},
      {make_zip({}), "el paquete no trae la carpeta VQControl"},
      {bad_stored, "Bad CRC-32 for file 'VQControl/a.txt'"},
      {make_zip({{"VQControl/a.txt", "x", 8, 0, 1234}}), "Bad CRC-32 for file 'VQControl/a.txt'"},
      {make_zip({{"VQControl/a.txt", "x", 0, 1}}),
       "File 'VQControl/a.txt' is encrypted, password required for extraction"},
      {make_zip({{"VQControl/a.txt", "x", 12}}), "compression type 12"},
      {make_zip({{"VQControl/a.txt", "", 8, 0, std::nullopt, ""}}),
       "Error -3 while decompressing data: datos incompletos"},
      {make_zip({{"VQControl/a.txt", "x"}}, "", 0xFFFF), "zip64 no soportado"},
      {make_zip({{"VQControl/a.txt", "x"}}, "", 2), "Bad magic number for central directory"},
  };
  for (const Case& c : cases) {
    const base::Result<std::size_t> written = extract(c.archive);
    ASSERT_FALSE(written) << c.error;
    EXPECT_EQ(written.error(), c.error);
  }
  EXPECT_FALSE(extract_update_zip(root_ / "missing.zip", destination(), remove_earlier));
  // The low three bits of 0x07 are all set: a final block of type 3, which deflate reserves.
  EXPECT_EQ(inflate_entry("\x07", 0).error(), "Error -3 while decompressing data: invalid block type");
}

// Every byte changed and every length cut: an answer each time, never a crash.
TEST_F(ZipPackage, DamagedArchivesGiveAnAnswer) {
  // One deflated and one stored entry, so that the damage reaches both ways of reading data.
  std::vector<ZipItem> items(2);
  items[0].name = "VQControl/vqcontrol.exe";
  items[0].data.assign(300, 'a');
  items[0].data += "bcdefg";
  items[1].name = "VQControl/x.txt";
  items[1].data = "stored";
  items[1].method = 0;
  const std::string archive = make_zip(items);
  for (std::size_t at = 0; at < archive.size(); ++at) {
    // Flips the lowest bit, the highest bit and all eight in turn, so lengths and offsets come out
    // both slightly and wildly wrong.
    for (const unsigned char change : {0x01, 0x80, 0xff}) {
      std::string damaged = archive;
      damaged[at] = static_cast<char>(damaged[at] ^ change);
      (void)extract(damaged);
    }
    (void)extract(archive.substr(0, at));
  }
  // The intact archive still extracts after all the damaged ones, so none of them left the folder
  // in a state that blocks a later update.
  EXPECT_TRUE(extract(archive));
}

}  // namespace
}  // namespace vq::update
