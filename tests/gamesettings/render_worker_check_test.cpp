/*
 * Derives a recommended number of render threads from the processor's layout and judges the
 * configured number against it. render_worker_facts gives the kind of processor, its usable cores,
 * the recommendation and the accepted range, all held under the file's maximum.
 * render_worker_check builds on the same facts and adds a status and a Spanish explanation for the
 * row on screen. Where the layout is unknown, the row turns gray instead of guessing.
 */
#include "gamesettings/render_worker_check.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

using base::Json;

Json parsed(const char* text) { return *base::parse_json(text); }

TEST(RenderWorkerCheck, FactsFollowTheProcessor) {
  // With SMT, 16 fast threads count as 8 cores; one is left free, so 7 is recommended and 6 to 8
  // accepted. A hybrid or two-part processor may use all 8 fast cores. A maximum of 4 pulls all
  // three numbers down to 4, and with one core none of them drops below 1.
  const struct {
    const char* topology;
    std::int64_t maximum;
    const char* kind;
    std::int64_t cores, rec, lo, hi;
  } cases[] = {
      {R"({"fast_threads":16,"smt":true})", 16, "same", 8, 7, 6, 8},
      {R"({"fast_cores":8,"hybrid":true})", 16, "hybrid", 8, 8, 7, 8},
      {R"({"fast_cores":8,"ccds":2,"ccd_kind":"x3d"})", 16, "ccd", 8, 8, 6, 8},
      {R"({"fast_cores":8})", 4, "same", 8, 4, 4, 4},
      {R"({"fast_cores":1})", 16, "same", 1, 1, 1, 1},
      {R"({"fast_threads":1,"smt":true})", 16, "same", 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    const std::optional<WorkerFacts> facts = render_worker_facts(parsed(c.topology), c.maximum);
    ASSERT_TRUE(facts) << c.topology;
    EXPECT_EQ(facts->kind, c.kind) << c.topology;
    EXPECT_EQ((std::vector<std::int64_t>{facts->cores, facts->rec, facts->lo, facts->hi}),
              (std::vector<std::int64_t>{c.cores, c.rec, c.lo, c.hi}))
        << c.topology;
  }
  // The total core count does not say how many cores are fast, so it gives no facts. A topology
  // that is no object gives none either.
  EXPECT_FALSE(render_worker_facts(parsed(R"({"cores":8})"), 16));
  EXPECT_FALSE(render_worker_facts(Json(3), 16));
}

// A null range means the file states no bounds, and 16 then serves as the maximum.
Json check(const char* value, const char* topology, Json range = nullptr) {
  Json entry = Json::object({{"key", "RendererWorkerCount"}, {"value", value}, {"range", std::move(range)}});
  return render_worker_check(entry, Json::object({{"topo", parsed(topology)}}));
}

TEST(RenderWorkerCheck, JudgesTheCurrentCount) {
  const char* smt = R"({"cores":8,"threads":16,"fast_threads":16,"smt":true})";
  // Of these only 7, the recommended number, is green. 8 is still within the accepted 6 to 8 but
  // yellow, more threads than cores are red, too few or automatic-looking values are yellow, and
  // text that is no number is gray.
  const std::pair<const char*, const char*> cases[] = {
      {"7", "green"},  {"8", "yellow"},  {"16", "red"}, {"4", "yellow"},
      {"0", "yellow"}, {"-1", "yellow"}, {"x", "gray"}, {"17", "red"},
  };
  for (const auto& [value, status] : cases) EXPECT_EQ(check(value, smt)["status"], status) << value;

  const Json row = check("16", smt);
  EXPECT_EQ(row["rec"], "7 (tus 8 núcleos físicos menos 1)");
  // The whole text is compared because it is joined from pieces: processor, counting rule,
  // recommendation, then what the current number causes.
  EXPECT_EQ(row["detail"],
            "Tu CPU: 8 núcleos físicos · 16 hilos. Núcleos físicos: 8. El juego reparte cada cuadro entre "
            "los hilos de "
            "render y espera al más lento: se cuenta un hilo por núcleo físico (dos en el mismo núcleo con "
            "Hyper-Threading/SMT se estorban) y se deja un núcleo libre para el hilo principal del juego y "
            "Windows. "
            "Recomendado: 7 (correcto de 6 a 8). Con 16 hay más hilos de render que núcleos físicos: "
            "comparten núcleo "
            "(Hyper-Threading/SMT) y le quitan tiempo al hilo principal del juego, lo que causa tirones y "
            "baja el 1% "
            "low. Optimizar lo cambia a 7.");
  EXPECT_EQ(row["ok_lo"], 6);
  EXPECT_EQ(row["ok_hi"], 8);
  EXPECT_EQ(row["why_short"],
            "Un hilo de render por núcleo físico, y uno libre para el hilo principal del juego y Windows.");
  // At the recommended number the sentence about the current value is left out.
  EXPECT_EQ(check("7", smt)["detail"].get<std::string>().find("Con 7"), std::string::npos);
}

TEST(RenderWorkerCheck, TheFilesRangeLimitsTheRecommendation) {
  // Eight cores alone would give 7, but the file's maximum of 4 lowers it. 6 is red for exceeding
  // that maximum, not for exceeding the cores.
  const Json row = check("6", R"({"cores":8,"fast_cores":8})", Json::array({1.0, 4.0}));
  EXPECT_EQ(row["status"], "red");
  const std::string detail = row["detail"].get<std::string>();
  EXPECT_NE(detail.find(
                "Recomendado: 4. El juego acepta como máximo 4. 6 supera el máximo que acepta el juego (4)."),
            std::string::npos)
      << detail;
  // A bound of 0 leaves the judgement at 16 while the range shown is computed with 1.
  const Json zero = check("7", R"({"cores":8,"fast_cores":8})", Json::array({-1.0, 0.0}));
  EXPECT_EQ(zero["status"], "green");
  EXPECT_EQ(zero["ok_lo"], 1);
  EXPECT_EQ(zero["ok_hi"], 1);
}

TEST(RenderWorkerCheck, WithoutATopologyTheRowIsGray) {
  // Compared as a whole, so the gray row must also lack the ok_lo, ok_hi and why_short members.
  const Json row = check("8", "{}");
  EXPECT_EQ(row, parsed(R"j({"key":"RendererWorkerCount","value":"8","status":"gray",
      "rec":"Hasta 16 (máximo del archivo)","detail":"No pude leer la topología de tu CPU. "})j"));
  // Only the 6 fast cores count, so 8 threads are too many despite 14 cores in all.
  const Json hybrid = check("8", R"({"cores":14,"fast_cores":6,"hybrid":true,"note":"Nota."})");
  EXPECT_EQ(hybrid["status"], "red");
  EXPECT_NE(hybrid["detail"].get<std::string>().find(". Nota. P-cores: 6."), std::string::npos);
}

}  // namespace
}  // namespace vq::gamesettings
