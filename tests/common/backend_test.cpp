/*
 * Covers the small helpers around the shared backend: reading the optimisation state, choosing
 * which analysis supplies the cached facts, and describing the running game. The analyses sit
 * behind locks inside Backend, and the current game is kept in a LiveView.
 */
#include "common/backend.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/json.h"

namespace vq::common {
namespace {

using base::Json;

// Returned as a temporary, so it is built directly in the caller's variable and never has to be
// moved.
Backend make_backend() {
  return Backend(Json::object(), std::make_shared<LiveView>("ajustes.json"), "optimizacion.json",
                 Json::object());
}

TEST(Backend, TheOptimisationStateIsAnObjectOrEmpty) {
  EXPECT_EQ(optimize_state_from(Json{{"ignored", Json::array({"x"})}}),
            (Json{{"ignored", Json::array({"x"})}}));
  // A list, a number and a missing file all give an empty object, so callers can always look up
  // keys.
  for (const auto& file :
       {std::optional<Json>(Json::array({1})), std::optional<Json>(Json(3)), std::optional<Json>()}) {
    EXPECT_EQ(optimize_state_from(file), Json::object());
  }
}

TEST(Backend, CachedInfoFallsFromThisRunsAnalysisToTheSavedOne) {
  // Each lock below lasts for one statement only, so it is released before cached_info runs.
  Backend backend = make_backend();
  EXPECT_EQ(cached_info(backend), Json::object());
  *backend.saved_analysis.lock() = Json{{"info", Json{{"cpu", "saved"}}}};
  *backend.analysis.lock() = Json{{"info", nullptr}};
  // An analysis of this run whose info is null does not hide the saved one; a real object, as in
  // the next step, wins.
  EXPECT_EQ(cached_info(backend), (Json{{"cpu", "saved"}}));
  *backend.analysis.lock() = Json{{"info", Json{{"cpu", "live"}}}};
  EXPECT_EQ(cached_info(backend), (Json{{"cpu", "live"}}));
}

TEST(Backend, TheGameProcessGetsANameAndAPath) {
  LiveView view("ajustes.json");
  EXPECT_TRUE(game_process_info(view).is_null());

  set_current_game(view, CurrentGame{std::nullopt, 7, Json{{"pid", 7}}});
  // Without a path or an exe both fields are present as null. Comparing the text also fixes the
  // key order, with name and path after the process's own keys.
  EXPECT_EQ(base::json_compact(game_process_info(view)), R"({"pid":7,"name":null,"path":null})");

  set_current_game(view, CurrentGame{"C:\\g\\cod.exe", 7, Json{{"exe", "cod.exe"}, {"pid", 7}}});
  EXPECT_EQ(base::json_compact(game_process_info(view)),
            R"({"exe":"cod.exe","pid":7,"name":"cod.exe","path":"C:\\g\\cod.exe"})");
}

}  // namespace
}  // namespace vq::common
