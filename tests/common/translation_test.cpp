/*
 * Checks how Spanish texts are turned into English from a table of rows. build_translation_table
 * sorts the rows into exact texts, templates with numbered placeholders and anchors, which are
 * rows long enough to be looked for inside a text; a Translator then applies them and caches its
 * answers. The tests go from whole matches to pieces inside unknown sentences, then to
 * translate_json, which carries the same rules through nested replies. Many tests share one
 * Translator on a small table; the rest use their own, the shipped table or a file of reference
 * cases.
 */
#include "common/translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8.h"

namespace vq::common {
namespace {

base::Json row(std::string_view spanish, std::string_view english) {
  return base::Json::array({spanish, english});
}

// Rows of the shipped table, with the shipped key sets.
base::Json test_document() {
  base::Json entries = base::Json::array();
  entries.push_back(row("Menos jalones: {0} % menos tirones notorios por minuto.",
                        "Fewer hitches: {0} % fewer noticeable stutters per minute."));
  entries.push_back(
      row("Cuadros de {0} ms o más (lo normal fue {1} ms); el peor duró {2} ms. Por origen: {3}.",
          "Frames of {0} ms or more (normal was {1} ms); the worst lasted {2} ms. By source: {3}."));
  entries.push_back(row(" (monitor {0})", " (monitor {0})"));
  entries.push_back(row("Desconocido", "Unknown"));
  entries.push_back(row("Sin datos", "No data"));
  entries.push_back(row("Listo", "Done"));
  entries.push_back(row("Alto", "High"));
  entries.push_back(row("Bajo", "Low"));
  entries.push_back(row("Sí", "Yes"));
  entries.push_back(row("GPU", "GPU"));
  entries.push_back(row(" y ", " and "));
  entries.push_back(row("Driver NVIDIA", "NVIDIA driver"));
  entries.push_back(row("Temperatura de {0}", "{0} temperature"));
  // The next four entries must add nothing: three are malformed and one is a repeat, which leaves
  // the 13 rows above.
  entries.push_back(5);                              // not a row
  entries.push_back(base::Json::array({"solo"}));    // too short
  entries.push_back(base::Json::array({1, "uno"}));  // Spanish not a text
  entries.push_back(row("Listo", "Done"));           // listed twice with the same English
  base::Json document = base::Json::object();
  document["entries"] = std::move(entries);
  document["skip_keys"] = base::Json::array({"id", "path", "profile", 3});
  document["code_keys"] = base::Json::array({"status", "level"});
  // Counted in characters of literal text: Desconocido (11) and Sin datos (9) can be found inside
  // a text, Listo (5) and Alto (4) cannot.
  document["min_anchor"] = 7;
  return document;
}

const Translator& translator() {
  // Built once, on first use, and shared by the tests that go through tr, so its cache carries
  // texts from one test to the next; results must not depend on test order.
  static const Translator instance(build_translation_table(test_document()));
  return instance;
}

std::string tr(std::string_view text) { return translator().translate_text(text); }

// a + b, written so that GCC 12 sees no false overflow in the inlined operator+.
std::string join(std::string_view a, std::string_view b) {
  std::string out(a);
  out.append(b);
  return out;
}

TEST(TranslationTable, Building) {
  const TranslationTable table = build_translation_table(test_document());
  EXPECT_EQ(table.templates.size(), 13u);
  EXPECT_EQ(table.exact.at("Listo"), "Done");
  // A row with a placeholder is matched through its pieces, so it stays out of the exact map, even
  // though both its sides are the same.
  EXPECT_FALSE(table.exact.contains(" (monitor {0})"));
  const TranslationTemplate& first = table.templates[0];
  // A template with n placeholders has n + 1 pieces: {0} splits the first row into the text before
  // it and the text after it.
  ASSERT_EQ(first.pieces.size(), 2u);
  EXPECT_EQ(first.placeholders, (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(first.pieces[0], U"Menos jalones: ");
  // The index key is the first four characters of a template's first piece, and the value lists
  // positions in templates, here 0 for the first row and 2 for the third.
  EXPECT_EQ(table.prefix_index.at(U"Meno"), (std::vector<std::size_t>{0}));
  EXPECT_EQ(table.prefix_index.at(U" (mo"), (std::vector<std::size_t>{2}));
  EXPECT_FALSE(table.prefix_index.contains(U""));
  EXPECT_TRUE(table.skip_keys.contains("profile"));
  // The 3 in skip_keys is not a text and is dropped, leaving id, path and profile.
  EXPECT_EQ(table.skip_keys.size(), 3u);
  // Anchors: begin and end with literal text, at least seven literal characters; largest first.
  ASSERT_FALSE(table.anchors.empty());
  // front() needs a non-empty list, hence the ASSERT before it. The row with four placeholders
  // comes first because its pieces add up to the most literal characters.
  EXPECT_EQ(table.templates[table.anchors.front().position].english,
            "Frames of {0} ms or more (normal was {1} ms); the worst lasted {2} ms. By source: {3}.");
  for (const auto& anchor : table.anchors) {
    EXPECT_NE(table.templates[anchor.position].english,
              "Unknown "
              "temperature");
  }
}

TEST(TranslationTable, Placeholders) {
  base::Json document = base::Json::object();
  // A placeholder needs digits between its braces: {}, {x} and a brace left open stay literal
  // text. The long run of nines does not fit in 64 bits and is recorded as 0.
  document["entries"] =
      base::Json::array({row("a{}b{x}c{12}d{", "z"), row("{99999999999999999999999} x", "{0} y")});
  const TranslationTable table = build_translation_table(document);
  ASSERT_EQ(table.templates.size(), 2u);
  EXPECT_EQ(table.templates[0].pieces, (std::vector<std::u32string>{U"a{}b{x}c", U"d{"}));
  EXPECT_EQ(table.templates[0].placeholders, (std::vector<std::uint64_t>{12}));
  EXPECT_EQ(table.templates[1].placeholders, (std::vector<std::uint64_t>{0}));
  EXPECT_TRUE(table.anchors.size() == 1);  // the second starts with a placeholder
}

TEST(Translation, ExactRows) {
  EXPECT_EQ(tr("Sí"), "Yes");
  // The score counts characters, not bytes: Sí takes three bytes in UTF-8 and scores 2.
  EXPECT_EQ(translator().translate("Sí").score, 2u);
  EXPECT_EQ(tr("x"), "x");
  EXPECT_EQ(tr("12 %"), "12 %");
  EXPECT_EQ(translator().translate("12 %").score, 0u);
}

TEST(Translation, CaseOfTheFirstLetter) {
  EXPECT_EQ(tr("Alto"), "High");
  // The table holds Alto; a small first letter still finds it, and the English then starts small
  // too.
  EXPECT_EQ(tr("alto"), "high");
  // Here the small letter is not carried over: the English starts with an acronym, which would
  // otherwise turn into nVIDIA.
  EXPECT_EQ(tr("driver NVIDIA"), "NVIDIA driver");
  // The first letter alone may differ in case; ALTO differs in the other three as well and stays.
  EXPECT_EQ(tr("ALTO"), "ALTO");
}

TEST(Translation, SurroundingWhitespace) { EXPECT_EQ(tr("  Alto  "), "  High  "); }

TEST(Translation, FinalFullStops) {
  EXPECT_EQ(tr("Listo."), "Done.");
  // The stops are taken off, the rest is looked up, and a single stop goes back on, so three
  // become one.
  EXPECT_EQ(tr("Sin datos..."), "No data.");
}

TEST(Translation, ManyFinalFullStopsStayAsTheyAre) {
  // Past eight final full stops none is set aside; the known piece at the start is still replaced.
  const std::string dots(100000, '.');
  EXPECT_EQ(tr(join("Sin datos", dots)), join("No data", dots));
  // Eight is the last count that is set aside, and eight stops come back as one; with nine, the
  // text keeps its nine.
  EXPECT_EQ(tr(join("Sin datos", std::string(8, '.'))), "No data.");
  EXPECT_EQ(tr(join("Sin datos", std::string(9, '.'))), join("No data", std::string(9, '.')));
  EXPECT_EQ(tr(join("Listo", dots)), join("Listo", dots));  // too short to be looked for inside a text
}

TEST(Translation, Segments) {
  EXPECT_EQ(tr("Alto: Bajo"), "High: Low");
  EXPECT_EQ(tr("Alto, Bajo"), "High, Low");
  EXPECT_EQ(tr("Alto · Bajo"), "High · Low");
  EXPECT_EQ(tr("Alto\n\nBajo"), "High\n\nLow");
  // Without its blank the mark does not separate, and Alto and Bajo, with four letters each, are
  // too short to be looked for inside a text.
  EXPECT_EQ(tr("Alto:Bajo"), "Alto:Bajo");
  EXPECT_EQ(tr("Alto,Bajo"), "Alto,Bajo");
  EXPECT_EQ(tr("Alto·Bajo"), "Alto·Bajo");
  EXPECT_EQ(tr("Sin datos; Desconocido"), "No data; Unknown");
  EXPECT_EQ(tr("Alto. Bajo"), "High. Low");
}

TEST(Translation, Templates) {
  EXPECT_EQ(tr("Menos jalones: 12 % menos tirones notorios por minuto."),
            "Fewer hitches: 12 % fewer noticeable stutters per minute.");
  // The value of a placeholder is translated too: alto becomes high on its way into the English.
  EXPECT_EQ(tr("Menos jalones: alto % menos tirones notorios por minuto."),
            "Fewer hitches: high % fewer noticeable stutters per minute.");
  EXPECT_EQ(tr("Cuadros de 50 ms o más (lo normal fue 7 ms); el peor duró 120 ms. Por origen: GPU."),
            "Frames of 50 ms or more (normal was 7 ms); the worst lasted 120 ms. By source: GPU.");
  // Values are placed by number and not by position, so GPU moves from the end of the Spanish to
  // the start of the English.
  EXPECT_EQ(tr("Temperatura de GPU"), "GPU temperature");
}

// The letters the table accounts for: all of them when every word is covered, none of an unknown
// word or of a value too short to be translated.
TEST(Translation, LettersTellWhatTheTableLeftAsItWas) {
  const auto letters = [](std::string_view text) { return translator().translate(text).letters; };
  EXPECT_EQ(letters("Alto: Bajo"), letter_count("Alto: Bajo"));
  EXPECT_EQ(letters("  Listo."), 5U);
  EXPECT_EQ(letters("Temperatura de 12"), letter_count("Temperatura de 12"));
  EXPECT_EQ(letters("Temperatura de alto"), letter_count("Temperatura de alto"));
  // The template accounts for its own 13 letters, while the two of ab stay uncounted: 13 of 15.
  EXPECT_EQ(letters("Temperatura de ab"), letter_count("Temperatura de"));
  // The anchored row in the middle counts its 11 letters; Perfil and hoy are unknown and add
  // nothing.
  EXPECT_EQ(letters("Perfil Desconocido hoy"), letter_count("Desconocido"));
  EXPECT_EQ(letters("texto ajeno"), 0U);
}

TEST(Translation, AnchoredPieces) {
  EXPECT_EQ(tr("Perfil Desconocido hoy"), "Perfil Unknown hoy");
  // An anchor must end where the word ends: Desconocido followed by s is another word and stays.
  EXPECT_EQ(tr("Perfil Desconocidos hoy"), "Perfil Desconocidos hoy");
  EXPECT_EQ(tr("Desconocidos"), "Desconocidos");
}

TEST(Translation, TemplateInsideAnUnknownSentence) {
  // The template contains a colon and a blank itself, so cutting this text at its separators
  // before looking for the template would tear it apart.
  EXPECT_EQ(tr("Informe: Menos jalones: 3 % menos tirones notorios por minuto. Fin"),
            "Informe: Fewer hitches: 3 % fewer noticeable stutters per minute. Fin");
}

TEST(Translation, CacheGivesTheSameResults) {
  // The shared translator may already hold Alto from another test, which would spoil the counts,
  // so this one starts with an empty cache.
  const Translator fresh(build_translation_table(test_document()));
  EXPECT_EQ(fresh.translate_text("Alto"), "High");
  const std::size_t after_first = fresh.cache_size();
  EXPECT_EQ(fresh.translate_text("Alto"), "High");
  EXPECT_EQ(fresh.cache_size(), after_first);
  // Different texts, ten more than the limit, put the cache under pressure; whether or not Alto
  // was dropped meanwhile, its translation must still be right afterwards.
  for (std::size_t i = 0; i < Translator::kCacheLimit + 10; ++i)
    fresh.translate(join("n", std::to_string(i)));
  EXPECT_LE(fresh.cache_size(), Translator::kCacheLimit);
  EXPECT_EQ(fresh.translate_text("Alto"), "High");
  EXPECT_EQ(fresh.translate_text("  Alto  "), "  High  ");
}

TEST(Translation, ManyThreads) {
  const Translator shared(build_translation_table(test_document()));
  std::vector<std::thread> threads;
  // One slot per thread, and the vector is not resized while they run, so no two threads write to
  // the same string and what they contend for is the translator's cache.
  std::vector<std::string> results(8);
  for (std::size_t t = 0; t < results.size(); ++t) {
    threads.emplace_back([&, t] {
      // The blanks after the colon run from 1 to 7, so the threads ask for the same seven texts
      // over and over and meet in the cache.
      for (int i = 0; i < 200; ++i)
        results[t] = shared.translate_text("Alto:" + std::string(1 + i % 7, ' ') + "Bajo");
    });
  }
  for (auto& thread : threads) thread.join();
  // Each slot holds its last round, i = 199: 199 % 7 = 3, hence four blanks before the second
  // word. Six characters cover High, the colon and the first blank.
  for (const auto& result : results) EXPECT_EQ(result.substr(0, 6), "High: ");
}

TEST(Translation, HostileTextsEnd) {
  // Long texts of known pieces and of separators translate without exhausting the stack.
  std::string pieces;
  for (int i = 0; i < 3000; ++i) pieces += "Desconocido ";
  EXPECT_FALSE(tr(pieces).empty());
}

TEST(Translation, HostileSentences) {
  std::string stops;
  // 20000 sentences in one text: recursion with a level for each sentence would go very deep.
  // Comparing the first 12 characters is enough to see that two sentences were translated.
  for (int i = 0; i < 20000; ++i) stops += "Alto. ";
  EXPECT_EQ(tr(stops).substr(0, 12), "High. High. ");
}

TEST(Translation, HostileBlanks) {
  // The table has a row for y between two blanks, but its three characters are below min_anchor,
  // so the text comes back unchanged. Rescanning one run of blanks from each of its positions
  // would cost about 50000 × 50000 / 2 = 1.25 billion steps.
  const std::string ands(50000, ' ');
  EXPECT_EQ(tr("a" + ands + "y" + ands + "b"), "a" + ands + "y" + ands + "b");
}

TEST(TranslateJson, Objects) {
  base::Json reply = base::Json::object();
  reply["ok"] = true;
  reply["msg"] = "Listo";
  const base::Json out = translator().translate_json(reply);
  EXPECT_EQ(out["ok"], true);
  EXPECT_EQ(out["msg"], "Done");
  EXPECT_EQ(out.begin().key(), "ok");
}

TEST(TranslateJson, SkipAndCodeKeys) {
  base::Json reply = base::Json::object();
  reply["id"] = "Alto";
  reply["path"] = "Alto";
  // Everything below a skipped key is left alone, nested values too: the list and the object
  // inside it come back equal.
  reply["profile"] = base::Json::array({"Alto", base::Json::object({{"x", "Alto"}})});
  reply["status"] = "green";
  reply["level"] = "";
  // Values are translated and keys are not, so the key Alto survives with High as its value.
  reply["Alto"] = "Alto";
  const base::Json out = translator().translate_json(reply);
  EXPECT_EQ(out["id"], "Alto");
  EXPECT_EQ(out["path"], "Alto");
  EXPECT_EQ(out["profile"], reply["profile"]);
  EXPECT_EQ(out["status"], "green");
  EXPECT_EQ(out["level"], "");
  EXPECT_EQ(out["Alto"], "High");
  base::Json unknown = base::Json::object();
  // A code key does not shut translation out: green has no row and stays, Desconocido has one and
  // is translated, also inside a list.
  unknown["status"] = "Desconocido";
  EXPECT_EQ(translator().translate_json(unknown)["status"], "Unknown");
  base::Json list = base::Json::object();
  list["status"] = base::Json::array({"green", "Desconocido"});
  EXPECT_EQ(translator().translate_json(list)["status"], base::Json::array({"green", "Unknown"}));
}

TEST(TranslateJson, Lists) {
  // A text between two numbers is left alone, but one at the front before a number is translated;
  // a number somewhere in the list is not enough to exempt it.
  const base::Json series = base::Json::array({1, "Alto", 2});
  EXPECT_EQ(translator().translate_json(series), series);
  EXPECT_EQ(translator().translate_json(base::Json::array({"Alto", 1})), base::Json::array({"High", 1}));
  EXPECT_EQ(translator().translate_json(base::Json::array({true, "Alto", false})),
            base::Json::array({true, "Alto", false}));
  // An empty list has no item to judge by and must simply come back empty.
  EXPECT_EQ(translator().translate_json(base::Json::array()), base::Json::array());
  EXPECT_EQ(translator().translate_json(base::Json("Alto")), "High");
  EXPECT_EQ(translator().translate_json(base::Json(nullptr)), nullptr);
  EXPECT_EQ(translator().translate_json(base::Json(2.5)), 2.5);
}

}  // namespace
}  // namespace vq::common

namespace vq::common {
namespace {

TEST(ShippedTable, IsEmbeddedAndUsed) {
  // The free functions use the table built into the program, with its own skip keys, so these
  // checks also fail if that table is not loaded.
  EXPECT_EQ(translate_text("Sí"), "Yes");
  EXPECT_EQ(translate_text("Cómo"), "How");
  EXPECT_EQ(translate_text("Ver instrucciones"), "See instructions");
  EXPECT_EQ(translate_text("texto que no está en la tabla"), "texto que no está en la tabla");
  base::Json reply = base::Json::object();
  reply["status"] = "green";
  reply["id"] = "Listo";
  reply["msg"] = "Listo.";
  const base::Json out = translate_json(reply);
  EXPECT_EQ(out["status"], "green");
  EXPECT_EQ(out["id"], "Listo");
  EXPECT_EQ(out["msg"], "Done.");
}

// Rows the pages and the reports are written around, exactly as the table must hold them: each
// Spanish text, placeholders and blanks included, gives its English text.
TEST(ShippedTable, HoldsItsCornerstoneRows) {
  // The placeholders are passed in as ordinary text: {0} becomes the value of its own placeholder
  // and comes out again in the English. Blanks at the ends must survive as well.
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"Menos jalones: {0} % menos tirones notorios por minuto.",
       "Fewer hitches: {0} % fewer noticeable stutters per minute."},
      {"Cuadros de {0} ms o más (lo normal fue {1} ms); el peor duró {2} ms. Por origen: {3}.",
       "Frames of {0} ms or more (normal was {1} ms); the worst lasted {2} ms. By source: {3}."},
      {" (monitor {0})", " (monitor {0})"},
      {"Desconocido", "Unknown"},
      {"Sin datos", "No data"},
      {"Listo", "Done"},
      {"Alto", "High"},
      {"Sí", "Yes"},
      {"GPU", "GPU"},
      {" y ", " and "},
      {"Driver NVIDIA", "NVIDIA driver"},
  };
  for (const auto& [spanish, english] : rows) EXPECT_EQ(translate_text(spanish), english) << spanish;
}

// Texts the program composes from pieces, as they reach an English page: each comes out whole in
// English, with no Spanish piece left between the translated ones.
TEST(ShippedTable, ComposedTextsReadWhole) {
  // The cases cover joints where a piece could slip through: one against several (1 ajuste, 8
  // ajustes), a value that is itself a known text, two blanks in a row, and lists inside a
  // sentence. File names and numbers have to come through unchanged. Adjacent literals form one
  // text, so a blank lost at a line end would change the case.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"¿Cambiar en la configuración global de NVIDIA: Modo de control de energía → Preferir rendimiento "
       "máximo?",
       "Change in the NVIDIA global settings: Power management mode → Prefer maximum performance?"},
      {"Normal  (valor de fábrica)", "Normal  (factory default)"},
      {"Modo de baja latencia: Aplicado en la configuración global: Modo de baja latencia → Activado. "
       "Reinicia "
       "el juego si está abierto.",
       "Low latency mode: Applied in the global settings: Low latency mode → Enabled. Restart the game if it "
       "is "
       "open."},
      {"8 ajustes del juego en s.1.0.cod25.txt0 y s.1.0.cod25.txt1",
       "8 game settings in s.1.0.cod25.txt0 and s.1.0.cod25.txt1"},
      {"1 ajuste del juego en s.1.0.cod25.txt0", "1 game setting in s.1.0.cod25.txt0"},
      {"Listo: volviste al estado inicial (1 punto deshecho, 3 valores restaurados).",
       "Done: you went back to the starting state (1 point undone, 3 values restored)."},
      {"Tu BIOS tiene 1 mes. No se pudo confirmar con el fabricante si hay una más nueva: revísalo con el "
       "botón si quieres estar al día.",
       "Your BIOS is 1 month old. Whether there is a newer one could not be confirmed with the maker: check "
       "it with the button if you want to be up to date."},
      {"Tu BIOS tiene unos 27 meses (09/2024). Es probable que el fabricante haya publicado una versión más "
       "nueva con correcciones de estabilidad, memoria o seguridad. Compruébalo en la página de soporte de "
       "tu "
       "placa. Actualiza solo desde la página oficial de tu placa, con el equipo conectado a la corriente y "
       "sin "
       "interrumpir el proceso; después revisa que XMP/EXPO y Secure Boot sigan activados.",
       "Your BIOS is about 27 months old (09/2024). The maker has probably published a newer version with "
       "stability, memory or security fixes. Check it on your board's support page. Update only from your "
       "board's official page, with the PC plugged in and without interrupting the process; afterwards check "
       "that XMP/EXPO and Secure Boot are still on."},
      {"Tu CPU: 8 núcleos físicos · 16 hilos. Núcleos físicos: 8. El juego reparte cada cuadro entre los "
       "hilos "
       "de render y espera al más lento: se cuenta un hilo por núcleo físico (dos en el mismo núcleo con "
       "Hyper-Threading/SMT se estorban) y se deja un núcleo libre para el hilo principal del juego y "
       "Windows. "
       "Recomendado: 7 (correcto de 6 a 8). Con 12 hay más hilos de render que núcleos físicos: comparten "
       "núcleo (Hyper-Threading/SMT) y le quitan tiempo al hilo principal del juego, lo que causa tirones y "
       "baja el 1% low. Optimizar lo cambia a 7.",
       "Your CPU: 8 physical cores · 16 threads. Physical cores: 8. The game splits each frame among the "
       "render "
       "threads and waits for the slowest: one thread is counted per physical core (two on the same core "
       "with "
       "Hyper-Threading/SMT get in each other's way) and one core is left free for the game's main thread "
       "and "
       "Windows. Recommended: 7 (right from 6 to 8). With 12 there are more render threads than physical "
       "cores: they share cores (Hyper-Threading/SMT) and take time from the game's main thread, which "
       "causes "
       "stutters and lowers the 1% low. Optimize changes it to 7."},
      {"Liberado: otro PresentMon. Windows no dejó cerrar: CapFrameX. VQ Control intentará leer los FPS por "
       "otro camino.",
       "Released: another PresentMon. Windows would not let us close: CapFrameX. VQ Control will try to read "
       "the FPS another way."},
      {"La tarjeta gráfica está bajando su velocidad: límite de potencia, freno de potencia (psu).",
       "The graphics card is lowering its speed: power limit, power brake (PSU)."},
      {"El procesador es bastante limitado para las capacidades de tu GPU a 1440p. Si quieres aprovecharla "
       "al "
       "máximo, la mejora con más impacto sería un CPU con más rendimiento por núcleo (idealmente un Ryzen "
       "X3D).",
       "The processor is quite limiting for what your GPU can do at 1440p. To get the most out of it, the "
       "upgrade with the most impact would be a CPU with more performance per core (ideally a Ryzen X3D)."},
      {"4 (Revisar)", "4 (Review)"},
      {"Google Chrome (navegador) usa 12% de la tarjeta gráfica y usa 8% del procesador mientras juegas.",
       "Google Chrome (browser) uses 12% of the graphics card and uses 8% of the processor while you play."},
      {"24 núcleos físicos (8 P-cores + 16 E-cores) · 32 hilos (16 en P-cores)",
       "24 physical cores (8 P-cores + 16 E-cores) · 32 threads (16 on P-cores)"},
      {"6 (Ignorado)", "6 (Ignored)"},
      {"El retraso aparece al pasar de una red intermedia a otro (saltos 7→8, +15 ms).",
       "The delay appears when going from an intermediate network to another one (hops 7→8, +15 ms)."},
      {"Estabilidad (1% low ÷ promedio) 61 % contra 58 %: más pareja. Esto depende poco del mapa.",
       "Stability (1% low ÷ average) 61 % against 58 %: more even. This depends little on the map."},
      {"Con DLSS al 67% (render 1281×720) CPU y GPU quedan parejos (≈ 192 FPS): es donde más rinde tu "
       "equipo.",
       "With DLSS at 67% (render 1281×720) CPU and GPU are even (≈ 192 FPS): it is where your PC performs "
       "best."},
  };
  for (const auto& [spanish, english] : cases) EXPECT_EQ(translate_text(spanish), english) << spanish;
}

