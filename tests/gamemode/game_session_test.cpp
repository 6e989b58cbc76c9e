/*
 * Runs the background braking against real processes: a Sleeper is lowered to below-normal
 * priority by brake_pass and raised again by release_all_braked, by gsession_stop, or by creating
 * a state over a record left on disk. The fixture ties these together with one record file and one
 * live view in a folder named after the test process's id. Most tests call brake_pass themselves
 * to get a definite result; the one that relies on the rules thread polls for its effect. The
 * GameSessionSwitch tests look only at the session's flags.
 */
#include "gamemode/game_session.h"

#include <gtest/gtest.h>

#include "core/data_folder.h"
#include "core/own_process.h"
#include "core/process_priority.h"
#include "core/processes.h"
#include "core/state_files.h"
#include "eventually.h"
#include "sleeper.h"
#include "sys/program_start.h"
#include "test_folder.h"

namespace vq::gamemode {
namespace {

// Sleeper's processes carry this name too, which is what makes them candidates for braking. It has
// to equal the name of the built executable, or the hook below would recognise nothing.
constexpr char kSelf[] = "vq_gamemode_tests.exe";

class GameSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::fresh_test_folder("vq-gsession-" + std::to_string(core::current_process_id()));
    file_ = folder_ / "apps_frenadas.json";
    std::filesystem::remove(file_);
    view_ = std::make_shared<common::LiveView>(folder_ / "ajustes.json");
  }
  void TearDown() override {
    // The error_code overload keeps a file that cannot be deleted from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The hook gives a kind to this program's name alone, so a pass leaves the machine's other
  // processes as they are. Creating the state also undoes whatever the record file lists, so a
  // test that wants a leftover record has to write it before calling this.
  SharedGameSession make_state() {
    SessionHooks hooks;
    hooks.app_kind = [](std::string_view exe) -> std::optional<std::string> {
      if (exe == kSelf) return std::string("app");
      return std::nullopt;
    };
    return gsession_state_new(view_, hooks, file_);
  }
  std::filesystem::path folder_;
  std::filesystem::path file_;
  common::SharedLiveView view_;
};

TEST_F(GameSessionTest, BrakesABackgroundAppWritesItFirstAndPutsItBack) {
  Sleeper sleeper;
  ASSERT_NE(sleeper.pid(), 0u);
  ASSERT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityNormal);
  const auto state = make_state();

  brake_pass(*state, core::list_processes_detailed());
  EXPECT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityBelowNormal);
  const auto saved = braked_apps_from(core::read_json_file(file_).value_or(base::Json()));
  ASSERT_EQ(saved.size(), 1u);  // this test program itself is never touched
  EXPECT_EQ(saved[0].pid, sleeper.pid());
  // The creation time is stored beside the pid because Windows hands pids out again; the pair
  // identifies one process.
  EXPECT_EQ(saved[0].create, sleeper.create());
  // The record holds the priority from before the braking, not the current one, since this is the
  // value that gets put back.
  EXPECT_EQ(saved[0].prio, core::kPriorityNormal);
  EXPECT_EQ(gsession_status(*state)["n"], 1);

  brake_pass(*state, core::list_processes_detailed());  // a second pass changes nothing
  EXPECT_EQ(gsession_status(*state)["n"], 1);

  release_all_braked(*state);
  EXPECT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityNormal);
  // No file means nothing is left to undo; a later start would otherwise act on apps already put
  // back.
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(gsession_status(*state)["n"], 0);
}

