/*
 * Checks the guides that bios_guide builds from a topic, the board, the processor, the memory
 * type, the firmware and the disk style, and the wrapper guide_json, which takes those inputs from
 * one analysis object. The tests pin down the keys and their order, the steps with their menu
 * paths and values, and the opening warning. They also cover the answer given when no guide
 * matches, which still carries a title and a search link for the manual.
 */
#include "hardware/bios_guide.h"

#include <gtest/gtest.h>

namespace vq::hardware {
namespace {

using base::Json;

const Json kAsus{{"Manufacturer", "ASUSTeK COMPUTER INC."}, {"Product", "ROG STRIX B650E-F GAMING WIFI"}};
const Json kMsi{{"Manufacturer", "Micro-Star International Co., Ltd."},
                {"Product", "MAG B550 TOMAHAWK (MS-7C91)"}};
// This is just the start of the warning and is compared as a prefix. kUefi is the whole text,
// since the last test compares it for equality.
constexpr const char* kLegacy = "Tu Windows arranca en modo heredado (BIOS/MBR).";
constexpr const char* kUefi =
    "Tu Windows ya arranca en UEFI con disco GPT: puedes desactivar CSM sin riesgo.";

// Collects the keys in the order the object holds them, so comparing the result checks the order
// as well as the names.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& item : object.items()) out.push_back(item.key());
  return out;
}

TEST(BiosGuide, AsusTpmOnAnAmdProcessor) {
  const Json g = bios_guide("tpm", kAsus, "AMD Ryzen 7 7800X3D 8-Core Processor", nullptr, "UEFI", "GPT");
  EXPECT_EQ(keys(g), (std::vector<std::string>{"topic", "title", "board", "manual_url", "platform", "ddr",
                                               "found", "brand", "tabs", "steps", "warnings", "note"}));
  EXPECT_EQ(g["title"], "Activar TPM 2.0");
  EXPECT_EQ(g["board"], "ASUS ROG STRIX B650E-F GAMING WIFI");
  // The search is made of the product alone, with spaces as plus signs and the colon of the site
  // filter as %3A.
  EXPECT_EQ(g["manual_url"],
            "https://www.google.com/search?q=ROG+STRIX+B650E-F+GAMING+WIFI+manual+BIOS+site%3Aasus.com");
  EXPECT_EQ(g["platform"], "AMD");
  EXPECT_EQ(g["ddr"], nullptr);
  EXPECT_EQ(g["tabs"].size(), 8u);
  ASSERT_EQ(g["steps"].size(), 5u);
  // Comparing the dumped step checks its three keys, their order and their empty forms together:
  // path is an empty array and value is null, not left out.
  EXPECT_EQ(
      g["steps"][0].dump(),
      R"({"text":"Entra a la BIOS: reinicia y pulsa Supr (Del) o F2 repetidamente al encender, o usa el botón )"
      R"(«Reiniciar a la BIOS» de abajo.","path":[],"value":null})");
  EXPECT_EQ(g["steps"][1]["text"], "Pulsa F7 para pasar de EZ Mode a Advanced Mode.");
  EXPECT_EQ(g["steps"][2]["text"], "Ve a Advanced y entra a AMD fTPM configuration.");
  // This step leads to the menu and sets nothing. The next one names the option and the value to
  // choose.
  EXPECT_EQ(g["steps"][2]["value"], nullptr);
  EXPECT_EQ(g["steps"][3]["path"], (Json{"Advanced", "AMD fTPM configuration", "TPM Device Selection"}));
  EXPECT_EQ(g["steps"][3]["value"], "Firmware TPM");
  EXPECT_EQ(
      g["steps"][4].dump(),
      R"({"text":"Guarda y reinicia: F10 → Yes, o desde el menú de salida.","path":["Exit","Save Changes & Reset"],)"
      R"("value":"Yes"})");
  EXPECT_TRUE(g["warnings"][0].get<std::string>().starts_with("Si usas BitLocker"));
}

TEST(BiosGuide, MemoryProfileNamesFollowPlatformAndMemory) {
  struct Case {
    Json cpu;
    Json ddr;
    const char* option;
  };
  // On the first processor DDR4 alone changes the name, and an unknown memory type counts like
  // DDR5. A null processor gets the same option as the row above it.
  const Case cases[] = {
      {"AMD Ryzen 5 5600X", "DDR5", "AMD EXPO"},
      {"AMD Ryzen 5 5600X", nullptr, "AMD EXPO"},
      {"AMD Ryzen 5 5600X", "DDR4", "A-XMP"},
      {"Intel(R) Core(TM) i5-12400F", "DDR4", "Extreme Memory Profile (XMP)"},
      {nullptr, nullptr, "Extreme Memory Profile (XMP)"},
  };
  for (const Case& c : cases) {
    const Json g = bios_guide("xmp", kMsi, c.cpu, c.ddr, "UEFI", "GPT");
    ASSERT_EQ(g["steps"].size(), 4u);
    EXPECT_EQ(g["steps"][2]["path"], (Json{"OC", c.option})) << c.cpu << c.ddr;
    EXPECT_EQ(g["steps"][3]["path"], (Json{"SETTINGS", "Save & Exit", "Save Changes and Reboot"}));
  }
  // With this maker the profile's name is the step's value, while the kMsi steps carry it as the
  // last part of the path.
  EXPECT_EQ(bios_guide("xmp", kAsus, "AMD Ryzen 5 5600X", "DDR4", "UEFI", "GPT")["steps"][2]["value"],
            "D.O.C.P.");
}

