/*
 * Feeds hardware_balance_verdict a machine description, sensor statistics, capture measures and
 * background load, and checks which findings come back and how they are worded. The share of
 * frames limited by the card steers the result: a low share leads to the processor rule, a high
 * one to the card rule, and some memory remarks also depend on it. Single-channel memory, memory
 * pressure, full graphics memory and heat are judged from their own readings. The last test passes
 * the rule to build_session_verdict and follows the findings into the session text.
 */
#include "verdict/hardware_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ratings/model_scores.h"
#include "verdict/capture_verdict.h"

namespace vq::verdict {
namespace {

using base::Json;

constexpr const char* kFastCpu = "AMD Ryzen 7 9800X3D";  // scores 97
constexpr const char* kMidCpu = "AMD Ryzen 5 7600X3D";   // scores 80
constexpr const char* kSlowCpu = "AMD Ryzen 5 7600X";    // scores 66

// Holds no memory or render data, so tests that need those rules add the keys themselves.
Json context_of(const std::string& cpu, const std::string& gpu, double w = 2560, double h = 1440) {
  return Json{{"cpu", cpu}, {"gpu", gpu}, {"display", {{"w", w}, {"h", h}}}};
}

std::vector<std::string> titles(const Json& findings) {
  std::vector<std::string> out;
  for (const Json& finding : findings) out.push_back(finding["title"].get<std::string>());
  return out;
}

const Json kNothing = Json::object();

// The 120 FPS lie well below 0.97 × 240 = 232.8, so the frame rate does not silence the processor
// finding. Tests change one field at a time from here.
HardwareMeasures cpu_bound(double gpu_bound_pct) {
  HardwareMeasures m;
  m.gpu_bound_pct = gpu_bound_pct;
  m.fps_avg = 120;
  m.max_hz = 240;
  return m;
}

// The counterpart for the card: 95 % of frames limited by it, and 100 FPS on a 165 Hz monitor
// leave room for a faster one.
HardwareMeasures gpu_bound() {
  HardwareMeasures m;
  m.gpu_bound_pct = 95;
  m.fps_avg = 100;
  m.max_hz = 165;
  return m;
}

TEST(HardwareVerdict, ProcessorFindingIsRedOnlyForASlowKnownProcessorThatHeldTheCardBackMostFrames) {
  struct Case {
    const char* cpu;
    double gpu_bound_pct;
    const char* level;
  };
  // Red needs both conditions at once. From the first case, a score of 80 instead of 66, or a
  // share of 21 instead of 20, is enough to fall back to yellow. An unknown processor stays yellow
  // even at 10 %, as there is no score to call it slow.
  for (const Case& c : {Case{kSlowCpu, 20, "red"}, Case{kMidCpu, 20, "yellow"}, Case{kSlowCpu, 21, "yellow"},
                        Case{"Procesador desconocido", 10, "yellow"}}) {
    const Json found = hardware_balance_verdict(context_of(c.cpu, "RTX 4070"), kNothing,
                                                cpu_bound(c.gpu_bound_pct), nullptr);
    ASSERT_EQ(found.size(), 1u) << c.cpu;
    EXPECT_EQ(found[0]["level"], c.level) << c.cpu << " " << c.gpu_bound_pct;
    EXPECT_EQ(found[0]["title"], "El procesador se queda corto para tu tarjeta gráfica");
  }
}

TEST(HardwareVerdict, ProcessorFindingTellsWhatTheCardCouldGiveAndWhatToBuy) {
  // The text turns the share round: 20 % limited by the card means it waited in 100 − 20 = 80 % of
  // the frames. The 200 FPS the card could give are far enough above the measured 120 to be
  // quoted, and a background load of 7.4 is written as 7 %.
  HardwareMeasures m = cpu_bound(20);
  m.gpu_fps = 200;
  const Json background{{"avg", 7.4}, {"ram_top", Json::array()}};
  const Json found = hardware_balance_verdict(context_of(kSlowCpu, "RTX 4070"), kNothing, m, background);
  ASSERT_EQ(found.size(), 1u);
  std::vector<std::string> keys;
  // The key order is part of the contract, so the keys are compared as a list and not as a set.
  for (const auto& [key, value] : found[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, std::vector<std::string>({"level", "title", "text", "upgrade"}));
  EXPECT_EQ(
      found[0]["text"],
      "La tarjeta gráfica estuvo esperando al procesador en el 80 % de los cuadros: tu GPU podría dar más "
      "FPS "
      "(≈ 200 FPS según lo medido) con un procesador más rápido. Antes de cambiar hardware, libera el CPU: "
      "otros programas usaron 7 % durante la captura.");
  EXPECT_EQ(found[0]["upgrade"],
            "Mejora con más impacto: un Ryzen 7 9800X3D / 9850X3D (mismo socket AM5, solo "
            "cambias el CPU).");

  // A card barely faster than the frame rate and light background load add nothing to the text.
  m.gpu_fps = 130;
  const Json plain =
      hardware_balance_verdict(context_of(kFastCpu, "RTX 4070"), kNothing, m, Json{{"avg", 5.9}});
  EXPECT_EQ(plain[0]["text"],
            "La tarjeta gráfica estuvo esperando al procesador en el 80 % de los cuadros: tu GPU podría dar "
            "más FPS "
            "con un procesador más rápido.");
  // At a score of 97 there is no faster processor to suggest, so the advice turns to the game's
  // engine settings and the memory.
  EXPECT_EQ(plain[0]["upgrade"],
            "Tu procesador ya es de lo más rápido para juegos: el límite es el propio motor de "
            "VQ. Revisa RendererWorkerCount y la RAM (velocidad y doble canal).");

  // With no score to go by, the finding still appears. Its advice is compared with what ratings
  // returns for a missing score, so a change of wording there does not break this test.
  const Json unknown = hardware_balance_verdict(context_of("", ""), kNothing, cpu_bound(20), nullptr);
  EXPECT_EQ(unknown[0]["upgrade"],
            "Mejora con más impacto: " + ratings::cpu_upgrade_advice(std::nullopt, 0) + ".");
}

TEST(HardwareVerdict, ProcessorFindingNeedsRoomBelowTheMonitorAndNoCap) {
  const Json context = context_of(kSlowCpu, "RTX 4070");
  // The finding needs an average strictly below 0.97 of the refresh rate: at 100 Hz, 97 is already
  // too close and 96.9 is not.
  HardwareMeasures at_refresh = cpu_bound(20);
  at_refresh.max_hz = 100;
  at_refresh.fps_avg = 97;  // exactly 0.97 of the refresh rate
  EXPECT_TRUE(hardware_balance_verdict(context, kNothing, at_refresh, nullptr).empty());
  at_refresh.fps_avg = 96.9;
  EXPECT_EQ(hardware_balance_verdict(context, kNothing, at_refresh, nullptr).size(), 1u);

  // A missing refresh rate does not switch the rule off. The limit is then 0.97 × 999 = 969.03,
  // which 900 stays under.
  HardwareMeasures no_monitor = cpu_bound(20);
  no_monitor.max_hz.reset();
  no_monitor.fps_avg = 900;  // below 0.97 × 999
  EXPECT_EQ(hardware_balance_verdict(context, kNothing, no_monitor, nullptr).size(), 1u);

  // An explained cap already accounts for the waiting card, so the processor is not blamed for it.
  HardwareMeasures capped = cpu_bound(20);
  capped.cap_explained = true;
  EXPECT_TRUE(hardware_balance_verdict(context, kNothing, capped, nullptr).empty());
  // An average of 0 would pass the test against the refresh rate, so it has to be ruled out
  // separately.
  HardwareMeasures zero_fps = cpu_bound(20);
  zero_fps.fps_avg = 0;
  EXPECT_TRUE(hardware_balance_verdict(context, kNothing, zero_fps, nullptr).empty());
}

TEST(HardwareVerdict, CardFindingSuggestsTheFirstFasterCardThatHolds150Fps) {
  struct Case {
    const char* cpu;
    const char* gpu;
    double w, h, scale;
    const char* upgrade;
  };
  // The fallback sentence names no card. It is expected in the rows whose upgrade is null, among
  // them the unknown processor and the width of 0.
  const std::string general = "Una tarjeta de gama más alta daría más FPS con estos ajustes.";
  const auto suggest = [](const char* card) {
    return "Para 150 FPS estables con tu resolución y escalado: una " + std::string{card} + " o similar.";
  };
  // A suggestion has to be faster than the present card as well as hold 150 FPS at the given
  // resolution and scale. The Radeon row expects another Radeon, and its capitals show that the
  // card name is matched regardless of case.
  for (const Case& c : {
           Case{kFastCpu, "NVIDIA GeForce RTX 4070", 2560, 1440, 100, "RTX 5070"},
           Case{kFastCpu, "NVIDIA GeForce RTX 3060", 2560, 1440, 67, "RTX 5070"},
           // The 5060 Ti would hold 150 FPS at 1080p, but it is slower than this card.
           Case{kFastCpu, "NVIDIA GeForce RTX 4070 Ti", 1920, 1080, 100, "RTX 5070 Ti"},
           Case{kFastCpu, "AMD RADEON RX 7800 XT", 2560, 1440, 100, "RX 9070"},
           // Without a height the resolution costs nothing: the cheapest card is enough.
           Case{kFastCpu, "NVIDIA GeForce RTX 4060", 1920, 0, 100, "RTX 5060"},
           Case{"AMD Ryzen 5 3600", "NVIDIA GeForce RTX 5080", 1920, 1080, 100, nullptr},
           Case{"Procesador desconocido", "NVIDIA GeForce RTX 4070", 2560, 1440, 100, nullptr},
           Case{kFastCpu, "NVIDIA GeForce RTX 4070", 0, 1440, 100, nullptr},
       }) {
    Json context = context_of(c.cpu, c.gpu, c.w, c.h);
    context["render"] = {{"scale", c.scale}};
    const Json found = hardware_balance_verdict(context, kNothing, gpu_bound(), nullptr);
    ASSERT_EQ(found.size(), 1u) << c.gpu;
    EXPECT_EQ(found[0]["title"], "La tarjeta gráfica es el límite");
    EXPECT_EQ(found[0]["upgrade"], c.upgrade ? suggest(c.upgrade) : general)
        << c.cpu << " " << c.gpu << " " << c.w;
  }
  // This context has no render entry, and the finding appears all the same.
  const Json found =
      hardware_balance_verdict(context_of(kFastCpu, "RTX 4070"), kNothing, gpu_bound(), nullptr);
  EXPECT_EQ(found[0]["level"], "yellow");
  EXPECT_EQ(found[0]["text"],
            "La GPU fue el límite en el 95 % de los cuadros y el promedio quedó en 100 FPS. Bajar "
            "sombras/efectos o "
            "usar un modo de DLSS/FSR más rápido es lo primero.");
}

TEST(HardwareVerdict, CardFindingNeedsAKnownCardBelowTheTopAndFpsBelowTheCeiling) {
  // The processor stays the fast one throughout, so a count of 0 or 1 depends on the card and the
  // measures alone.
  const auto count = [](const char* gpu, HardwareMeasures m) {
    return hardware_balance_verdict(context_of(kFastCpu, gpu), kNothing, m, nullptr).size();
  };
  // The top card has nothing above it to recommend, and an unknown one cannot be ranked, so both
  // stay silent although the card limits 95 % of the frames.
  EXPECT_EQ(count("RTX 5090", gpu_bound()), 0u);
  EXPECT_EQ(count("Tarjeta desconocida", gpu_bound()), 0u);
  // Without a monitor the ceiling is 150 FPS, and the average must be strictly below 0.95 of it:
  // 142.5 gives nothing, 142.4 gives the finding.
  HardwareMeasures no_monitor = gpu_bound();
  no_monitor.max_hz.reset();
  no_monitor.fps_avg = 142.5;  // 0.95 × 150
  EXPECT_EQ(count("RTX 4070", no_monitor), 0u);
  no_monitor.fps_avg = 142.4;
  EXPECT_EQ(count("RTX 4070", no_monitor), 1u);
  // The frame rate still leaves room here; 84.9 % of frames is simply too small a share to call
  // the card the limit.
  HardwareMeasures partly = gpu_bound();
  partly.gpu_bound_pct = 84.9;
  EXPECT_EQ(count("RTX 4070", partly), 0u);
}

TEST(HardwareVerdict, WithoutTheGpuBoundShareOnlyTheMeasuredRulesSpeak) {
  Json context = context_of(kSlowCpu, "RTX 4070");
  context["ram"] = {{"gb", 16}, {"modules", 1}, {"speed", 4800}, {"type", "DDR5"}};
  const Json sensors{{"cpu_temp", {{"max", 96}}}};
  HardwareMeasures m = cpu_bound(20);
  // Single-channel memory and a processor at 96 °C are reported without knowing who limits the
  // frames. The remarks on 16 GB and on base speed need that share, so they are missing until it
  // is set.
  m.gpu_bound_pct.reset();
  EXPECT_EQ(titles(hardware_balance_verdict(context, sensors, m, nullptr)),
            std::vector<std::string>(
                {"La RAM trabaja en canal sencillo", "El enfriamiento limita el rendimiento"}));
  // At 40 % the processor finding itself stays out, but the two memory remarks join in. The list
  // also fixes the order: channel, size, speed, then cooling.
  m.gpu_bound_pct = 40;
  EXPECT_EQ(
      titles(hardware_balance_verdict(context, sensors, m, nullptr)),
      std::vector<std::string>({"La RAM trabaja en canal sencillo", "16 GB de RAM es el mínimo",
                                "La RAM corre a velocidad base", "El enfriamiento limita el rendimiento"}));
}

TEST(HardwareVerdict, MemoryFindings) {
  const HardwareMeasures processor_side = cpu_bound(45);  // no processor finding above 35 %
  // Replaces just the memory entry of the context, so whatever comes back stems from the memory or
  // sensor values passed in.
  const auto run = [&](const Json& ram, const Json& sensors = kNothing, const Json& background = nullptr) {
    Json context = context_of(kSlowCpu, "RTX 4070");
    context["ram"] = ram;
    return hardware_balance_verdict(context, sensors, processor_side, background);
  };
  for (const int modules : {2, 4}) EXPECT_TRUE(run(Json{{"modules", modules}}).empty()) << modules;
  // A module count written as 1.0 counts as a single module too, so the number's JSON type does
  // not matter.
  EXPECT_EQ(run(Json{{"modules", 1.0}})[0]["level"], "red");

  // An average of 85 % is enough without a maximum, which the text then shows as a dash. A filled
  // ram_top adds the sentence about background programs, and with 32 GB fitted the advice no
  // longer names a size to buy.
  const Json half_full = run(Json{{"gb", 32}}, Json{{"ram_pct", {{"avg", 85}}}}, Json{{"ram_top", {"x"}}});
  ASSERT_EQ(half_full.size(), 1u);
  EXPECT_EQ(half_full[0]["level"], "yellow");
  EXPECT_EQ(
      half_full[0]["text"],
      "La RAM llegó al — % (promedio 85 %): Windows empieza a usar el disco como memoria y aparecen tirones. "
      "Revisa también los programas en segundo plano.");
  EXPECT_EQ(half_full[0]["upgrade"], "Amplía la RAM o cierra programas pesados al jugar.");
  // Pressure takes the place of the 16 GB remark.
  const Json full = run(Json{{"gb", 16}}, Json{{"ram_pct", {{"max", 95.4}, {"avg", 70.6}}}});
  // One finding, not two: the maximum of 95.4 % makes it red, and the figures are rounded to 95
  // and 71 in the text.
  ASSERT_EQ(full.size(), 1u);
  EXPECT_EQ(full[0]["level"], "red");
  EXPECT_EQ(full[0]["text"],
            "La RAM llegó al 95 % (promedio 71 %): Windows empieza a usar el disco como memoria y "
            "aparecen tirones.");
  EXPECT_EQ(full[0]["upgrade"], "Amplía a 32 GB (2 × 16 GB).");
  // An unknown memory size gets the same 32 GB advice as 16 GB, and a maximum of 90 % without an
  // average already counts as pressure.
  EXPECT_EQ(run(Json::object(), Json{{"ram_pct", {{"max", 90}}}})[0]["upgrade"],
            "Amplía a 32 GB (2 × 16 GB).");
  EXPECT_EQ(titles(run(Json{{"gb", 16}})), std::vector<std::string>({"16 GB de RAM es el mínimo"}));
  EXPECT_TRUE(run(Json{{"gb", 24}}).empty());

  struct Speed {
    const char* type;
    Json speed;
    const char* shown;  // nothing when the speed is no finding
  };
  // DDR5 is reported below 5600 and DDR4 below 3000, the limits themselves excluded. The type must
  // match exactly, so "ddr4" gives nothing, and a speed of 0 counts as not read. The speed is
  // shown as given, 5599.5 and not 5600.
  for (const Speed& s :
       {Speed{"DDR5", 5600, nullptr}, Speed{"DDR4", 3000, nullptr}, Speed{"DDR5", 5599.5, "5599.5"},
        Speed{"DDR4", 2666, "2666"}, Speed{"ddr4", 2666, nullptr}, Speed{"DDR4", 0, nullptr}}) {
    const Json found = run(Json{{"type", s.type}, {"speed", s.speed}});
    if (!s.shown) {
      EXPECT_TRUE(found.empty()) << s.type << " " << base::json_compact(s.speed);
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["text"],
              "Tu memoria trabaja a " + std::string{s.shown} +
                  " MT/s y el procesador es el límite: la velocidad de la RAM influye directamente "
                  "en los FPS cuando limita el CPU.");
  }
}

TEST(HardwareVerdict, FullGraphicsMemoryAndHeat) {
  // The share limited by the card is left unset, which keeps the processor and card rules out of
  // these counts.
  HardwareMeasures m;
  m.vram_total_gb = 12;
  const Json context = context_of(kSlowCpu, "RTX 4070");
  const Json full = hardware_balance_verdict(context, Json{{"vram_gb", {{"max", 11.28}}}}, m, nullptr);
  ASSERT_EQ(full.size(), 1u);  // 11.28 is exactly 94 % of 12
  EXPECT_EQ(full[0]["title"], "La VRAM (12 GB) se llena con estos ajustes");
  EXPECT_EQ(full[0]["text"],
            "Se usaron 11.3 de 12 GB: cuando se llena, el juego mueve texturas a la RAM y aparecen tirones.");
  // 11.2 of 12 GB is 93.3 % and stays below the limit. In the next check 11.5 GB gives nothing
  // either, because the measures carry no total to compare it with.
  EXPECT_TRUE(hardware_balance_verdict(context, Json{{"vram_gb", {{"max", 11.2}}}}, m, nullptr).empty());
  EXPECT_TRUE(hardware_balance_verdict(context, Json{{"vram_gb", {{"max", 11.5}}}}, {}, nullptr).empty());

  struct Heat {
    Json sensors;
    bool hot;
  };
  // A hotspot of 0 counts as not read, so the card temperature of 106 decides; a hotspot of 100 is
  // a real reading and overrides that same 106. The processor limit of 95 is inclusive, and a
  // plain text in place of the statistics object is ignored.
  for (const Heat& h :
       {Heat{{{"gpu_hotspot", {{"max", 0}}}, {"gpu_temp", {{"max", 106}}}}, true},
        Heat{{{"gpu_hotspot", {{"max", 100}}}, {"gpu_temp", {{"max", 106}}}}, false},
        Heat{{{"cpu_temp", {{"max", 95}}}}, true}, Heat{{{"cpu_temp", {{"max", 94.9}}}}, false},
        Heat{{{"gpu_hotspot", {{"max", 105}}}}, true}, Heat{{{"cpu_temp", "95"}}, false}}) {
    const Json found = hardware_balance_verdict(context, h.sensors, {}, nullptr);
    EXPECT_EQ(found.size(), h.hot ? 1u : 0u) << base::json_compact(h.sensors);
  }
}

TEST(HardwareVerdict, MissingOrMistypedInputGivesNothing) {
  EXPECT_TRUE(hardware_balance_verdict(kNothing, kNothing, {}, nullptr).empty());
  // Each entry has the wrong type, while the measures would allow a card finding. Nothing may be
  // reported and nothing may throw.
  const Json odd{{"cpu", 5}, {"gpu", nullptr}, {"ram", "16 GB"}, {"display", "1080p"}, {"render", 3}};
  EXPECT_TRUE(hardware_balance_verdict(odd, Json{{"ram_pct", "full"}}, gpu_bound(), Json::array()).empty());
}

TEST(HardwareVerdict, CaptureVerdictCarriesTheFindingsAndQuotesThem) {
  // 60 % lies between the ranges of the processor and card rules, so just the single module and
  // the 99 °C speak. The 120 frames of 16.6 ms match the average of about 60 FPS.
  const Json capture{{"stats", {{"fps_avg", 60.0}, {"gpu_bound_pct", 60.0}}},
                     {"ft", std::vector<double>(120, 16.6)},
                     {"sensor_stats", {{"cpu_temp", {{"max", 99}}}}},
                     {"context", {{"ram", {{"modules", 1}, {"gb", 32}}}}}};
  const Json verdict = build_session_verdict(capture, hardware_verdict_rule);
  EXPECT_EQ(titles(verdict["hardware"]), std::vector<std::string>({"La RAM trabaja en canal sencillo",
                                                                   "El enfriamiento limita el rendimiento"}));
  // The titles are joined with semicolons and lose their leading capital, while RAM inside the
  // title keeps its own.
  EXPECT_NE(verdict["text"].get<std::string>().find(
                "Hardware: la RAM trabaja en canal sencillo; el enfriamiento limita el rendimiento."),
            std::string::npos)
      << verdict["text"].get<std::string>();
}

}  // namespace
}  // namespace vq::verdict