TEST_F(GameSessionTest, KeepListAndGamePidsAreNeverBraked) {
  Sleeper sleeper;
  ASSERT_NE(sleeper.pid(), 0u);
  const auto state = make_state();
  // The guard from lock() is a temporary, so the lock ends with this statement and is not held
  // during the pass.
  state->control.lock()->game_pids.insert(sleeper.pid());
  brake_pass(*state, core::list_processes_detailed());
  // With the game's pids gone, only the keep list can spare the sleeper in the second pass. Its
  // entry is in capitals to show that the comparison ignores case.
  state->control.lock()->game_pids.clear();
  view_->preferences.lock()->operator[]("gsession") = base::Json{{"keep", {"VQ_GAMEMODE_TESTS.EXE"}}};
  brake_pass(*state, core::list_processes_detailed());
  EXPECT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityNormal);
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(GameSessionTest, AStartUndoesWhatAnEarlierRunLeftOnlyForTheSameProcess) {
  Sleeper sleeper;
  Sleeper other;
  ASSERT_NE(sleeper.pid(), 0u);
  ASSERT_NE(other.pid(), 0u);
  ASSERT_TRUE(core::set_process_priority_class(sleeper.pid(), core::kPriorityBelowNormal));
  ASSERT_TRUE(core::set_process_priority_class(other.pid(), core::kPriorityBelowNormal));
  // Both records carry a live pid, but the second has a creation time one higher than the real
  // one, so it describes a different process and must not be acted on.
  const std::vector<BrakedApp> left = {
      {sleeper.pid(), core::kPriorityNormal, kSelf, sleeper.create(), false},
      {other.pid(), core::kPriorityNormal, kSelf, other.create() + 1, false},  // the pid was reused
  };
  // Written before make_state because the leftovers are handled while the state is created.
  // write_json_atomic returns an error, hence ASSERT_FALSE for success.
  ASSERT_FALSE(core::write_json_atomic(file_, braked_apps_json(left)));
  const auto state = make_state();
  EXPECT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityNormal);
  // The mismatched process keeps its lowered priority, yet the record goes away as a whole.
  EXPECT_EQ(core::process_priority_class(other.pid()), core::kPriorityBelowNormal);
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(GameSessionTest, TheRulesThreadCatchesAppsAndStoppingPutsThemBack) {
  const auto state = make_state();
  gsession_start(*state);
  Sleeper late;  // started after the session: caught by a later pass
  ASSERT_NE(late.pid(), 0u);
  EXPECT_TRUE(test::eventually(
      [&] { return core::process_priority_class(late.pid()) == core::kPriorityBelowNormal; }));
  gsession_stop(*state);
  // Stopping only asks the thread to end, so the test waits for active to drop. The priority is
  // then read without waiting, which requires the apps to be put back before active turns false.
  EXPECT_TRUE(test::eventually([&] { return !state->active; }));
  EXPECT_EQ(core::process_priority_class(late.pid()), core::kPriorityNormal);
}

// Apps braked with no rules thread running (the switch went off between passes) are put back by a
// thread of their own, or by the caller when the system starts no thread.
TEST_F(GameSessionTest, StoppingPutsAppsBackWhenNoThreadCanStart) {
  Sleeper sleeper;
  ASSERT_NE(sleeper.pid(), 0u);
  SessionHooks hooks;
  hooks.app_kind = [](std::string_view exe) -> std::optional<std::string> {
    if (exe == kSelf) return std::string("app");
    return std::nullopt;
  };
  std::vector<std::string> refused;
  // Returning false tells the session that no thread was started; the name is kept to count the
  // attempts.
  hooks.start_thread = [&refused](const std::string& name, const std::function<void()>&) {
    refused.push_back(name);
    return false;
  };
  const auto state = gsession_state_new(view_, hooks, file_);
  brake_pass(*state, core::list_processes_detailed());
  ASSERT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityBelowNormal);

  gsession_stop(*state);
  // One refused attempt shows that a thread was tried first. The checks below do not wait, because
  // the caller has to finish the work before gsession_stop returns.
  EXPECT_EQ(refused.size(), 1u);
  EXPECT_EQ(core::process_priority_class(sleeper.pid()), core::kPriorityNormal);
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(gsession_status(*state)["n"], 0);
}

TEST(GameSessionSwitch, OffMeansNoRulesThread) {
  auto view = std::make_shared<common::LiveView>("ajustes.json");
  view->preferences.lock()->operator[]("gsession") = base::Json{{"on", false}};
  GameSessionState state(view, {}, "unused.json");
  gsession_start(state);
  EXPECT_FALSE(state.active);
}

}  // namespace
}  // namespace vq::gamemode

namespace vq::gamemode {
namespace {

// The second start may come while the first session is still ending. It has to clear the stop
// request left by gsession_stop, or the new session would end along with the old one.
TEST(GameSessionSwitch, AGameRightAfterAnotherGetsASessionOfItsOwn) {
  auto view = std::make_shared<common::LiveView>("ajustes.json");
  GameSessionState state(view, {}, std::filesystem::temp_directory_path() / "vq-gsession-unused.json");
  gsession_start(state);
  gsession_stop(state);
  gsession_start(state);
  EXPECT_TRUE(state.active);
  EXPECT_FALSE(state.control.lock()->stop);
}

}  // namespace
}  // namespace vq::gamemode
