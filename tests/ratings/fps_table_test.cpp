/*
 * Checks the FPS table as a whole: its JSON shape, the rows for common resolutions and the user's
 * monitor, the recommended mode and the tips in Spanish. request_for supplies one mid-range
 * machine, and tests override the scores, card or memory they care about. The refresh rate sets
 * the goal, the goal decides the recommendation, and the tips repeat figures found elsewhere in
 * the same table. Many checks index rows, cells and tips by position, so a change of order breaks
 * them even when the values stay right.
 */
#include "ratings/fps_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "ratings/memory_rating.h"

namespace vq::ratings {
namespace {

using base::Json;

// The scores 70 and 69.8 are the pair that the model puts at 190 FPS in native 2560×1440, which
// the tests below rely on. An empty height stands for a monitor whose size is not fully known.
FpsTableRequest request_for(std::int64_t width, std::optional<std::int64_t> height,
                            std::optional<double> hz = std::nullopt) {
  FpsTableRequest request;
  request.cpu_score = 70;
  request.gpu_score = 69.8;
  request.gpu_name = "NVIDIA GeForce RTX 5070 Ti";
  request.width = width;
  request.height = height;
  request.refresh_hz = hz;
  return request;
}

std::vector<std::string> labels(const Json& rows) {
  std::vector<std::string> out;
  for (const Json& row : rows) out.push_back(row["label"].get<std::string>());
  return out;
}

// Returns the keys in iteration order. The expected lists are not alphabetical, so these checks
// need a Json type that keeps insertion order.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

TEST(FpsTable, GoalFromTheRefreshRate) {
  // No refresh rate and a rate of zero both mean 144. The goal tops out at 240, and fractions are
  // cut, not rounded: 143.9 gives 143.
  const std::pair<std::optional<double>, std::int64_t> cases[] = {
      {std::nullopt, 144}, {0.0, 144}, {165.0, 165}, {360.0, 240}, {143.9, 143},
  };
  for (const auto& [hz, goal] : cases) EXPECT_EQ(fps_table(request_for(0, {}, hz))["goal"], goal);
}

TEST(FpsTable, ShapeAndKeyOrder) {
  const Json table = fps_table(request_for(2560, 1440, 165));
  EXPECT_EQ(keys(table), (std::vector<std::string>{"goal", "cpu_fps", "upscaler", "rows", "qualities", "best",
                                                   "tips", "note"}));
  ASSERT_EQ(table["qualities"].size(), 5u);
  // The first quality has no mine_quality, while later ones carry it when the monitor has a row of
  // its own size.
  EXPECT_EQ(keys(table["qualities"][0]), (std::vector<std::string>{"name", "rows", "best", "cpu_fps"}));
  EXPECT_EQ(keys(table["qualities"][4]),
            (std::vector<std::string>{"name", "rows", "best", "cpu_fps", "mine_quality"}));
  EXPECT_EQ(table["qualities"][4]["name"], "Extremo");
  EXPECT_EQ(table["cpu_fps"], 230);
  EXPECT_EQ(table["qualities"][4]["cpu_fps"], 204);  // 230.3 / 1.13
  // The top-level rows repeat those of the first quality.
  EXPECT_EQ(table["rows"], table["qualities"][0]["rows"]);
  EXPECT_EQ(table["upscaler"], "DLSS");
  // size() counts UTF-8 bytes, so an accented letter in the note counts as two.
  EXPECT_EQ(table["note"].get<std::string>().size(), 420u);

  const Json& row = table["rows"][1];
  EXPECT_EQ(keys(row), (std::vector<std::string>{"label", "res", "w", "h", "mine", "cells"}));
  EXPECT_EQ(row["res"], "2560×1440");
  EXPECT_EQ(row["mine"], true);
  const Json& calidad = row["cells"][1];
  EXPECT_EQ(keys(calidad), (std::vector<std::string>{"mode", "scale", "fps", "lim", "ok", "near"}));
  EXPECT_EQ(row["cells"][0]["mode"], "Nativo");
  EXPECT_EQ(row["cells"][0]["fps"], 190);
  EXPECT_EQ(calidad["mode"], "DLSS Calidad");
  EXPECT_EQ(calidad["scale"], 66.7);
  // mine_quality is the monitor row's figure in the first upscaled mode, at this quality's
  // settings.
  EXPECT_EQ(table["qualities"][2]["mine_quality"], table["qualities"][2]["rows"][1]["cells"][1]["fps"]);
}

TEST(FpsTable, MonitorRowPlacement) {
  // 2560×1440 equals a standard row, so that row is marked and no extra one appears.
  EXPECT_EQ(labels(fps_table(request_for(2560, 1440))["rows"]),
            (std::vector<std::string>{"1080p", "1440p", "1440p ultrawide", "4K"}));
  // 1920×1200 has 2,304,000 pixels, between 2,073,600 for 1080p and 3,686,400 for 1440p, and its
  // extra row lands between them.
  const Json taller = fps_table(request_for(1920, 1200));
  EXPECT_EQ(labels(taller["rows"]),
            (std::vector<std::string>{"1080p", "tu monitor", "1440p", "1440p ultrawide", "4K"}));
  EXPECT_EQ(taller["rows"][1]["mine"], true);
  EXPECT_EQ(taller["rows"][1]["res"], "1920×1200");

  const Json no_height = fps_table(request_for(2560, std::nullopt));
  // Without a height the extra row gets h 0 and comes first. It is not marked as mine, so the
  // monitor tip and mine_quality drop out as well.
  EXPECT_EQ(no_height["rows"][0]["label"], "tu monitor");
  EXPECT_EQ(no_height["rows"][0]["h"], 0);
  for (const Json& row : no_height["rows"]) EXPECT_EQ(row["mine"], false);
  EXPECT_FALSE(no_height["qualities"][1].contains("mine_quality"));
  EXPECT_EQ(no_height["tips"].size(), 2u);  // recommendation and processor ceiling
}

TEST(FpsTable, RecommendationPrefersSharpModesAtTheLargestResolution) {
  // With a goal of 60 this machine manages even 4K without upscaling, so the largest resolution
  // wins in its sharpest mode.
  FpsTableRequest strong = request_for(2560, 1440, 60);
  strong.cpu_score = 97;
  strong.gpu_score = 100;
  EXPECT_EQ(fps_table(strong)["best"]["label"], "4K");
  EXPECT_EQ(fps_table(strong)["best"]["mode"], "Nativo");

  // Nothing of scale 66 or more reaches 144 here; 1080p Equilibrado does.
  FpsTableRequest modest = request_for(0, std::nullopt);
  modest.cpu_score = 97;
  modest.gpu_score = 25;
  // The request has no refresh rate, so the goal is 144. The pick runs at 140, which shows that a
  // mode slightly under the goal can still be recommended.
  const Json best = fps_table(modest)["best"];
  EXPECT_EQ(best,
            Json({{"label", "1080p"}, {"res", "1920×1080"}, {"mode", "DLSS Equilibrado"}, {"fps", 140}}));
  EXPECT_EQ(fps_table(modest)["tips"][0],
            Json::array({"green",
                         "Resolución recomendada para tu equipo: 1920×1080 (1080p) con DLSS Equilibrado → ≈ "
                         "140 FPS con gráficos mínimos."}));
}

TEST(FpsTable, MonitorTipWhenTheGoalIsOutOfReach) {
  FpsTableRequest weak = request_for(3840, 2160, 240);
  weak.cpu_score = 24;
  weak.gpu_score = 8;
  weak.gpu_name = "AMD Radeon RX 6500 XT";
  const Json table = fps_table(weak);
  EXPECT_EQ(table["best"], nullptr);
  EXPECT_EQ(table["upscaler"], "FSR");
  // Row 3 is 4K, the monitor's own resolution, and cell 3 is the Rendimiento mode named in the
  // tip. The expected texts take their numbers from the table, so they check that tips and cells
  // agree.
  const Json& row = table["rows"][3];
  // With no best mode there is no recommendation tip, and the monitor tip moves up to index 0.
  ASSERT_EQ(table["tips"].size(), 2u);
  EXPECT_EQ(table["tips"][0][0], "info");
  EXPECT_EQ(table["tips"][0][1],
            "En tu monitor (3840×2160) el máximo estimado es ≈ " +
                std::to_string(row["cells"][3]["fps"].get<std::int64_t>()) +
                " FPS con FSR Rendimiento: la tarjeta gráfica pone el tope. Con G-SYNC/FreeSync "
                "se juega fluido aunque no llegues a los 240 Hz.");
  EXPECT_EQ(table["tips"][1][1],
            "Tu procesador puede preparar ≈ " + std::to_string(table["cpu_fps"].get<int>()) +
                " FPS en VQ con gráficos mínimos: es el techo aunque bajes la resolución.");
}

TEST(FpsTable, MonitorTipWhenTheGoalIsFilled) {
  const Json table = fps_table(request_for(2560, 1440, 60));
  // Index 1 follows the recommendation. Native already gives 190 FPS against a goal of 60, so no
  // upscaler is suggested.
  EXPECT_EQ(table["tips"][1],
            Json::array({"green", "En tu monitor (2560×1440) llenas tus 60 Hz con Nativo (≈ 190 FPS)."}));
}

TEST(FpsTable, MemoryTipCarriesTheRatingsLevelAndIssues) {
  FpsTableRequest request = request_for(2560, 1440);
  request.memory = memory_rating({16, "DDR4", 2666, 1});
  const Json tips = fps_table(request)["tips"];
  // The memory tip comes last and takes the rating's overall level as its colour. Its issue lines
  // are joined by single spaces.
  EXPECT_EQ(tips.back()[0], "red");
  EXPECT_EQ(
      tips.back()[1],
      "La memoria también te resta FPS (las cifras suponen memoria bien configurada): Capacidad: Mínimo "
      "recomendado: cierra navegador y apps al jugar. 32 GB es lo ideal. Velocidad: Lenta: activa XMP en la "
      "BIOS "
      "(3200–3600 MT/s es lo óptimo en DDR4). Canales: Canal sencillo: la mitad de ancho de banda; VQ pierde "
      "muchos FPS. Agrega un 2º módulo igual.");
  // A rating without red or yellow items adds no tip, so the last one is about something else.
  request.memory = memory_rating({32, "DDR5", 6000, 2});
  EXPECT_EQ(fps_table(request)["tips"].back()[1].get<std::string>().find("La memoria"), std::string::npos);
}

}  // namespace
}  // namespace vq::ratings
