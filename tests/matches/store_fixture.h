// A match store in a temporary data folder, with a host whose answers the test sets and a clock the
// test moves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "matches/backend_host.h"
#include "matches/match_store.h"

namespace vq::matches::testing {

// Answers come from the fields at the moment of the call, so a test can change them between two
// views.
struct FakeHost : BackendHost {
  base::Json prefs = base::Json::object();
  base::Json overlay = nullptr;
  bool running = true;
  base::Json process = base::Json{{"name", "cod25-cod.exe"}, {"exe", "cod25-cod.exe"}, {"path", nullptr}};
  base::Json info = nullptr;
  base::Json own_context = nullptr;
  base::Json topology = base::Json::object();
  base::Json analysis = base::Json::object();
  base::Json files = base::Json::object();
  std::optional<std::string> map;
  // The since of the latest recognised_map call, recorded even when there is no map to return.
  double map_since = 0;
  // Counts calls, which shows a second write of equal preferences that prefs alone would hide.
  int set_prefs_calls = 0;

  base::Json get_prefs() override { return prefs; }
  bool set_prefs(const base::Json& value) override {
    prefs = value;
    ++set_prefs_calls;
    return true;
  }
  base::Json overlay_items() override { return overlay; }
  bool game_running() override { return running; }
  base::Json game_process() override { return process; }
  base::Json analysis_info() override { return info; }
  base::Json game_config_context() override { return own_context; }
  base::Json cpu_topology() override { return topology; }
  base::Json analyse_game_config(const base::Json&, const base::Json&) override { return analysis; }
  base::Json game_config_files() override { return files; }
  std::optional<std::string> recognised_map(double since) override {
    map_since = since;
    return map;
  }
  std::vector<std::string> logged;
  void log_line(std::string_view line) override { logged.emplace_back(line); }
};

class StoreTest : public ::testing::Test {
 protected:
  // The folder carries the name of the running test. Leftovers of an earlier run are removed
  // first, so the store finds nothing the test did not put there.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vq-matches-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The store is let go before its folder is deleted from under it.
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Loads on first use and then keeps the same store. Files that loading should find must be put
  // in place before the first call; a later put_file does not load the store again.
  MatchStore& store() {
    if (!store_) store_ = load_match_store(dir_, host_, [this] { return now_; });
    return *store_;
  }
  void put_file(const std::string& name, const std::string& text);
  std::optional<std::string> file_text(const std::string& name) const;

  std::filesystem::path dir_;
  std::shared_ptr<FakeHost> host_ = std::make_shared<FakeHost>();
  // The store's clock reads this field at each call through the captured this, so assigning it
  // moves the time for a store already loaded.
  double now_ = 1'700'000'000.0;
  SharedMatchStore store_;
};

// A stored match with the keys the comparisons read; `extra` is merged over the defaults.
base::Json stored_match(double start, const base::Json& extra = base::Json::object());

}  // namespace vq::matches::testing
