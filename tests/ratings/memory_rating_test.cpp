/*
 * Checks how capacity, speed and module count turn into a memory score, a label, a colour level
 * and advice in Spanish. Facts are given in the order capacity, type, speed, modules and CPU name,
 * and the ones left out at the end keep their defaults. Each known fact adds one item, in the
 * order Capacidad, Velocidad, Canales, and an unknown one adds none. Several tests use this to
 * isolate a single item at index 0.
 */
#include "ratings/memory_rating.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::ratings {
namespace {

using base::Json;

struct RatingCase {
  MemoryFacts facts;
  // Held as Json so that a case can expect null, the score when no fact is known. The label and
  // level are still filled in then, as Limitante and red.
  Json score;
  const char* label;
  const char* level;
};

TEST(MemoryRating, PointsGiveScoreLabelAndLevel) {
  const RatingCase cases[] = {
      {{32, "DDR5", 6000, 2, {}}, 10.0, "Excelente", "green"},
      {{16, "DDR4", 3200, 2, {}}, 8.5, "Buena", "green"},
      {{16, "DDR4", 2666, 1, {}}, 4.5, "Limitante", "red"},
      {{8, {}, {}, {}, {}}, 0.5, "Limitante", "red"},
      {{64, "DDR5", 5600, 4, {}}, 9.3, "Excelente", "green"},
      {{16, "DDR5", 4800, 3, {}}, 5.5, "Mejorable", "yellow"},
      {{0, {}, {}, {}, {}}, nullptr, "Limitante", "red"},
  };
  for (const RatingCase& c : cases) {
    const Json rating = memory_rating(c.facts);
    EXPECT_EQ(rating["score"], c.score) << rating["items"].size();
    EXPECT_EQ(rating["label"], c.label);
    EXPECT_EQ(rating["level"], c.level);
  }
}

TEST(MemoryRating, WholeObjectKeepsKeyOrderAndItemOrder) {
  // The X3D name reaches the output only through the extra sentence in the speed text; the object
  // has no key for the CPU.
  const Json rating = memory_rating({32, "DDR5", 6000, 2, "AMD Ryzen 7 9800X3D"});
  const Json expected = {
      {"gb", 32},
      {"type", "DDR5"},
      {"speed", 6000},
      {"modules", 2},
      {"score", 10.0},
      {"label", "Excelente"},
      {"level", "green"},
      {"items",
       {{{"label", "Capacidad"}, {"value", "32 GB"}, {"status", "green"}, {"text", "Ideal para VQ."}},
        {{"label", "Velocidad"},
         {"value", "DDR5 6000 MT/s"},
         {"status", "green"},
         {"text",
          "Punto óptimo para DDR5. Con la caché 3D de tu X3D la velocidad de RAM influye menos en FPS."}},
        {{"label", "Canales"}, {"value", "2 módulos"}, {"status", "green"}, {"text", "Doble canal."}}}},
  };
  EXPECT_EQ(rating, expected);
  EXPECT_EQ(base::json_compact(rating), base::json_compact(expected));  // key order too
}

TEST(MemoryRating, CapacityRoundsHalvesToEven) {
  const std::pair<double, const char*> cases[] = {
      {15.5, "Mínimo recomendado: cierra navegador y apps al jugar. 32 GB es lo ideal."},
      {16.5, "Mínimo recomendado: cierra navegador y apps al jugar. 32 GB es lo ideal."},
      {47.5, "De sobra: VQ + Discord + OBS/stream sin presión."},
      {12, "Insuficiente para VQ actual: tirones y cierres por memoria."},
  };
  // Halves go to the even neighbour before the band is chosen: 47.5 becomes 48 and reads as more
  // than enough.
  for (const auto& [gb, text] : cases) EXPECT_EQ(memory_rating({gb})["items"][0]["text"], text) << gb;
  EXPECT_EQ(memory_rating({15.5})["gb"], 16);
  // Rounding halves up would give 17 here.
  EXPECT_EQ(memory_rating({16.5})["gb"], 16);
}

// The rows sit on both sides of the band edges: 6400 and 6401, 5599 and 5600, 2933 and 3000. Above
// 6400 the text depends on the platform, with a 2:1 warning for an AM5 processor and plain praise
// for the Intel one. The X3D sentence follows the band's own text, but LPDDR5 has no band, so it
// stays gray and empty even with an X3D processor.
TEST(MemoryRating, SpeedBandsByTypeAndPlatform) {
  struct SpeedCase {
    const char* type;
    std::uint64_t speed;
    const char* cpu;
    const char* value;
    const char* status;
    const char* text;
  };
  const SpeedCase cases[] = {
      {"DDR5", 6400, "", "DDR5 6400 MT/s", "green", "Punto óptimo para DDR5."},
      {"DDR5", 6401, "AMD Ryzen 7 7700X", "DDR5 6401 MT/s", "green",
       "Por encima de 6400 en AM5 el controlador suele pasar a modo 2:1; 6000–6400 a 1:1 rinde igual o "
       "mejor."},
      {"DDR5", 7200, "Intel Core i9-14900K", "DDR5 7200 MT/s", "green", "Muy rápida."},
      {"DDR5", 5600, "", "DDR5 5600 MT/s", "green", "Aceptable; 6000–6400 MT/s es el punto óptimo."},
      {"DDR5", 5599, "", "DDR5 5599 MT/s", "yellow",
       "Velocidad base (JEDEC): activa EXPO/XMP en la BIOS si tus módulos son más rápidos."},
      {"DDR4", 2933, "AMD Ryzen 7 5800X3D", "DDR4 2933 MT/s", "yellow",
       "Lenta: activa XMP en la BIOS (3200–3600 MT/s es lo óptimo en DDR4). Con la caché 3D de tu X3D la "
       "velocidad "
       "de RAM influye menos en FPS."},
      {"DDR4", 3000, "", "DDR4 3000 MT/s", "green", "Aceptable; 3200–3600 MT/s es lo óptimo."},
      {"LPDDR5", 6400, "AMD Ryzen 7 5800X3D", "LPDDR5 6400 MT/s", "gray", ""},
  };
  for (const SpeedCase& c : cases) {
    // Capacity 0 adds no item, which puts the speed item first. The item is copied because a
    // reference into the temporary rating would dangle after this statement.
    const Json item = memory_rating({0, c.type, c.speed, {}, c.cpu})["items"][0];
    EXPECT_EQ(item["value"], c.value);
    EXPECT_EQ(item["status"], c.status) << c.value;
    EXPECT_EQ(item["text"], c.text) << c.value;
  }
  // Speed alone is enough for a score, with capacity and modules unknown.
  EXPECT_EQ(memory_rating({0, "DDR5", 5600})["score"], 3.3);
}

TEST(MemoryRating, MissingTypeIsLeftOutOfTheSpeedValue) {
  // A speed without a type still earns points, 3.0, but gets no advice and no X3D sentence, since
  // the bands depend on the type.
  const Json rating = memory_rating({0, {}, 3200, {}, "AMD Ryzen 7 5800X3D"});
  EXPECT_EQ(rating["type"], nullptr);
  EXPECT_EQ(rating["items"][0]["value"], "3200 MT/s");
  EXPECT_EQ(rating["items"][0]["text"], "");
  EXPECT_EQ(rating["score"], 3.0);
}

TEST(MemoryRating, EveryEvenModuleCountIsPaired) {
  // One module is red and uses the singular word. Even counts are green, and odd counts from three
  // up are yellow because one module has no partner.
  const std::tuple<std::uint64_t, const char*, const char*> cases[] = {
      {1, "1 módulo", "red"},     {2, "2 módulos", "green"}, {3, "3 módulos", "yellow"},
      {4, "4 módulos", "green"},  {6, "6 módulos", "green"}, {8, "8 módulos", "green"},
      {5, "5 módulos", "yellow"},
  };
  for (const auto& [modules, value, status] : cases) {
    const Json item = memory_rating({0, {}, {}, modules})["items"][0];
    EXPECT_EQ(item["value"], value);
    EXPECT_EQ(item["status"], status) << modules;
  }
  // Zero speed and zero modules count as unknown, just like absent values, and items is then an
  // empty array instead of null.
  EXPECT_EQ(memory_rating({0, {}, 0, 0})["items"], Json::array());
}

}  // namespace
}  // namespace vq::ratings
