// A choice the program makes now but could not save would be forgotten at the next start, so it is
// told as failed with the program's message: the recording hotkey, live boost, match analysis and the
// automatic update check, each with its settings file unable to reach the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/hotkey_api.h"
#include "app/match_host.h"
#include "backend_fixture.h"
#include "base/json.h"
#include "core/hotkeys.h"
#include "gamemode/live_boost.h"
#include "matches/match_actions.h"
#include "matches/match_store.h"
#include "updater/update_action.h"
#include "updater/updater_state.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

// One row of the table below: a name for the test report and the function that makes the choice on
// a given backend and returns its reply.
struct UnsavedChoice {
  std::string name;
  std::function<Json(BackendFixture&)> make;
};

Json change_hotkey(BackendFixture& fixture) {
  // The callback does nothing, so only the change of keys is under test.
  const core::HotkeySlot slot = core::make_hotkey("grabar", [] {});
  fixture.backend->record_hotkey.publish(slot);
  // The reply is kept in a local because the slot is set to an empty hotkey before returning, so
  // the next run does not start with this one's keys.
  Json reply = api_hotkey(*fixture.backend, Json{{"hotkey", "Ctrl+Alt+F9"}});
  (void)core::hotkey_set(slot, "");
  return reply;
}

Json switch_live_boost(BackendFixture& fixture) {
  // The status call takes no fixture, so the timer may still be as the previous run left it.
  // Asking for the opposite makes each request a real change.
  const bool timer = gamemode::liveboost_status()["timer"] == true;
  return gamemode::api_liveboost(*fixture.view, Json{{"timer", !timer}});
}

Json switch_match_analysis(BackendFixture& fixture) {
  // The store works on the fixture's own folder and its host on the same backend, so the two runs
  // of the test do not share a store.
  const matches::SharedMatchStore store =
      matches::load_match_store(fixture.folder.path(), std::make_shared<BackendMatchHost>(*fixture.backend));
  return matches::matches_action(*store, Json{{"action", "enable"}, {"on", true}});
}

Json switch_update_check(BackendFixture& fixture) {
  updater::UpdaterSetup setup;
  setup.program_folder = fixture.folder.path();
  setup.version = "2.3.107";
  setup.view = fixture.view;
  // The state is made anew for each call from the setup above, which points at the fixture's
  // folder and view.
  return updater::update_action(Json{{"action", "auto"}, {"on", false}}, updater::make_updater_state(setup));
}

class UnsavedChoiceTest : public ::testing::TestWithParam<UnsavedChoice> {};

// Makes the same choice on two new fixtures. The first can save, which shows that the refusal on
// the second comes from saving and not from the choice itself.
TEST_P(UnsavedChoiceTest, IsToldAsFailedAndDoneWhenSaved) {
  BackendFixture saving(Json{{"record_hotkey", "Ctrl+0"}});
  const Json done = GetParam().make(saving);
  // A reply without "ok" counts as done here; only an explicit false fails.
  EXPECT_NE(done.value("ok", true), false) << done.dump();
  EXPECT_NE(done.value("msg", ""), "No se pudieron guardar los ajustes.");

  BackendFixture held(Json{{"record_hotkey", "Ctrl+0"}});
  // A folder now stands where the settings file would go, so no file can be opened or renamed into
  // place there. The folder inside it keeps a plain remove from clearing the way.
  std::filesystem::create_directories(held.folder.path() / "ajustes.json" / "ocupado");
  const Json failed = GetParam().make(held);
  EXPECT_EQ(failed["ok"], false) << failed.dump();
  EXPECT_EQ(failed["msg"], "No se pudieron guardar los ajustes.");
}

// The lambda names each case after its row, so a failure ends in "hotkey" and not in an index.
// gtest wants these names unique and without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Choices, UnsavedChoiceTest,
                         ::testing::Values(UnsavedChoice{"hotkey", change_hotkey},
                                           UnsavedChoice{"live_boost", switch_live_boost},
                                           UnsavedChoice{"match_analysis", switch_match_analysis},
                                           UnsavedChoice{"update_check", switch_update_check}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace vq::app
