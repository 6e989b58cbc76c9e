/*
 * Builds captures from synthetic frames and checks what frame_bound_analysis concludes about who
 * limits them. Frames are sorted into card, processor or waiting by the busy share of their frame
 * time, the shares pick the class, and the medians fill the figures and the summary. Sensor
 * samples attached to the same capture then add causes to the explanation. A capture with too few
 * usable frames gets a reason instead of a class.
 */
#include "verdict/frame_bound.h"

#include <gtest/gtest.h>

#include <string>

namespace vq::verdict {
namespace {

using base::Json;

// Frames of 10 ms limited by the graphics card, by the processor, or by neither.
enum class Kind { gpu, cpu, wait };

// The limiting side is busy for 95 % of the frame and the other for 30 % or 40 %. A 10 ms card
// frame thus has 9.5 ms of card time and 4.0 ms of processor time; a waiting frame has 3.0 and
// 4.0.
void add_frames(CaptureSeries& s, Kind kind, std::size_t count, double ft = 10) {
  for (std::size_t i = 0; i < count; ++i) {
    s.ft.push_back(ft);
    s.gb.push_back(kind == Kind::gpu ? 0.95 * ft : 0.3 * ft);
    s.cb.push_back(kind == Kind::cpu ? 0.95 * ft : 0.4 * ft);
  }
}

CaptureSeries mix(std::size_t gpu, std::size_t cpu, std::size_t wait) {
  CaptureSeries s;
  add_frames(s, Kind::gpu, gpu);
  add_frames(s, Kind::cpu, cpu);
  add_frames(s, Kind::wait, wait);
  return s;
}

// Looks for a fragment, so a test need not repeat the whole sentence. The bound must already hold
// causes, since reading a const JSON object by key cannot add it.
bool has_cause(const Json& bound, std::string_view part) {
  for (const Json& cause : bound["causes"])
    if (cause.get<std::string>().find(part) != std::string::npos) return true;
  return false;
}

TEST(FrameBound, NeedsOneHundredTwentyFramesWithBothBusyTimes) {
  // Usable frames stay at 119: the frames of 250 ms and 0 ms and the one without a processor time
  // do not count towards the 120.
  CaptureSeries s = mix(119, 0, 0);
  add_frames(s, Kind::gpu, 5, 250);  // too long to be the pace of play
  add_frames(s, Kind::gpu, 5, 0);
  s.ft.push_back(10);
  s.gb.push_back(9.5);
  s.cb.push_back(std::nullopt);
  const Json bound = frame_bound_analysis(s, false);
  EXPECT_EQ(bound, (Json{{"ok", false},
                         {"why",
                          "Esta captura no trae GPU Busy / CPU Busy por cuadro (PresentMon "
                          "no los dio): no se puede saber quién limita."}}));
  EXPECT_EQ(frame_bound_analysis(s, true)["why"].get<std::string>().substr(0, 17), "This capture has ");

  // The lists may differ in length. Here 200 frame times meet 119 card times, so the frames past
  // the end of gb have no pair and the capture falls short.
  CaptureSeries no_gb = mix(200, 0, 0);
  no_gb.gb.resize(119);
  EXPECT_FALSE(frame_bound_analysis(no_gb, false)["ok"].get<bool>());

  // One more usable frame makes 120, which is enough.
  add_frames(s, Kind::gpu, 1);
  EXPECT_TRUE(frame_bound_analysis(s, false)["ok"].get<bool>());
}

TEST(FrameBound, ClassFollowsTheRoundedShares) {
  struct Case {
    std::size_t gpu, cpu, wait;
    const char* who;
    double gpu_pct;
  };
  // A share of 60 % names a single culprit. Below that, with waiting not dominant, the larger of
  // the card and processor shares decides the mixed class, as 400 against 450 gives mixed_cpu.
  const Case cases[] = {
      {600, 300, 100, "gpu", 60.0},
      {1499, 500, 501, "gpu", 60.0},  // 59.96 % is written 60.0 and
                                      // counts as 60
      {599, 300, 101, "mixed_gpu", 59.9},
      {300, 600, 100, "cpu", 30.0},
      {400, 450, 150, "mixed_cpu", 40.0},
      {300, 300, 400, "mixed_gpu", 30.0},  // a tie goes to the card
      {200, 200, 600, "cap", 20.0},
  };
  for (const Case& c : cases) {
    const Json bound = frame_bound_analysis(mix(c.gpu, c.cpu, c.wait), false);
    EXPECT_EQ(bound["who"], c.who) << c.gpu << "/" << c.cpu << "/" << c.wait;
    EXPECT_EQ(bound["gpu_pct"].get<double>(), c.gpu_pct);
  }
}

TEST(FrameBound, UnsteadyWaitingIsNotACap) {
  // 55 % waiting, but only 59 % of the frames near the median frame time.
  CaptureSeries s;
  // Of 1000 frames, 140 + 450 = 590 last 10 ms, so the median is 10 and 59 % lie near it. A cap
  // would hold frame times steady; without that, the card's 45 % against the processor's 0 %
  // decides.
  add_frames(s, Kind::wait, 140, 10);
  add_frames(s, Kind::wait, 410, 20);
  add_frames(s, Kind::gpu, 450, 10);
  const Json bound = frame_bound_analysis(s, false);
  EXPECT_EQ(bound["wait_pct"].get<double>(), 55.0);
  EXPECT_EQ(bound["flat"], 59);
  EXPECT_EQ(bound["who"], "mixed_gpu");
}

TEST(FrameBound, ABusyTimeOfNinetyPercentLimitsTheFrameTheCardFirst) {
  CaptureSeries s;
  // Both sides reach 90 % of the 10 ms, and the processor is even busier, yet the frames count for
  // the card. The limit is inclusive: 9.0 of 10 is enough.
  for (int i = 0; i < 120; ++i) {
    s.ft.push_back(10);
    s.gb.push_back(9.0);
    s.cb.push_back(9.5);
  }
  const Json bound = frame_bound_analysis(s, true);
  EXPECT_EQ(bound["gpu_pct"].get<double>(), 100.0);
  EXPECT_EQ(bound["title"], "The graphics card (GPU) is the limit");
}

TEST(FrameBound, MediansAreTheUpperMiddleValues) {
  CaptureSeries s;
  add_frames(s, Kind::gpu, 60, 10);
  add_frames(s, Kind::gpu, 60, 20);
  // With 60 frames of 10 ms and 60 of 20 ms, the value at index 60 is taken, not the mean of 15.
  // The possible FPS follow from the busy medians: 1000 / 19 = 52.6, written 53, and 1000 / 8 =
  // 125.
  const Json bound = frame_bound_analysis(s, false);
  EXPECT_EQ(bound["ft_ms"].get<double>(), 20.0);
  EXPECT_EQ(bound["gpu_ms"].get<double>(), 19.0);
  EXPECT_EQ(bound["cpu_ms"].get<double>(), 8.0);
  EXPECT_EQ(bound["gpu_fps"], 53);
  // The type is checked besides the value, because these figures are to be written as whole
  // numbers and not as 53.0.
  EXPECT_TRUE(bound["gpu_fps"].is_number_integer() && bound["flat"].is_number_integer());
  EXPECT_EQ(bound["cpu_fps"], 125);
  EXPECT_EQ(bound["summary"],
            "Cada cuadro tardó 20.0 ms (50 FPS). El procesador trabajó 8.0 ms de ese tiempo (40 %) "
            "y la tarjeta 19.0 ms (95 %). Cuadros limitados por la GPU: 100 %; por el CPU: 0 %; "
            "por ninguno (esperando): 0 %.");
}

// The keys are pointers to members of SensorSample, so a test sets just the readings it names and
// the others stay unread.
SensorSample sample(std::initializer_list<std::pair<SampleReading, double>> readings) {
  SensorSample s;
  for (const auto& [key, value] : readings) s.*key = value;
  return s;
}

TEST(FrameBound, GraphicsCardCausesComeFromTheSamples) {
  CaptureSeries s = mix(200, 0, 0);
  // The expected texts come from both samples: 7.3 GB lies midway between 7.4 and 7.2, and the
  // clock falls from the middle value of 1700 to the lowest of 1400. The hotspot of 80 overrides
  // the card temperature of 90, so no heat cause appears.
  s.samples = {sample({{&SensorSample::gpu_util, 99},
                       {&SensorSample::vram_gb, 7.4},
                       {&SensorSample::gpu_clock, 2000},
                       {&SensorSample::gpu_hotspot, 80},
                       {&SensorSample::gpu_temp, 90}}),
               sample({{&SensorSample::vram_gb, 7.2}, {&SensorSample::gpu_clock, 1400}})};
  s.context.vram_total_gb = 8;
  const Json bound = frame_bound_analysis(s, false);
  EXPECT_TRUE(has_cause(bound, "La tarjeta gráfica es la que marca el ritmo"));
  EXPECT_TRUE(has_cause(bound, "(7.3 de 8 GB)"));
  EXPECT_TRUE(has_cause(bound, "Su reloj bajó de 1700 a 1400 MHz"));
  EXPECT_FALSE(has_cause(bound, "°C"));  // the hotspot, when read, decides
  EXPECT_TRUE(has_cause(bound, "solo necesitó 4.0 ms por cuadro: por sí solo podría dar unos 250"));

  s.samples[0].gpu_util.reset();  // memory use with no card load read: no memory cause
  EXPECT_FALSE(has_cause(frame_bound_analysis(s, false), "VRAM"));
  s.samples[0].gpu_util = 99;
  // Without the total, the memory in use cannot be judged as a share, so the cause goes away
  // again.
  s.context.vram_total_gb.reset();
  EXPECT_FALSE(has_cause(frame_bound_analysis(s, false), "VRAM"));
}

TEST(FrameBound, ProcessorCausesNameTheHeaviestOtherPrograms) {
  CaptureSeries s = mix(0, 200, 0);
  // Programs are named from a load of 3 upwards, in the order they are first met and three at the
  // most. That drops tiny at 2.9, lists obs once, and leaves out steam, which comes fourth despite
  // its 9. The 9 % in the text is the mean of the bg_cpu readings 10 and 8.
  auto first = sample({{&SensorSample::bg_cpu, 10}, {&SensorSample::game_cpu, 1}});
  first.bg_top = {{"chrome", 5}, {"tiny", 2.9}, {"obs", 4}};
  auto second = sample({{&SensorSample::bg_cpu, 8}, {&SensorSample::ram_pct, 91}});
  second.bg_top = {{"obs", 6}, {"discord", 3}, {"steam", 9}};
  s.samples = {first, second};
  const Json bound = frame_bound_analysis(s, false);
  ASSERT_EQ(bound["who"], "cpu");
  const Json expected = Json::array({
      "El procesador es el que marca el ritmo: la tarjeta termina antes y espera a que el juego le "
      "mande el siguiente cuadro. En VQ esto depende de los hilos principal y de render del juego, "
      "de la velocidad y latencia de la RAM, del reloj del procesador y de lo que le quitan otros "
      "programas.",
      "Tu tarjeta solo necesitó 3.0 ms por cuadro (podría dar unos 333 FPS): subir gráficos o usar "
      "un modo de DLSS de más calidad casi no cuesta FPS, y bajarlos no da más.",
      "Otros programas usaron en promedio el 9 % del procesador (chrome, obs, discord): ciérralos "
      "o activa «Frenar las apps en segundo plano mientras juegas» en Optimizar → Modo juego.",
      "La RAM llegó al 91 %: Windows empieza a pasar memoria al disco.",
      "El juego usó en promedio el 1 % de todo el procesador: en VQ uno o dos hilos (el principal "
      "y el de render) marcan el límite aunque el total se vea bajo.",
      "Qué ayuda: XMP/EXPO activado en la BIOS, hilos de render del juego bien puestos "
      "(Optimizar), cerrar apps en segundo plano, plan de energía Equilibrado sin ahorro en turbo, "
      "PCI Express ni USB (compatible con Windows Thread Director) y, en procesadores X3D, que el "
      "juego quede en el CCD con caché 3D.",
  });
  EXPECT_EQ(bound["causes"], expected);

  // The share comes from bg_cpu and not from the lists, so the sentence stays and just loses its
  // names in brackets.
  s.samples[0].bg_top.clear();
  s.samples[1].bg_top.clear();
  EXPECT_TRUE(has_cause(frame_bound_analysis(s, false), "el 9 % del procesador: ciérralos"));
}

}  // namespace
}  // namespace vq::verdict
