#include "core/registry.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vq::core {
namespace {

constexpr std::string_view kTestKey = R"(Software\VQControlTests\Registry)";

base::Json parse(std::string_view text) { return base::Json::parse(text); }

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VQControlTests"); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VQControlTests"); }

  // Writes raw data of any type, as another program might.
  void write_raw(const wchar_t* name, DWORD type, std::string_view bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VQControlTests\\Registry", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }

  DWORD raw_type(const wchar_t* name, DWORD* size) {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VQControlTests\\Registry", 0, KEY_READ, &key);
    DWORD type = 0;
    RegQueryValueExW(key, name, nullptr, &type, nullptr, size);
    RegCloseKey(key);
    return type;
  }
};

TEST_F(RegistryTest, WritesAndReadsBackEveryKind) {
  const RegValue values[] = {RegDword{7},
                             RegQword{1ULL << 40},
                             RegSz{"año €"},
                             RegExpandSz{"%WINDIR%\\x"},
                             RegMultiSz{{"uno", "dos"}},
                             RegBinary{{0, 1, 255}}};
  int index = 0;
  for (const RegValue& value : values) {
    const std::string name = "v" + std::to_string(index++);
    EXPECT_FALSE(reg_write_value("HKCU", kTestKey, name, value));
    EXPECT_EQ(reg_read_value("HKCU", kTestKey, name), value) << name;
  }
  EXPECT_EQ(reg_enum_values("HKCU", kTestKey).size(), 6u);
  EXPECT_EQ(reg_enum_keys("HKCU", R"(Software\VQControlTests)"), std::vector<std::string>{"Registry"});
  reg_delete_value("HKCU", kTestKey, "v0");
  EXPECT_FALSE(reg_read_value("HKCU", kTestKey, "v0"));
  reg_delete_value("HKCU", kTestKey, "missing");
  reg_delete_value("HKCU", R"(Software\VQControlTests\Nowhere)", "v1");
}

TEST_F(RegistryTest, StringsStopAtTheirFirstNulOrTheEnd) {
  write_raw(L"plain", REG_SZ, std::string_view("a\0b\0", 4));
  write_raw(L"embedded", REG_SZ, std::string_view("a\0\0\0b\0", 6));
  EXPECT_EQ(reg_read_value("HKCU", kTestKey, "plain"), RegValue(RegSz{"ab"}));
  EXPECT_EQ(reg_read_value("HKCU", kTestKey, "embedded"), RegValue(RegSz{"a"}));
}

TEST_F(RegistryTest, MultiStringsLoseTheirEmptyEntries) {
  write_raw(L"list", REG_MULTI_SZ, std::string_view("a\0\0\0b\0\0\0\0\0", 10));
  EXPECT_EQ(reg_read_value("HKCU", kTestKey, "list"), RegValue(RegMultiSz{{"a", "b"}}));
}

TEST_F(RegistryTest, AShortDwordReadsAsNothingAndIsLeftOutOfTheList) {
  write_raw(L"short", REG_DWORD, std::string_view("\1\0", 2));
  write_raw(L"fine", REG_DWORD, std::string_view("\1\0\0\0", 4));
  EXPECT_FALSE(reg_read_value("HKCU", kTestKey, "short"));
  const auto values = reg_enum_values("HKCU", kTestKey);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].first, "fine");
}

TEST_F(RegistryTest, RareTypesReadAsBinaryAndAreWrittenBackAsBinary) {
  write_raw(L"big", REG_DWORD_BIG_ENDIAN, std::string_view("\0\0\0\1", 4));
  const auto value = reg_read_value("HKCU", kTestKey, "big");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, RegValue(RegBinary{{0, 0, 0, 1}}));
  EXPECT_FALSE(reg_write_value("HKCU", kTestKey, "copy", *value));
  DWORD size = 0;
  EXPECT_EQ(raw_type(L"copy", &size), static_cast<DWORD>(REG_BINARY));
}

