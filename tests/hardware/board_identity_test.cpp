#include "hardware/board_identity.h"

#include <gtest/gtest.h>

namespace vq::hardware {
namespace {

using base::Json;

TEST(BoardVendor, FindsTheMakerInMakerAndProductTogether) {
  struct Case {
    Json maker;
    Json product;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"ASUSTeK COMPUTER INC.", "ROG STRIX B650E-F GAMING WIFI", "asus"},
      {"ASRock", "B650M Pro RS", "asrock"},
      {"Micro-Star International Co., Ltd.", "MAG B550 TOMAHAWK (MS-7C91)", "msi"},
      {"", "MSI B450", "msi"},
      {"MSI", "", "msi"},
      {"Gigabyte Technology Co., Ltd.", "X570 AORUS ELITE", "gigabyte"},
      {"Contoso", "B550 AORUS ELITE", "gigabyte"},
      {"Gigabyte asus edition", "", "asus"},
      {"Contoso", "Mosix 9", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(board_vendor(c.maker, c.product), c.key) << c.maker << " " << c.product;
}

TEST(BoardMakerName, ShortMakerNameThenProduct) {
  EXPECT_EQ(board_maker_name("Micro-Star International Co., Ltd.", "MAG B550 TOMAHAWK (MS-7C91)"),
            "MSI MAG B550 TOMAHAWK (MS-7C91)");
  EXPECT_EQ(board_maker_name("Gigabyte Technology Co., Ltd.", "B550 AORUS ELITE"),
            "GIGABYTE B550 AORUS ELITE");
  EXPECT_EQ(board_maker_name("Contoso Co., Ltd.", nullptr), "Contoso Co.");
  EXPECT_EQ(board_maker_name(nullptr, nullptr), "");
  EXPECT_EQ(board_maker_name("", "Z790 Board"), "Z790 Board");
}

TEST(BiosVendors, FourRowsFoundByExactKey) {
  ASSERT_EQ(bios_vendors().size(), 4u);
  EXPECT_EQ(find_bios_vendor("msi")->mode_hint, "Pulsa F7 para pasar de EZ Mode a Advanced.");
  EXPECT_EQ(find_bios_vendor("asus")->mode_hint, "Pulsa F7 para pasar de EZ Mode a Advanced Mode.");
  EXPECT_EQ(find_bios_vendor("gigabyte")->name, "GIGABYTE / AORUS");
  EXPECT_EQ(find_bios_vendor("asrock")->setup_key, "F2 o Supr (Del)");
  const std::size_t menus[] = {8, 6, 6, 8};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bios_vendors()[i].menus.size(), menus[i]);
  EXPECT_EQ(bios_vendors()[2].menus.back(), "Save & Exit");
  EXPECT_EQ(find_bios_vendor("MSI"), nullptr);
  EXPECT_EQ(find_bios_vendor(""), nullptr);
}

TEST(LinkEncodings, PercentAndFormEncoding) {
  EXPECT_EQ(percent_encode("a/b c", '/'), "a/b%20c");
  EXPECT_EQ(percent_encode("a/b c"), "a%2Fb%20c");
  EXPECT_EQ(percent_encode("año-1.2_~"), "a%C3%B1o-1.2_~");
  EXPECT_EQ(form_encode("B550 AORUS+x"), "B550+AORUS%2Bx");
  EXPECT_EQ(form_encode(""), "");
  EXPECT_EQ(form_encode("a/b&c"), percent_encode("a/b&c"));
}

}  // namespace
}  // namespace vq::hardware
