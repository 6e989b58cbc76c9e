/*
 * Checks how balance_request turns a JSON request into a balance report and how balance_verdict
 * rates one CPU and GPU pair at one resolution. The BalanceRequest tests build their input with
 * request() and compare keys, numbers and Spanish tip texts; the BalanceVerdict tests call the
 * lower function directly to reach chosen ratios and a zero height. A ratio under the band of 0.9
 * to 1.35 makes the CPU the limiter, one over it the GPU. Expected scores, FPS and texts rest on
 * the ratings of the named parts, so changing those ratings can break tests here.
 */
#include "ratings/balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::ratings {
namespace {

using base::Json;

// The closing tip of a rated report, compared in full below, so a change of wording or punctuation
// in the product text has to be made here too.
constexpr const char* kCheckTip =
    "Compruébalo con datos reales: graba una captura en partida y mira «Limitado por la tarjeta» en el "
    "Analizador "
    "(más de "
    "85% = la GPU es el límite).";

// Returns the names in iteration order, so comparing them with a list checks the order of the keys
// as well as their presence. The expected lists are not alphabetical.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

// Width and height are Json, not int, so that a test can pass 2560 or 2560.0 and see how each is
// printed. Without a render argument the key is still there, holding null.
Json request(const char* cpu, const char* gpu, Json width, Json height, Json render = nullptr) {
  return {{"cpu_name", cpu}, {"gpu_name", gpu}, {"width", width}, {"height", height}, {"render", render}};
}

TEST(BalanceRequest, UnrecognisedPartsOrResolutionGiveTheNote) {
  // Both parts are known and only the zero width spoils the request, so the note names the
  // resolution alone. The keys overall, resolutions and main_ratio give way to note.
  const Json only_width = balance_request(request("AMD Ryzen 7 9800X3D", "NVIDIA GeForce RTX 5090", 0, 1080));
  EXPECT_EQ(keys(only_width), (std::vector<std::string>{"cpu", "gpu", "display", "native", "current", "tips",
                                                        "memory", "band", "note", "args"}));
  EXPECT_EQ(only_width["display"], nullptr);
  EXPECT_EQ(only_width["note"],
            "No reconocí: resolución. La calificación de equilibrio necesita ambos modelos. Igual puedes "
            "verificarlo "
            "con una captura (indicador «Limitado por la tarjeta»).");
  EXPECT_EQ(only_width["tips"], Json::array());
  // The band is reported even when nothing could be rated.
  EXPECT_EQ(only_width["band"], Json::array({0.9, 1.35}));

  // Input that is not an object counts as a request with every field missing: no exception, all
  // three items in the note, and the cpu block and args keep their full set of keys with null
  // values.
  const Json nothing = balance_request(Json("not an object"));
  EXPECT_EQ(
      nothing["note"],
      "No reconocí: CPU, GPU, resolución. La calificación de equilibrio necesita ambos modelos. Igual puedes "
      "verificarlo con una captura (indicador «Limitado por la tarjeta»).");
  EXPECT_EQ(keys(nothing["args"]), (std::vector<std::string>{"cpu_name", "gpu_name", "vram_gb", "width",
                                                             "height", "render", "mem", "hz"}));
  for (const auto& [key, value] : nothing["args"].items()) EXPECT_EQ(value, nullptr) << key;
  EXPECT_EQ(nothing["cpu"],
            Json({{"name", nullptr}, {"score", nullptr}, {"tier", nullptr}, {"platform", nullptr}}));
}

TEST(BalanceRequest, PartsDisplayAndKeyOrder) {
  Json req = request("Intel Core Ultra 7 265K", "NVIDIA GeForce RTX 5070 Ti", 2560.0, 1440.0);
  req["vram_gb"] = 16;
  const Json result = balance_request(req);
  EXPECT_EQ(keys(result),
            (std::vector<std::string>{"cpu", "gpu", "display", "native", "current", "tips", "memory", "band",
                                      "overall", "resolutions", "main_ratio", "args"}));
  EXPECT_EQ(result["cpu"], Json({{"name", "Intel Core Ultra 7 265K"},
                                 {"score", 70.0},
                                 {"tier", "Gama media-alta"},
                                 {"platform", "LGA1851"}}));
  EXPECT_EQ(
      result["gpu"],
      Json(
          {{"name", "NVIDIA GeForce RTX 5070 Ti"}, {"score", 69.8}, {"tier", "Gama alta"}, {"vram_gb", 16}}));
  // The display text keeps the decimals of the numbers sent, while render below is printed in
  // whole pixels.
  EXPECT_EQ(result["display"], "2560.0×1440.0");
  // 2560 × 1440 is 3,686,400 pixels, hence 3.69 for mp. The ratio 1.174 lies inside the band,
  // which gives balanced, an empty severity and the full score of 10.
  EXPECT_EQ(result["native"], Json({{"ratio", 1.174},
                                    {"score", 10.0},
                                    {"label", "Excelente equipo"},
                                    {"level", "green"},
                                    {"limiter", "balanced"},
                                    {"severity", ""},
                                    {"render", "2560×1440"},
                                    {"mp", 3.69},
                                    {"fps", 190}}));
  EXPECT_EQ(result["overall"], Json({{"score", 10.0}, {"label", "Excelente equipo"}, {"level", "green"}}));
  EXPECT_EQ(result["main_ratio"], 1.174);
  EXPECT_EQ(result["memory"], nullptr);
  EXPECT_EQ(result["tips"], Json::array({Json::array({"green",
                                                      "Tu CPU y tu GPU hacen buen equipo a 2560.0×1440.0: "
                                                      "ninguno frena de forma importante al otro."}),
                                         Json::array({"info", kCheckTip})}));
  EXPECT_FALSE(result["resolutions"].contains("calibration"));
}

// The ratio is divided by the GPU factor, so raw / target lands on the target: were raw 1.2, the
// target 0.5 would need a factor of 2.4, and 1.2 / 2.4 = 0.5. Deriving the factor from raw keeps
// the cases valid when the frame time model changes.
TEST(BalanceVerdict, LimiterAndSeverityByRatio) {
  // The GPU factor scales the GPU frame time alone, which moves the ratio to each target.
  const double raw = balance_verdict(70, 69.8, 2560, 1440, 100, {})["ratio"].get<double>();
  struct Case {
    double ratio;
    const char* limiter;
    const char* severity;
    const char* level;
  };
  // Severity does not settle the level: 1.9 and 0.5 are both "muy", yet one is green and the other
  // red. At 1.5 the GPU is already the limiter but the severity is still empty.
  const Case cases[] = {
      {1.9, "gpu", "muy", "green"},     {1.5, "gpu", "", "green"},          {1.0, "balanced", "", "green"},
      {0.8, "cpu", "un poco", "green"}, {0.7, "cpu", "bastante", "yellow"}, {0.5, "cpu", "muy", "red"},
      {4.0, "gpu", "muy", "red"},
  };
  for (const Case& c : cases) {
    const Json verdict = balance_verdict(70, 69.8, 2560, 1440, 100, {raw / c.ratio, 1.0});
    // The tolerance leaves room for rounding, both in raw and in the ratio that comes back.
    EXPECT_NEAR(verdict["ratio"].get<double>(), c.ratio, 0.002);
    EXPECT_EQ(verdict["limiter"], c.limiter) << c.ratio;
    EXPECT_EQ(verdict["severity"], c.severity) << c.ratio;
    EXPECT_EQ(verdict["level"], c.level) << c.ratio;
  }
  const double score = balance_verdict(70, 69.8, 2560, 1440, 100, {raw / 0.5, 1.0})["score"].get<double>();
  // Below the band the score falls with the logarithm of the distance from 0.9: 10 − 9 × ln(1.8)
  // is about 4.71. The tolerance is just over half a step of 0.1, enough for a score rounded to
  // one decimal.
  EXPECT_NEAR(score, 10 - 9 * std::log(0.9 / 0.5), 0.051);
}

// balance_verdict does not reject a zero side as balance_request does; it has to return a result
// with no pixels instead of failing.
TEST(BalanceVerdict, MissingHeightRendersAtZero) {
  const Json verdict = balance_verdict(97, 100, 3840, 0, 100, {});
  EXPECT_EQ(verdict["render"], "3840×0");
  EXPECT_EQ(verdict["mp"], 0.0);
}

TEST(BalanceRequest, CurrentRenderScale) {
  // A scale close to 100, on either side, counts as native: current stays null and no render tip
  // is added, which leaves the two usual tips.
  const Json near_native = Json({{"scale", 99}, {"upscaler", "DLSS"}});
  EXPECT_EQ(
      balance_request(request("Intel Core Ultra 7 265K", "RTX 5070 Ti", 2560, 1440, near_native))["current"],
      nullptr);
  const Json r100_5 = balance_request(
      request("Intel Core Ultra 7 265K", "RTX 5070 Ti", 2560, 1440, Json({{"scale", 100.5}})));
  EXPECT_EQ(r100_5["current"], nullptr);
  EXPECT_EQ(r100_5["tips"].size(), 2u);

  const Json render58 = Json({{"upscaler", "DLSS"}, {"mode", "Equilibrado"}, {"scale", 58}});
  const Json at58 = balance_request(request("Intel Core Ultra 7 265K", "RTX 5070 Ti", 2560, 1440, render58));
  const Json& current = at58["current"];
  EXPECT_EQ(keys(current),
            (std::vector<std::string>{"ratio", "score", "label", "level", "limiter", "severity", "render",
                                      "mp", "fps", "upscaler", "mode", "scale"}));
  // 58% applies to each side: 2560 × 0.58 = 1484.8 and 1440 × 0.58 = 835.2, rounded to 1485×835.
  // Fewer pixels lighten the GPU's work, so the ratio drops from 1.174 at native to 1.003.
  EXPECT_EQ(current["render"], "1485×835");
  EXPECT_EQ(current["ratio"], 1.003);
  // With a current render, main_ratio follows it and not the native verdict.
  EXPECT_EQ(at58["main_ratio"], 1.003);
  ASSERT_EQ(at58["tips"].size(), 3u);
  EXPECT_EQ(at58["tips"][1],
            Json::array({"green",
                         "Con DLSS al 58% (render 1485×835) CPU y GPU quedan parejos (≈ 211 FPS): es donde "
                         "más rinde tu equipo. Subir a DLSS Calidad te dejaría en ≈ 207 FPS."}));

  // At 66.7 there is no step up to Calidad left to suggest. Without an upscaler the tip speaks of
  // the render resolution, and 66.7 is shown as 67%.
  const Json at_quality =
      balance_request(request("Intel Core Ultra 7 265K", "RTX 5070 Ti", 2560, 1440, Json({{"scale", 66.7}})));
  EXPECT_EQ(at_quality["tips"][1][1].get<std::string>().find("Subir a"), std::string::npos);
  EXPECT_NE(at_quality["tips"][1][1].get<std::string>().find("Con la resolución de render al 67% "),
            std::string::npos);
}

// The first tip judges the native resolution and the second the current render. At 50% per side
// the GPU draws a quarter of the pixels, which moves the balance further towards the CPU. The
// upgrade advice depends on the processor, as it names models for the same board.
TEST(BalanceRequest, CpuLimitedTipsAndUpgradeAdvice) {
  const Json result = balance_request(request("Intel Core i5-12400", "NVIDIA GeForce RTX 5090", 1920, 1080,
                                              Json({{"scale", 50}, {"upscaler", "DLSS"}})));
  EXPECT_EQ(result["native"]["limiter"], "cpu");
  EXPECT_EQ(result["native"]["severity"], "bastante");
  EXPECT_EQ(
      result["tips"][0],
      Json::array({"yellow",
                   "El procesador es bastante limitado para las capacidades de tu GPU a 1920×1080. Si "
                   "quieres aprovecharla al máximo, la mejora con más impacto sería un Core i7-14700K / "
                   "i9-14900K en tu misma placa, o pasar a AM5 con un Ryzen X3D (lo más rápido en VQ)."}));
  EXPECT_EQ(result["tips"][1],
            Json::array({"yellow",
                         "Con DLSS al 50% el CPU marca el ritmo todavía más: bajar más la resolución no te "
                         "dará FPS. Sube nitidez (modo Calidad) sin miedo."}));
}

TEST(BalanceRequest, TopProcessorNeverGetsTheUpgradeTips) {
  // The CPU factor of 0.6 brings the verdict to cpu at both resolutions even for this processor.
  // The tips then have to be green and info, where the i5 above gets yellow ones with upgrade
  // advice.
  const Json calibration = {{"gpu", 1.0}, {"cpu", 0.6}};
  const Json result = balance_request(
      request("AMD Ryzen 7 9850X3D", "NVIDIA GeForce RTX 5090", 1920, 1080, Json({{"scale", 50}})),
      &calibration);
  EXPECT_EQ(result["native"]["limiter"], "cpu");
  EXPECT_EQ(result["current"]["limiter"], "cpu");
  EXPECT_EQ(result["tips"][0][0], "green");
  EXPECT_EQ(result["tips"][1][0], "info");
  EXPECT_NE(result["tips"][1][1].get<std::string>().find("la GPU trabaja holgada"), std::string::npos);
}

TEST(BalanceRequest, GpuLimitedTips) {
  const Json result = balance_request(request("AMD Ryzen 7 9800X3D", "NVIDIA GeForce RTX 4060", 1920, 1080,
                                              Json({{"scale", 50}, {"upscaler", "DLSS"}})));
  EXPECT_EQ(result["tips"][0],
            Json::array({"yellow",
                         "Tu CPU está muy por encima de tu GPU a 1920×1080: la tarjeta gráfica es el límite. "
                         "Una GPU más potente o DLSS/FSR te darían más FPS."}));
  EXPECT_EQ(result["tips"][1][0], "info");
  // Only the start of the text is compared, so the FPS figure that follows may change without
  // breaking the test.
  EXPECT_EQ(result["tips"][1][1].get<std::string>().rfind("Aun con DLSS al 50% (render 960×540, ≈ ", 0), 0u);
  EXPECT_EQ(result["tips"][2], Json::array({"info", kCheckTip}));
}

TEST(BalanceRequest, CalibrationCorrectsAndIsKeptUnderResolutions) {
  const Json req = request("Intel Core Ultra 7 265K", "NVIDIA GeForce RTX 5070 Ti", 2560, 1440);
  const Json calibration = {{"gpu", 1.2}, {"cpu", 1.0}, {"n", 3}, {"items", Json::array()}};
  const Json calibrated = balance_request(req, &calibration);
  // The whole calibration object is handed back, n and items included, as the last key of
  // resolutions.
  EXPECT_EQ(calibrated["resolutions"]["calibration"], calibration);
  EXPECT_EQ(keys(calibrated["resolutions"]).back(), "calibration");
  // A GPU factor above 1 means a faster card than rated, so the native FPS must rise.
  EXPECT_GT(calibrated["native"]["fps"].get<int>(), balance_request(req)["native"]["fps"].get<int>());

  // An empty calibration counts as none. With unknown parts there is no resolutions block, so even
  // a full calibration is left out of the report.
  const Json empty = Json::object();
  EXPECT_FALSE(balance_request(req, &empty)["resolutions"].contains("calibration"));
  const Json unknown = request("", "", 2560, 1440);
  EXPECT_FALSE(balance_request(unknown, &calibration).contains("resolutions"));
}

TEST(BalanceRequest, MemoryIsRatedFromTheDescription) {
  Json req = request("AMD Ryzen 7 9800X3D", "RTX 4070", 2560, 1440);
  req["mem"] = {
      {"mods_gb", 16}, {"ddr", "DDR4"}, {"speed", 2666.0}, {"modules", 1}, {"cpu", "AMD Ryzen 7 9800X3D"}};
  const Json result = balance_request(req);
  EXPECT_EQ(result["memory"]["score"], 4.5);
  EXPECT_EQ(result["memory"]["speed"], 2666);
  // The memory warning goes last in the tips under resolutions, which are separate from the
  // report's own top-level tips.
  EXPECT_EQ(result["resolutions"]["tips"].back()[0], "red");
}

}  // namespace
}  // namespace vq::ratings
