// The one back end of the engine's test program, made on first use with a match store and a recorder
// over a folder of its own: the feeds reach both through the process's back end, which is set once.
#pragma once

#include <filesystem>
#include <memory>

#include "common/backend.h"
#include "common/live_view.h"
#include "matches/match_store.h"
#include "recorder/recorder.h"

namespace vq::engine::testing {

// The store's view of the rest of the program: a game runs, and match analysis is as a test sets it.
struct TestHost : matches::BackendHost {
  bool game_running() override { return true; }
  base::Json get_prefs() override { return base::Json{{"analysis", analysis}}; }
  bool analysis = true;
};

struct EngineBackend {
  std::filesystem::path folder;
  std::shared_ptr<common::LiveView> view;
  std::shared_ptr<common::Backend> backend;
  std::shared_ptr<TestHost> host = std::make_shared<TestHost>();
  double now = 1'700'000'000.0;  // the store's and the recorder's clock, moved by the tests
};

inline EngineBackend& engine_backend() {
  static EngineBackend* made = [] {
    auto* made = new EngineBackend;
    made->folder = std::filesystem::temp_directory_path() / "vq-engine-backend";
    std::filesystem::remove_all(made->folder);
    std::filesystem::create_directories(made->folder);
    made->view = std::make_shared<common::LiveView>(made->folder / "ajustes.json");
    made->backend = common::publish_backend(std::make_shared<common::Backend>(
        base::Json::object(), made->view, made->folder / "optimizacion.json", base::Json::object()));
    made->backend->matches.publish(
        matches::load_match_store(made->folder, made->host, [made] { return made->now; }));
    made->backend->recorder.publish(recorder::new_recorder(made->folder, 300, [made] { return made->now; }));
    return made;
  }();
  return *made;
}

}  // namespace vq::engine::testing