TEST_F(RegistryTest, AnEmptyMultiStringIsOneNulUnit) {
  EXPECT_FALSE(reg_write_value("HKCU", kTestKey, "empty", RegMultiSz{}));
  DWORD size = 0;
  EXPECT_EQ(raw_type(L"empty", &size), static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_EQ(size, 2u);
}

TEST_F(RegistryTest, OnlyTheShortRootNamesSelectTheirRoot) {
  EXPECT_FALSE(reg_write_value("HKCU", kTestKey, "x", RegDword{1}));
  EXPECT_TRUE(reg_read_value("HKCU", kTestKey, "x"));
  EXPECT_FALSE(reg_read_value("hkcu", kTestKey, "x"));
  EXPECT_FALSE(reg_read_value("HKEY_CURRENT_USER", kTestKey, "x"));
  EXPECT_TRUE(hklm_key_exists(R"(SOFTWARE\Microsoft)"));
  EXPECT_FALSE(hklm_key_exists(R"(SOFTWARE\VQControlTestsNowhere)"));
}

TEST(RegistryJson, ReadsThePairForm) {
  EXPECT_EQ(reg_value_from_json(parse("[1, 4]")), RegValue(RegDword{1}));
  EXPECT_EQ(reg_value_from_json(parse("[1]")), RegValue(RegDword{1}));
  EXPECT_EQ(reg_value_from_json(parse(R"(["x", 1])")), RegValue(RegSz{"x"}));
  EXPECT_EQ(reg_value_from_json(parse(R"(["0aFF", 3])")), RegValue(RegBinary{{0x0A, 0xFF}}));
  EXPECT_EQ(reg_value_from_json(parse(R"(["0aZZff", 3])")), RegValue(RegBinary{{0x0A, 0xFF}}));
  EXPECT_EQ(reg_value_from_json(parse("[[1, 300, -1], 3]")), RegValue(RegBinary{{0x01, 0x2C}}));
  EXPECT_FALSE(reg_value_from_json(parse("[1.0, 4]")));
  EXPECT_FALSE(reg_value_from_json(parse(R"(["x", 4])")));
  EXPECT_FALSE(reg_value_from_json(parse("{}")));
  EXPECT_FALSE(reg_value_from_json(parse("[]")));
  EXPECT_EQ(reg_value_from_json(parse("[-1, 4]")), RegValue(RegDword{4294967295u}));
  EXPECT_EQ(reg_value_from_json(parse("[4294967296, 4]")), RegValue(RegDword{0}));
  EXPECT_FALSE(reg_value_from_json(parse("[9223372036854775808, 4]")));
  EXPECT_EQ(reg_value_from_json(parse(R"([5, "11"])")), RegValue(RegDword{5}));
  EXPECT_EQ(reg_value_from_json(parse("[-1, 11]")), RegValue(RegQword{~0ULL}));
  EXPECT_EQ(reg_value_from_json(parse(R"([["a", 1, "b"], 7])")), RegValue(RegMultiSz{{"a", "b"}}));
  EXPECT_FALSE(reg_value_from_json(parse("[1, 9]")));
}

TEST(RegistryJson, DataAloneRoundTripsForEveryKind) {
  const RegValue values[] = {RegDword{4000000000u}, RegQword{~0ULL},       RegSz{"ñ"},
                             RegExpandSz{"%x%"},    RegMultiSz{{"a", ""}}, RegBinary{{9, 0, 200}}};
  for (const RegValue& value : values) {
    EXPECT_EQ(json_to_reg_value(reg_value_to_json(value), reg_type_of(value)), value);
  }
  EXPECT_EQ(reg_value_to_json(RegBinary{{1, 2}}).dump(), "[1,2]");
}

TEST(RegistryErrors, SayWhatWasRefused) {
  EXPECT_EQ(reg_error_text(reg_write_error(5)), "acceso denegado");
  EXPECT_EQ(reg_error_text(reg_write_error(1234)), "error 1234");
}

}  // namespace
}  // namespace vq::core