// A sentence that tells the player to press a button of the page names it as the English page labels
// it (ui/shared/words_en.ts), or the player looks for a button that is not there.
TEST(ShippedTable, ButtonsAreNamedAsTheEnglishPageLabelsThem) {
  // Each pair holds a whole Spanish text and just the fragment that must appear in its English, so
  // the rest of the sentence can be reworded freely. The quotation marks belong to the fragment,
  // and the two cases use different ones.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Esperando turno para leer los FPS: Windows deja que solo unos cuantos programas lean a la vez los "
       "eventos de la tarjeta gráfica y ahora los usan otros: Xbox Game Bar. Algunos son servicios que "
       "siguen "
       "aunque cierres la app: pulsa «Liberar ahora».",
       "press “Free it now”."},
      {"En «En vivo» usa «Buscar la causa de los picos»: en un minuto y medio pausa por partes lo que mide "
       "VQ "
       "Control y te dice si alguna es la causa.",
       "«Find the cause of the spikes»"},
  };
  for (const auto& [spanish, button] : cases) {
    EXPECT_NE(translate_text(spanish).find(button), std::string::npos) << translate_text(spanish);
  }
}

// The failures of the lower layers as the replies carry them: a web request that failed (alone and
// inside the connection test's message), the NVIDIA library on a PC without the card, start with
// Windows switched.
TEST(ShippedTable, FailuresOfWebRequestsAndDevicesReadWhole) {
  // In the connection message a whole network error, with brackets of its own, sits inside another
  // pair of brackets, so the value must not be cut at the first closing one. Access is denied is
  // already English and has to pass through unchanged.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"error de red 12007 (no se encontró el servidor (DNS): revisa tu internet o el DNS)",
       "network error 12007 (the server was not found (DNS): check your internet or your DNS)"},
      {"error de red 12175 (conexión segura rechazada: la fecha y hora de tu PC están mal: corrígelas en "
       "Configuración → Hora e idioma → Sincronizar ahora)",
       "network error 12175 (secure connection refused: your PC's date and time are wrong: correct them in "
       "Settings → Time & language → Sync now)"},
      {"error de red 12152", "network error 12152"},
      {"No se pudo conectar con los servidores de prueba (error de red 12029 (no se pudo conectar: un "
       "firewall, antivirus o VPN lo está bloqueando)). Revisa que el antivirus o el firewall no bloqueen a "
       "VQ Control.",
       "Could not connect to the test servers (network error 12029 (could not connect: a firewall, antivirus "
       "or VPN is blocking it)). Check that the antivirus or the firewall does not block VQ Control."},
      {"NVML no disponible (no hay tarjeta NVIDIA o falta el driver)",
       "NVML not available (no NVIDIA card, or its driver is missing)"},
      {"NVML no inició (código 9)", "NVML did not start (code 9)"},
      {"VQ Control ya no se abrirá al iniciar Windows.",
       "VQ Control will no longer open when Windows starts."},
      {"No se pudo activar el inicio con Windows (requiere ejecutar VQ Control como administrador). Access "
       "is "
       "denied.",
       "Could not make VQ Control open when Windows starts (it needs to run as administrator). Access is "
       "denied."},
      {"Cuadros de 25 ms o más (lo normal fue 7 ms); el peor duró 80 ms. Por origen: 3 de GPU, 1 de espera.",
       "Frames of 25 ms or more (normal was 7 ms); the worst lasted 80 ms. By source: 3 from the GPU, 1 from "
       "waiting."},
  };
  for (const auto& [spanish, english] : cases) EXPECT_EQ(translate_text(spanish), english) << spanish;
}

}  // namespace
}  // namespace vq::common

