#include "hardware/bios_version_check.h"

#include <gtest/gtest.h>

namespace vq::hardware {
namespace {

using base::Json;

constexpr CalendarDate kToday{2025, 6, 15};

TEST(ParseBiosDate, TheFormsOfWmiMakersAndCache) {
  struct Case {
    Json text;
    std::optional<CalendarDate> date;
  };
  const Case cases[] = {
      {"2023-05-12", CalendarDate{2023, 5, 12}},
      {"2023/5/12", CalendarDate{2023, 5, 12}},
      {"20230512", CalendarDate{2023, 5, 12}},
      {20230512, CalendarDate{2023, 5, 12}},
      {"05/12/2023", CalendarDate{2023, 5, 12}},  // month first wins
      {"25/12/2023", CalendarDate{2023, 12, 25}},
      {"12/03/2024", CalendarDate{2024, 12, 3}},
      {"2023-02-29", std::nullopt},
      {"2024-02-29", CalendarDate{2024, 2, 29}},
      {"Fecha: 2023.05.12", CalendarDate{2023, 5, 12}},
      {"20230512000000.000000+000", std::nullopt},
      {"2024-03-12T08:00:00", CalendarDate{2024, 3, 12}},
      {"2024-03- 5", CalendarDate{2024, 3, 5}},
      {"  2024-03-12  ", CalendarDate{2024, 3, 12}},
      {"0000-01-01", std::nullopt},
      {"", std::nullopt},
      {nullptr, std::nullopt},
      {0, std::nullopt},
      {"sin fecha", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_bios_date(c.text), c.date) << c.text.dump();
}

TEST(BiosHelpers, GenerationVersionsAndSlugs) {
  EXPECT_TRUE(is_intel_13_14_gen("13th Gen Intel(R) Core(TM) i5-13600K"));
  EXPECT_FALSE(is_intel_13_14_gen("13th Gen Intel(R) Core(TM) i5-13400F"));
  EXPECT_TRUE(is_intel_13_14_gen("Intel(R) Core(TM) i9-14900K"));
  EXPECT_TRUE(is_intel_13_14_gen("13th Gen Intel(R) Core(TM) i7-13700H"));
  EXPECT_FALSE(is_intel_13_14_gen("13th Gen Intel(R) Core(TM) i7-1365U"));
  EXPECT_FALSE(is_intel_13_14_gen("AMD Ryzen 7 7800X3D 8-Core Processor"));
  EXPECT_EQ(normalize_bios_version("7C91v1A"), "1A");
  EXPECT_EQ(normalize_bios_version(" f.12 "), "F12");
  EXPECT_EQ(normalize_bios_version("f 12"), "F12");
  EXPECT_EQ(normalize_bios_version("?"), "");
  EXPECT_EQ(msi_model_slug("MAG B550 TOMAHAWK (MS-7C91)"), "MAG-B550-TOMAHAWK");
  EXPECT_EQ(msi_model_slug("  MPG  Z790\tEDGE (ms-7d91) WIFI "), "MPG-Z790-EDGE-WIFI");
  EXPECT_EQ(format_date({987, 3, 4}, "%d/%m/%Y %Y"), "04/03/0987 0987");
}

Json board(const char* maker, const char* product) { return {{"Manufacturer", maker}, {"Product", product}}; }
Json bios(const char* version, Json date) {
  return {{"SMBIOSBIOSVersion", version}, {"Date", std::move(date)}};
}

TEST(BiosVersionCheck, IntelFixRuleNeedsAKnownDateBeforeSeptember2024) {
  const Json msi = board("Micro-Star International Co., Ltd.", "MAG B550 TOMAHAWK (MS-7C91)");
  const Json red = bios_version_check(msi, bios("7C91v1A", "2024-08-31"), " Intel(R) Core(TM) i7-13700K ",
                                      LatestBios{"7C91v1A", CalendarDate{2024, 8, 31}}, kToday);
  EXPECT_EQ(
      red.dump(),
      R"x({"status":"red","value":"7C91v1A (2024-08-31)",)x"
      R"x("url":"https://www.msi.com/Motherboard/MAG-B550-TOMAHAWK/support#bios",)x"
      R"x("latest":{"version":"7C91v1A","date":"2024-08-31"},"rec":"Actualizar la BIOS",)x"
      R"x("detail":"Tu Intel(R) Core(TM) i7-13700K es de 13.ª/14.ª generación y tu BIOS es de 08/2024, )x"
      R"x(anterior a la corrección de Intel (microcódigo 0x12B) para la inestabilidad y degradación de estos )x"
      R"x(procesadores. Actualizarla es importante: además de tirones y cierres de VQ, protege el procesador. )x"
      R"x(Actualiza solo desde la página oficial de tu placa, con el equipo conectado a la corriente y sin )x"
      R"x(interrumpir el proceso; después revisa que XMP/EXPO y Secure Boot sigan activados."})x");
  const Json fixed = bios_version_check(msi, bios("7C91v1A", "2024-09-01"), "Intel(R) Core(TM) i7-13700K",
                                        std::nullopt, kToday);
  EXPECT_EQ(fixed["status"], "yellow");
  EXPECT_EQ(bios_version_check(msi, bios("A", nullptr), "Intel(R) Core(TM) i7-13700K", std::nullopt,
                               kToday)["status"],
            "gray");
  // An i5-13400 is never red; a 2023 BIOS is then judged by its age.
  EXPECT_EQ(bios_version_check(msi, bios("A", "2023-01-10"), "i5-13400", std::nullopt, kToday)["rec"],
            "Probablemente hay una más nueva");
}

TEST(BiosVersionCheck, AgainstTheNewestRelease) {
  const Json asus = board("ASUSTeK COMPUTER INC.", "ROG STRIX B650E-F GAMING WIFI");
  const Json same =
      bios_version_check(asus, bios("F.12", "2024-01-01"), "AMD", LatestBios{"f12", std::nullopt}, kToday);
  EXPECT_EQ(same["status"], "green");
  EXPECT_EQ(same["rec"], "Última versión");
  EXPECT_EQ(same["detail"], "Es la versión más reciente publicada por el fabricante (f12).");
  EXPECT_EQ(same["latest"], (Json{{"version", "f12"}, {"date", nullptr}}));
  EXPECT_EQ(same["url"],
            "https://www.asus.com/support/searchresult/"
            "?searchType=support&searchKey=ROG%20STRIX%20B650E-F%20GAMING%20WIFI");

  const Json older = bios_version_check(asus, bios("3602", "2024-05-01"), "AMD",
                                        LatestBios{"3501", CalendarDate{2024, 5, 1}}, kToday);
  EXPECT_EQ(older["detail"], "Es la versión más reciente publicada por el fabricante (3501, 01/05/2024).");

  const Json update =
      bios_version_check(asus, bios("3602", "2024-05-01"), "AMD", LatestBios{"3701", std::nullopt}, kToday);
  EXPECT_EQ(update["status"], "yellow");
  EXPECT_EQ(update["rec"], "Actualizar a 3701");
  EXPECT_TRUE(update["detail"].get<std::string>().starts_with("Hay una BIOS más nueva: 3701. Las nuevas"));

  // No BIOS object at all: "?" is compared with the newest version.
  const Json missing =
      bios_version_check(asus, nullptr, "AMD", LatestBios{"3701", CalendarDate{2025, 1, 2}}, kToday);
  EXPECT_EQ(missing["value"], "?");
  EXPECT_TRUE(
      missing["detail"].get<std::string>().starts_with("Hay una BIOS más nueva: 3701 (02/01/2025). "));
  EXPECT_EQ(bios_version_check(asus, nullptr, "AMD", std::nullopt, kToday)["status"], "gray");
}

TEST(BiosVersionCheck, ByAgeAtTheNineMonthEdge) {
  const Json gb = board("Gigabyte Technology Co., Ltd.", "B550 AORUS ELITE");
  // 274 days are 9.01 months; 273 days 8.98.
  const Json nine = bios_version_check(gb, bios("F12", "2024-09-14"), "AMD", std::nullopt, kToday);
  EXPECT_EQ(nine["status"], "yellow");
  EXPECT_TRUE(nine["detail"].get<std::string>().starts_with("Tu BIOS tiene unos 9 meses (09/2024). "));
  const Json under = bios_version_check(gb, bios("F12", "2024-09-15"), "AMD", std::nullopt, kToday);
  EXPECT_EQ(under["status"], "green");
  EXPECT_EQ(
      under["detail"],
      "Tu BIOS tiene 9 meses. No se pudo confirmar con el fabricante si hay una más nueva: revísalo con el "
      "botón si quieres estar al día.");
  const Json future = bios_version_check(gb, bios("F12", "2025-08-01"), "AMD", std::nullopt, kToday);
  EXPECT_EQ(future["rec"], "Reciente");
  const Json month = bios_version_check(gb, bios("F12", "2025-05-14"), "AMD", std::nullopt, kToday);
  EXPECT_TRUE(month["detail"].get<std::string>().starts_with("Tu BIOS tiene 1 mes. ")) << month["detail"];
  EXPECT_TRUE(future["detail"].get<std::string>().starts_with("Tu BIOS tiene 0 meses."));
  EXPECT_EQ(future["url"],
            "https://www.google.com/search?q=B550+AORUS+ELITE+BIOS+download+site%3Agigabyte.com");
}

TEST(BiosVersionCheck, SupportLinksOfEveryMaker) {
  const auto url = [](const Json& b) {
    return bios_version_check(b, nullptr, "", std::nullopt, kToday)["url"].get<std::string>();
  };
  EXPECT_EQ(url(board("MSI", "")), "https://www.msi.com/Motherboard//support#bios");
  EXPECT_EQ(url(board("ASRock", "")),
            "https://www.google.com/search?q=ASRock+BIOS+download+site%3Aasrock.com");
  EXPECT_EQ(url(board("Contoso", "Z1 Board")), "https://www.google.com/search?q=Z1+Board+BIOS+download");
  BiosSites sites =
      bios_sites_from_config(Json{{"bios_msi_url", "http://127.0.0.1:18710/"}, {"bios_asus_url", ""}});
  EXPECT_EQ(sites.msi, "http://127.0.0.1:18710");
  EXPECT_EQ(sites.asus, "https://www.asus.com");
  EXPECT_EQ(
      bios_version_check(board("MSI", "B450 (MS-7B86)"), nullptr, "", std::nullopt, kToday, sites)["url"],
      "http://127.0.0.1:18710/Motherboard/B450/support#bios");
}

}  // namespace
}  // namespace vq::hardware
