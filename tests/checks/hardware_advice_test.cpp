/*
 * Checks how finished check rows, the amount of memory and the measured bufferbloat turn into an
 * ordered list of hardware and BIOS advice. The advice helper packs these into an AdviceFacts and
 * calls hardware_advice; the tests then look at the ids, the order and the text of the reply's
 * items. Row status decides whether an item appears, and the row's value is quoted in its
 * explanation.
 */
#include "checks/hardware_advice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::checks {
namespace {

using base::Json;

// A row with just the three fields that these tests vary. The value defaults to a filler for cases
// where only the status matters.
Json row(std::string_view id, std::string_view status, Json value = "v") {
  return {{"id", id}, {"status", status}, {"value", value}};
}

std::vector<std::string> ids_of(const Json& reply) {
  std::vector<std::string> ids;
  for (const Json& item : reply["items"]) ids.push_back(item["id"].get<std::string>());
  return ids;
}

// Memory and bufferbloat left out mean that they weren't measured, which is different from zero.
// Each test can then trigger one source of advice at a time.
Json advice(Json rows, std::optional<double> ram_gb = std::nullopt,
            std::optional<double> bloat = std::nullopt) {
  AdviceFacts facts;
  facts.rows = std::move(rows);
  facts.ram_gb = ram_gb;
  facts.bloat_ms = bloat;
  return hardware_advice(facts);
}

TEST(HardwareAdvice, BiosAdviceIsTheMicrocodeOrElseAnOldBios) {
  // Both rows are red, but a BIOS update answers both, so only the microcode item is given. The
  // old BIOS counts by itself only when the microcode row is fine, and then only if red: yellow
  // gives nothing.
  EXPECT_EQ(ids_of(advice(Json::array({row("ucode", "red", "0x129"), row("bios_ver", "red")}))),
            std::vector<std::string>{"bios_ucode"});
  EXPECT_EQ(ids_of(advice(Json::array({row("ucode", "green"), row("bios_ver", "red")}))),
            std::vector<std::string>{"bios_ver"});
  EXPECT_TRUE(ids_of(advice(Json::array({row("ucode", "green"), row("bios_ver", "yellow")}))).empty());

  // For the microcode, unlike the BIOS version, yellow is already enough.
  const Json reply = advice(Json::array({row("ucode", "yellow", "0x129")}));
  EXPECT_EQ(reply["items"][0],
            (Json{{"id", "bios_ucode"},
                  {"title", "Actualiza la BIOS (microcódigo de Intel)"},
                  {"why",
                   "Tu procesador usa el microcódigo 0x129. Las correcciones de Intel para "
                   "la inestabilidad de los Core 13.ª/14.ª gen llegan con la BIOS más "
                   "nueva: además de cierres y tirones, protege el procesador."},
                  {"impact", 3},
                  {"cost", "free"},
                  {"kind", "bios"}}));
  EXPECT_EQ(reply["analyzed"], true);
}

TEST(HardwareAdvice, MemoryAndBufferbloatThresholds) {
  struct Case {
    std::optional<double> gb;
    std::optional<int> impact;
  };
  // An impact left empty means that no item is expected. From 31.5 GB up the memory is enough, 16
  // GB gives impact 2, and 8 or 9 GB give 3. A reading of 0.5 or none at all gives no advice.
  for (const Case& c :
       std::vector<Case>{{16, 2}, {8, 3}, {9, 3}, {31.5, {}}, {32, {}}, {0.5, {}}, {{}, {}}}) {
    const Json reply = advice(Json::array(), c.gb);
    // The reply counts as analyzed only when there are rows; a known amount of memory doesn't
    // change that.
    EXPECT_EQ(reply["analyzed"], false);
    if (!c.impact) {
      EXPECT_TRUE(reply["items"].empty()) << c.gb.value_or(-1);
      continue;
    }
    ASSERT_EQ(reply["items"].size(), 1u);
    EXPECT_EQ(reply["items"][0]["impact"], *c.impact);
    EXPECT_TRUE(reply["items"][0]["why"].get<std::string>().starts_with("Tienes " +
                                                                        std::to_string(int(*c.gb)) + " GB"));
  }
  // The limit itself counts: 29.9 ms gives nothing and 30.0 ms gives the item.
  EXPECT_TRUE(advice(Json::array(), {}, 29.9)["items"].empty());
  const std::string why = advice(Json::array(), {}, 30.0)["items"][0]["why"].get<std::string>();
  EXPECT_TRUE(why.starts_with("Cuando la conexión se llena el ping sube 30 ms (bufferbloat)."));
}

TEST(HardwareAdvice, ItemsSortByImpactThenCost) {
  // The rows are out of order on purpose, so the result shows the sorting. The gray and manual
  // rows at the end must give no item, and ram_32 comes from the 16 GB passed below and not from a
  // row.
  const Json rows =
      Json::array({row("ucode", "red"), row("rebar", "yellow"), row("ram_channels", "red"),
                   row("game_disk", "yellow", "HDD (SATA)"), row("pcie", "red"),
                   row("net_type", "yellow", "Wi-Fi"), row("smt", "gray"), row("x3d_driver", "manual")});
  const Json reply = advice(rows, 16);
  EXPECT_EQ(ids_of(reply),
            (std::vector<std::string>{"bios_ucode", "ram_dual", "cable", "pcie", "ram_32", "ssd", "rebar"}));
  // Index 5 is the ssd item in the order just checked; its text quotes the disk row's value.
  EXPECT_EQ(reply["items"][5]["why"],
            "El juego está en HDD (SATA): carga texturas a media partida y un disco lento causa tirones al "
            "entrar a "
            "zonas nuevas.");

  // Only a red channel row is one module; the RAM speed's value is quoted as text; no value prints as "?".
  Json speed = row("ram_speed", "yellow", "4800 MT/s");
  Json no_value = {{"id", "pcie"}, {"status", "red"}};
  const Json more = advice(Json::array({row("ram_channels", "yellow"), speed, no_value}));
  EXPECT_EQ(ids_of(more), (std::vector<std::string>{"xmp", "pcie"}));
  EXPECT_TRUE(more["items"][0]["why"].get<std::string>().starts_with("Tu RAM corre a 4800 MT/s: "));
  EXPECT_TRUE(more["items"][1]["why"].get<std::string>().starts_with("La tarjeta trabaja a ?, "));
}

}  // namespace
}  // namespace vq::checks
