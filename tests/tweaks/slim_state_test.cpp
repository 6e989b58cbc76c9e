#include "tweaks/slim_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "base/json_lookup.h"
#include "core/state_files.h"
#include "tweaks/slim_pause.h"
#include "tweaks/slim_status.h"

namespace vq::tweaks {
namespace {

namespace fs = std::filesystem;
using base::Json;

fs::path state_file(const std::string& name, const std::optional<std::string>& text) {
  const fs::path folder = fs::temp_directory_path() / "vq-tweaks-state";
  fs::create_directories(folder);
  const fs::path file = folder / name;
  fs::remove(file);
  if (text) std::ofstream(file, std::ios::binary) << *text;
  return file;
}

TEST(SlimState, AnythingButAnObjectGivesTheDefault) {
  const std::optional<std::string> files[] = {std::nullopt, "[]", "\"texto\"", "{roto"};
  for (const auto& text : files) {
    SlimState state(state_file("ligero.json", text));
    EXPECT_EQ(base::json_compact(state.doc.snapshot()),
              R"({"backup":{},"uses":{},"pause":null,"paused_now":[]})")
        << text.value_or("(none)");
  }
  SlimState kept(state_file("kept.json", R"({"pause_mode":"AGGRESSIVE","uses":{"vm":true}})"));
  EXPECT_EQ(base::json_compact(kept.doc.snapshot()), R"({"pause_mode":"AGGRESSIVE","uses":{"vm":true}})");
  EXPECT_EQ(slim_pause_mode(kept), "standard");
  EXPECT_TRUE(slim_close_on(kept));
  EXPECT_EQ(slim_pause_state(kept), (std::pair<bool, std::size_t>{true, 0}));
}

// Saves from many threads: each takes its copy when its turn comes, so the file ends as the last
// document, whole.
TEST(SlimState, SavesAreSerialisedAndEndWithTheLastDocument) {
  SlimState state(state_file("saves.json", std::nullopt));
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&state, t] {
      for (int i = 0; i < 20; ++i) {
        (*state.doc.lock())["backup"][fmt::format("svc:S{}_{}", t, i)] = Json{{"start", 2}};
        slim_state_save(state);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const std::optional<Json> written = core::read_json_file(state.path);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ((*written)["backup"].size(), 160u);
  EXPECT_EQ(*written, state.doc.snapshot());
}

TEST(SlimPauseSettings, FirstMemberDecides) {
  SlimState state(state_file("pause.json", std::nullopt));
  struct Case {
    Json body;
    Json reply;
  };
  const Case cases[] = {
      {Json{{"close_on", false}, {"on", true}},
       Json{{"ok", true}, {"close_on", false}, {"msg", "Cerrar apps mientras juegas: desactivado."}}},
      {Json{{"mode", "AGGRESSIVE"}},
       Json{{"ok", true},
            {"pause_mode", "standard"},
            {"mode_changed", true},
            {"msg",
             "Modo estándar: al abrir el juego se pausan los servicios y apps en segundo plano que no "
             "necesitas."}}},
      {Json{{"on", false}},
       Json{{"ok", true}, {"pause_on", false}, {"msg", "Pausar servicios mientras juegas: desactivado."}}},
      {Json::object(), Json{{"ok", true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(api_slim_pause(state, c.body), c.reply) << base::json_compact(c.body);
  const Json doc = state.doc.snapshot();
  EXPECT_EQ(doc["close_on"], false);
  EXPECT_EQ(doc["pause_on"], false);
  EXPECT_EQ(doc["pause"], Json::array());

  // A chosen list keeps only the catalogue's names, in the order sent, and marks the cached status.
  *state.status_cache.lock() =
      Json{{"pausable",
            Json::array({Json{{"tech", "wuauserv"}, {"on", true}}, Json{{"tech", "BITS"}, {"on", true}}})}};
  (void)api_slim_pause(state, Json{{"pause", Json::array({"BITS", "bits", "Nada", 7})}});
  EXPECT_EQ(state.doc.snapshot()["pause"], Json::array({"BITS"}));
  const Json cached = *state.status_cache.snapshot();
  EXPECT_EQ(cached["pausable"][0]["on"], false);
  EXPECT_EQ(cached["pausable"][1]["on"], true);
}

// A choice the disk does not take holds in this run, and the reply says it was not saved.
TEST(SlimPauseSettings, ChoicesTheDiskDoesNotTakeAreToldAsFailed) {
  const fs::path file = state_file("unsaved.json", std::nullopt);
  fs::create_directories(core::staging_path(file) / "x");
  SlimState state(file);
  *state.status_cache.lock() = Json{{"items", Json::array()}};
  const Json unsaved = Json{{"ok", false}, {"msg", "No se pudieron guardar los ajustes."}};
  EXPECT_EQ(api_slim_pause(state, Json{{"on", false}}),
            (Json{{"ok", false}, {"pause_on", false}, {"msg", "No se pudieron guardar los ajustes."}}));
  EXPECT_EQ(api_slim_pause(state, Json{{"pause", Json::array({"BITS"})}}), unsaved);
  const Json answered = api_slim_uses(state, Json{{"uses", Json{{"vm", true}}}}, false);
  EXPECT_EQ(answered["ok"], false);
  EXPECT_EQ(answered["msg"], "No se pudieron guardar los ajustes.");
  EXPECT_EQ(answered["uses"]["vm"], true);
  EXPECT_EQ(state.doc.snapshot()["pause_on"], false);
  fs::remove_all(core::staging_path(file));
}

TEST(SlimUsesAnswers, KeepsKnownIdsAsBooleans) {
  SlimState state(state_file("uses.json", R"({"uses":{"phone":true}})"));
  *state.status_cache.lock() = Json{{"items", Json::array()}};
  const Json reply =
      api_slim_uses(state, Json{{"uses", Json{{"vm", true}, {"impresora", true}, {"printer", "sí"}}}}, false);
  EXPECT_EQ(state.doc.snapshot()["uses"], (Json{{"vm", true}, {"printer", false}}));
  EXPECT_EQ(base::json_compact(reply["uses"]), R"({"xboxpad":true,"vm":true,"printer":false})");
  EXPECT_EQ(reply["presets"], (Json{{"recomendado", 0}, {"maximo", 0}, {"restaurar", 0}}));
  EXPECT_EQ(reply["pause_mode"], "standard");
}

// A build that failed is told to the request that asked, with the pause keys and no presets; it is
// not kept, so the next request (the section opened again) reads the PC again.
TEST(SlimStatus, AFailedBuildIsToldOnceAndTheNextRequestReadsAgain) {
  SlimState state(state_file("status.json", std::nullopt));
  state.build_status = [](const Json&) -> Json { throw std::runtime_error("sin respuesta"); };
  const Json failed = slim_status(state, false, true);
  EXPECT_EQ(failed["error"], "no se pudo leer el estado de Windows");
  EXPECT_FALSE(failed.contains("presets"));
  EXPECT_EQ(failed["game_running"], true);
  EXPECT_EQ(failed["paused_now"], Json::array());

  state.build_status = [](const Json&) { return Json{{"items", Json::array()}}; };
  const Json read = slim_status(state, false, false);
  EXPECT_FALSE(read.contains("error")) << base::json_compact(read);
  EXPECT_EQ(read["presets"], (Json{{"recomendado", 0}, {"maximo", 0}, {"restaurar", 0}}));

  *state.building.lock() = true;
  EXPECT_EQ(slim_status(state, true, false), (Json{{"pending", true}}));
}

}  // namespace
}  // namespace vq::tweaks
