/*
 * Tests the rows about board, BIOS, microcode, Secure Boot and TPM from JSON and registry values
 * made by hand. The BIOS look-up is replaced by a lambda and the clock by a fixed number, so cache
 * age and look-up count are exact. Rows that affect each other are added to one CheckRun, where
 * the microcode row can change the BIOS row added before it. Many cases separate a bad reading
 * from one that is simply missing.
 */
#include "checks/requirements_checks.h"

#include <gtest/gtest.h>

#include "base/json_tree.h"

namespace vq::checks {
namespace {

using base::Json;

// Returns a copy of the first row with that id, or JSON null when the run has none.
Json row_of(const CheckRun& run, std::string_view id) {
  for (const Json& row : run.rows) {
    if (row["id"] == id) return row;
  }
  return nullptr;
}

TEST(Requirements, TheBoardRowNamesTheMakerOrSaysThereIsNoGuide) {
  const Json info{{"board", Json{{"Manufacturer", "ASRock"}, {"Product", "B650M Pro RS"}}},
                  {"bios", Json{{"SMBIOSBIOSVersion", "3.10"}, {"Date", "2024-05-02"}}},
                  {"firmware", "UEFI"},
                  {"disk_style", "GPT"}};
  const Json row = board_row(info);
  EXPECT_EQ(row["status"], "green");
  EXPECT_EQ(row["detail"], "BIOS 3.10 (2024-05-02) · arranque UEFI · disco del sistema GPT");

  // Null firmware and disk style drop out of the detail, and a missing BIOS version becomes a
  // question mark. An unfamiliar maker gives gray, not red.
  const Json unknown = board_row(Json{{"board", Json{{"Manufacturer", "Contoso"}, {"Product", "X1"}}},
                                      {"bios", Json::object()},
                                      {"firmware", nullptr},
                                      {"disk_style", nullptr}});
  EXPECT_EQ(unknown["status"], "gray");
  EXPECT_TRUE(unknown["detail"].get<std::string>().starts_with("BIOS ?. No hay guías específicas"));
  EXPECT_FALSE(board_known(Json{{"Manufacturer", ""}, {"Product", nullptr}}));
}

TEST(Requirements, OnlyMsiAndAsusBoardsAreLookedUpAndOnlyWhileAllowed) {
  const Json board{{"Manufacturer", "Micro-Star International Co., Ltd."},
                   {"Product", "MAG B650 TOMAHAWK WIFI (MS-7D75)"}};
  EXPECT_EQ(bios_lookup_key(Json::object(), "msi", board), "msi|MAG B650 TOMAHAWK WIFI (MS-7D75)");
  // Only a boolean false switches the look-up off; the text "no" does not. The product name goes
  // into the key unaltered, and an empty one gives no key.
  EXPECT_EQ(bios_lookup_key(Json{{"bios_check_online", "no"}}, "asus", board),
            "asus|MAG B650 TOMAHAWK WIFI (MS-7D75)");
  EXPECT_FALSE(bios_lookup_key(Json{{"bios_check_online", false}}, "msi", board));
  EXPECT_FALSE(bios_lookup_key(Json::object(), "asrock", board));
  EXPECT_FALSE(bios_lookup_key(Json::object(), "msi", Json{{"Manufacturer", "MSI"}, {"Product", ""}}));
}

TEST(Requirements, TheBiosCacheHoldsForADayAndKeepsFailures) {
  int lookups = 0;
  // Counting the calls is what tells a cached answer from a fetched one, since both can return a
  // version.
  const BiosLookup found = [&] {
    ++lookups;
    return std::optional<hardware::LatestBios>(
        hardware::LatestBios{"2801", hardware::CalendarDate{2024, 9, 20}});
  };
  const double now = 1'800'000'000;
  // This is not reset between cases, so cached_latest_bios has to set it on every call, to false
  // as well as to true.
  bool changed = false;
  struct Case {
    const char* name;
    Json entry;
    int lookups;
    std::optional<std::string> version;
  };
  // A day is 86400 seconds: an entry aged 86399 is still used, and one aged 86400 is looked up
  // again. A stored null version within the day is an answer too, so a failed look-up is not
  // repeated on each run.
  const Case cases[] = {
      {"one second younger than a day", Json{{"t", now - 86399}, {"version", "1.0"}, {"date", "2023-01-02"}},
       0, "1.0"},
      {"exactly a day old", Json{{"t", now - 86400}, {"version", "1.0"}, {"date", nullptr}}, 1, "2801"},
      {"a failure within the day", Json{{"t", now - 10}, {"version", nullptr}, {"date", nullptr}}, 0,
       std::nullopt},
      {"no entry", nullptr, 1, "2801"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lookups = 0;
    Json cache{{"msi|OTHER", Json{{"t", now}, {"version", "9"}, {"date", nullptr}}}};
    // The guard matters because assigning null would create the key, and the "no entry" case needs
    // it to be absent.
    if (!c.entry.is_null()) cache["asus|ROG"] = c.entry;
    const auto latest = cached_latest_bios(cache, "asus|ROG", now, found, changed);
    EXPECT_EQ(lookups, c.lookups);
    EXPECT_EQ(changed, c.lookups > 0);
    EXPECT_EQ(latest ? std::optional(latest->version) : std::nullopt, c.version);
    // The other board's entry is still first, so storing a result neither drops nor reorders what
    // was there.
    EXPECT_EQ(cache.begin().key(), "msi|OTHER");
    if (c.lookups > 0) {
      EXPECT_EQ(cache["asus|ROG"], (Json{{"t", now}, {"version", "2801"}, {"date", "2024-09-20"}}));
    }
  }

  // A failed look-up is kept too; a document that is no object is left alone.
  Json cache = Json::object();
  EXPECT_FALSE(cached_latest_bios(
      cache, "msi|B650", now, [] { return std::nullopt; }, changed));
  EXPECT_EQ(cache["msi|B650"]["version"], nullptr);
  Json list = Json::array();
  EXPECT_FALSE(cached_latest_bios(list, "msi|B650", now, found, changed));
  EXPECT_FALSE(changed);
  EXPECT_TRUE(list.empty());

  // The cache text has a one-space indent, CRLF line ends and no newline after the last brace.
  const std::string text = bios_cache_text(Json{{"msi|B650", Json{{"t", 1.5}, {"version", nullptr}}}});
  EXPECT_EQ(text, "{\r\n \"msi|B650\": {\r\n  \"t\": 1.5,\r\n  \"version\": null\r\n }\r\n}");
}

TEST(Requirements, MicrocodeRevisionsByTypeAndSize) {
  using core::RegBinary;
  struct Case {
    RegRead value;
    std::optional<std::uint32_t> revision;
  };
  // The upper 32 bits are preferred and the lower ones used when the upper are zero:
  // 0x0000012B00000000 gives 0x12B, and 0x12F gives itself. Binary data is little-endian, so bytes
  // 2B 01 at offset 4 are also 0x12B. Five bytes have no full upper half and fall back to the
  // first four, while three are too few. A DWORD is refused whatever its number, and zero counts
  // as no revision.
  const Case cases[] = {
      {core::RegQword{0x0000012B00000000ULL}, 0x12B},
      {core::RegQword{0x12F}, 0x12F},
      {RegBinary{{0, 0, 0, 0, 0x2B, 0x01, 0, 0}}, 0x12B},
      {RegBinary{{0x29, 0x01, 0, 0, 0, 0, 0, 0}}, 0x129},
      {RegBinary{{0x28, 0x01, 0, 0, 9}}, 0x128},
      {RegBinary{{0x28, 0x01, 0}}, std::nullopt},
      {core::RegDword{0x12B}, std::nullopt},
      {core::RegQword{0}, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(microcode_revision(c.value), c.revision);
}

TEST(Requirements, MicrocodeBandsAndTheBiosRowItSoftens) {
  struct Case {
    std::uint32_t revision;
    const char* status;
  };
  // The limits are 0x129 and 0x12B: below the first is red, between them yellow, and from the
  // second on green. An action is attached exactly when the row is not green.
  for (const Case c : {Case{0x128, "red"}, Case{0x129, "yellow"}, Case{0x12A, "yellow"}, Case{0x12B, "green"},
                       Case{0x12E, "green"}, Case{0x12F, "green"}}) {
    CheckRun run;
    run.info["bios_check"] = Json{{"url", "https://example.test/bios"}};
    add_microcode_row(run, c.revision);
    const Json row = row_of(run, "ucode");
    EXPECT_EQ(row["status"], c.status) << c.revision;
    EXPECT_EQ(row["action"].is_null(), std::string(c.status) == "green") << c.revision;
  }

  CheckRun run;
  add_bios_version_row(run, Json{{"status", "red"},
                                 {"value", "0812"},
                                 {"rec", "1.0"},
                                 {"detail", "Anterior al microcódigo 0x12B."},
                                 {"url", "https://example.test"}});
  // A BIOS verdict without a status adds no row, which is why the count below is one.
  add_bios_version_row(run, Json{{"value", "sin estado"}});
  ASSERT_EQ(run.rows.size(), 1u);
  // The BIOS row has to exist already, because this call edits it. Revision 0x12B shows the fix is
  // loaded, so the red verdict drops to yellow both in the row and in info, which must stay in
  // step.
  add_microcode_row(run, 0x12B);
  EXPECT_EQ(run.info["ucode"], "0x12B");
  const Json bios = row_of(run, "bios_ver");
  EXPECT_EQ(bios["status"], "yellow");
  EXPECT_NE(bios["detail"].get<std::string>().find("microcódigo corregido (0x12B)"), std::string::npos);
  EXPECT_EQ(run.info["bios_check"]["status"], "yellow");
  EXPECT_EQ(bios["action"]["target"], "https://example.test");
  EXPECT_TRUE(row_of(run, "ucode")["action"].is_null());
}

TEST(Requirements, SecureBootFromTheRegistryOrTheProbe) {
  struct Case {
    RegRead registry;
    Json probed;
    const char* status;
    const char* value;
  };
  // A registry DWORD wins over the probe, even over "unsupported": 1 is on and 0 is plainly off.
  // Without one the probe decides. The text "1" is not a DWORD, so that case falls through to the
  // probe's false.
  const Case cases[] = {
      {core::RegDword{1}, "unsupported", "green", "Activado"},
      {std::nullopt, true, "green", "Activado"},
      {core::RegDword{0}, "unsupported", "red", "Desactivado"},
      {std::nullopt, "unsupported", "red", "No soportado / BIOS Legacy"},
      {core::RegSz{"1"}, false, "red", "Desactivado"},
  };
  for (const Case& c : cases) {
    const Json row = secure_boot_row(c.registry, Json{{"secureboot", c.probed}});
    EXPECT_EQ(row["status"], c.status);
    EXPECT_EQ(row["value"], c.value);
  }
}

TEST(Requirements, TpmNeedsSpecTwoAndNotDisabled) {
  struct Case {
    Json probe;
    const char* status;
    const char* value;
  };
  // The version is the part before the first comma, so "2.0, 0, 1.59" reads as 2.0. A disabled 2.0
  // module is red although its version is sufficient. A probe that answered about the CPU but not
  // the TPM means none was detected, unlike the empty probe at the end.
  const Case cases[] = {
      {Json{{"tpm", Json{{"SpecVersion", "2.0, 0, 1.59"}, {"IsEnabled_InitialValue", true}}}}, "green",
       "TPM 2.0 activo"},
      {Json{{"tpm", Json{{"SpecVersion", "1.2, 2, 3"}}}}, "red", "TPM 1.2"},
      {Json{{"tpm", Json{{"SpecVersion", "2.0"}, {"IsEnabled_InitialValue", false}}}}, "red", "TPM 2.0"},
      {Json{{"cpu", Json::object()}}, "red", "No detectado"},
      // The probe failed as a whole: nothing is known, so nothing is held against the PC.
      {Json::object(), "gray", "No se pudo leer"},
  };
  for (const Case& c : cases) {
    const Json row = tpm_row(c.probe);
    EXPECT_EQ(row["status"], c.status);
    EXPECT_EQ(row["value"], c.value);
  }
}

}  // namespace
}  // namespace vq::checks