namespace vq::common {
namespace {

// Random texts made of the table's own pieces, separators and noise: every one is answered, and the
// answer of a translator whose cache is full of other texts equals that of a fresh one.
TEST(Translation, RandomTextsAreAnsweredTheSameWithOrWithoutACache) {
  // The lone byte \xC3 starts a two-byte UTF-8 character that none of the other parts can
  // complete, so broken text is among the inputs. Pieces of a template also turn up without their
  // other half.
  const std::vector<std::string> parts{"Alto",
                                       "alto",
                                       "Bajo",
                                       "Sin datos",
                                       "Desconocido",
                                       "Listo",
                                       ".",
                                       ". ",
                                       ", ",
                                       ": ",
                                       " · ",
                                       "\n\n",
                                       " ",
                                       "  ",
                                       "12",
                                       "ñ",
                                       "Menos jalones: ",
                                       " % menos tirones notorios por minuto.",
                                       "Temperatura de ",
                                       "{0}",
                                       "GPU",
                                       " y ",
                                       "x",
                                       "\xC3",
                                       "driver NVIDIA",
                                       "ms"};
  // The seed is fixed and the standard defines the output of mt19937, so each run sees the same
  // texts and a failure can be repeated.
  std::mt19937 random(7);
  // This one lives through all the rounds and keeps what it has cached, while fresh is built anew
  // in each round.
  const Translator warmed(build_translation_table(test_document()));
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < count; ++i) text += parts[random() % parts.size()];
    const Translator fresh(build_translation_table(test_document()));
    const Translation expected = fresh.translate(text);
    EXPECT_EQ(warmed.translate(text).text, expected.text) << text;
    EXPECT_LE(expected.score, base::utf8_length(text) + 1) << text;
  }
}

}  // namespace
}  // namespace vq::common

namespace vq::common {
namespace {

// data/translation_cases.json: a table, and texts with their English as a second, plain Python version
// of the translation rules gives them (data/make_translation_cases.py).
TEST(Translation, AgreesWithTheReferenceCases) {
  // Binary mode keeps the bytes as they are, line ends included. VQ_TEST_DATA has to be defined by
  // the build and name the data folder.
  std::ifstream stream(std::string(VQ_TEST_DATA) + "/translation_cases.json", std::ios::binary);
  ASSERT_TRUE(stream) << "translation_cases.json is missing";
  // The extra brackets around the first argument keep this from being read as the declaration of a
  // function.
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  base::Json document;
  ASSERT_TRUE(base::read_json(text, document));
  const Translator reference(build_translation_table(document));
  // A file with few or no cases would let the loop pass without testing much, so their number is
  // checked first.
  ASSERT_GE(document["cases"].size(), 600u);
  for (const base::Json& entry : document["cases"]) {
    const auto& spanish = entry[0].get_ref<const std::string&>();
    EXPECT_EQ(reference.translate_text(spanish), entry[1].get<std::string>()) << spanish;
  }
}

}  // namespace
}  // namespace vq::common