TEST(BiosGuide, SecureBootWarnsOfLegacyBootUnlessUefiAndGptAreKnown) {
  struct Case {
    Json firmware;
    Json disk_style;
    const char* starts;
  };
  // BIOS firmware gives the legacy warning even with GPT, and so does a disk style other than GPT,
  // RAW included. When one input is null the other decides, so UEFI alone or gpt alone is enough.
  // With both null the answer is legacy. Upper and lower case of the disk style make no
  // difference.
  const Case cases[] = {
      {"BIOS", "GPT", kLegacy}, {"UEFI", "mbr", kLegacy},    {"UEFI", "GPT", kUefi},
      {"UEFI", nullptr, kUefi}, {nullptr, nullptr, kLegacy}, {nullptr, "MBR", kLegacy},
      {nullptr, "gpt", kUefi},  {"uefi", "RAW", kLegacy},
  };
  for (const Case& c : cases) {
    const Json g = bios_guide("secureboot", kMsi, "Intel", "DDR5", c.firmware, c.disk_style);
    EXPECT_TRUE(g["warnings"][0].get<std::string>().starts_with(c.starts))
        << c.firmware << " " << c.disk_style;
  }
  EXPECT_EQ(bios_guide("secureboot", kMsi, "", "", "UEFI", "GPT")["steps"].size(), 5u);
}

// The restart button is offered only to a PC seen starting through UEFI; the first step names it only then.
TEST(BiosGuide, TheFirstStepNamesTheRestartButtonOnlyWhenItIsOffered) {
  // The firmware is compared exactly here: lower-case uefi does not bring the button into the
  // text, and neither does null.
  for (const Json& firmware : {Json("BIOS"), Json("uefi"), Json(nullptr)}) {
    EXPECT_EQ(bios_guide("tpm", kAsus, "", "", firmware, "GPT")["steps"][0]["text"],
              "Entra a la BIOS: reinicia y pulsa Supr (Del) o F2 repetidamente al encender.")
        << firmware.dump();
  }
  EXPECT_NE(bios_guide("tpm", kAsus, "", "", "UEFI", "GPT")["steps"][0]["text"].get<std::string>().find(
                "«Reiniciar a la BIOS»"),
            std::string::npos);
}

TEST(BiosGuide, UnknownMakerOrTopicFindsNoGuide) {
  // A maker without a guide has no site to search, so the query ends in a bare plus sign.
  const Json other = bios_guide("tpm", Json{{"Manufacturer", "Contoso"}, {"Product", "Z1"}}, "", "", "", "");
  EXPECT_EQ(keys(other), (std::vector<std::string>{"topic", "title", "board", "manual_url", "platform", "ddr",
                                                   "found", "msg", "detail"}));
  EXPECT_EQ(other["found"], false);
  EXPECT_EQ(other["manual_url"], "https://www.google.com/search?q=Z1+manual+BIOS+");
  EXPECT_EQ(
      other["detail"],
      "No hay una guía específica para Contoso Z1. Busca el manual de tu placa con el enlace de abajo: la "
      "opción suele estar en los menús Security, Boot o Advanced.");
  // Topics are matched with their case. An unknown one becomes its own title and finds no guide,
  // even for a maker that has guides.
  const Json case_differs = bios_guide("SecureBoot", kMsi, "", "", "", "");
  EXPECT_EQ(case_differs["title"], "SecureBoot");
  EXPECT_EQ(case_differs["found"], false);
  EXPECT_EQ(bios_guide("", kMsi, "", "", "", "")["found"], false);
  // No product: the maker names the search.
  EXPECT_EQ(bios_guide("xmp", Json{{"Manufacturer", "ASRock"}}, "", "", "", "")["manual_url"],
            "https://www.google.com/search?q=ASRock+manual+BIOS+site%3Aasrock.com");
}

TEST(GuideJson, FromTheAnalysisInfo) {
  // An empty analysis must still give a complete answer: a general phrase for the board, a default
  // platform and null for the memory.
  const Json none = guide_json(Json::object(), "tpm");
  EXPECT_EQ(none["board"], "tu placa base");
  EXPECT_EQ(none["platform"], "Intel");
  EXPECT_EQ(none["ddr"], nullptr);
  EXPECT_EQ(none["found"], false);
  EXPECT_EQ(none["can_reboot_fw"], false);
  const Json info{{"board", kAsus},
                  {"cpu", "AMD Ryzen 9 7950X"},
                  {"ddr", "DDR5"},
                  {"firmware", "UEFI"},
                  {"disk_style", "GPT"}};
  const Json g = guide_json(info, "secureboot");
  EXPECT_EQ(g["found"], true);
  EXPECT_EQ(g["ddr"], "DDR5");
  EXPECT_EQ(g["can_reboot_fw"], true);
  EXPECT_EQ(g["warnings"][0], kUefi);
  // The copy differs from info in the case of the firmware alone, and that is enough to withdraw
  // the restart.
  Json lower = info;
  lower["firmware"] = "uefi";
  EXPECT_EQ(guide_json(lower, "tpm")["can_reboot_fw"], false);
}

}  // namespace
}  // namespace vq::hardware
