// A back end made by a test: its own live view and preference file, and a recorder in a temporary
// data folder whose clock the test moves.
#pragma once

#include <memory>

#include "base/json.h"
#include "common/backend.h"
#include "recorder/recorder.h"
#include "router_test_context.h"

namespace vq::app::testing {

struct BackendFixture {
  explicit BackendFixture(base::Json config = base::Json::object(),
                          base::Json preferences = base::Json::object())
      : view(std::make_shared<common::LiveView>(folder.path() / "ajustes.json", std::move(preferences))),
        backend(std::make_shared<common::Backend>(
            std::move(config), view, folder.path() / "optimizacion.json", base::Json::object())) {}

  // Gives the back end a recorder in the data folder, on the test's clock.
  recorder::Recorder& with_recorder() {
    backend->recorder.publish(recorder::new_recorder(folder.path(), 300, [clock = clock] { return *clock; }));
    return *backend->recorder.get();
  }

  // The live snapshot with the game running or not.
  void set_game_running(bool running) {
    *view->snapshot.lock() = base::Json{{"game", base::Json{{"running", running}}}};
  }

  TempFolder folder{"backend"};
  std::shared_ptr<double> clock = std::make_shared<double>(1'800'000'000.0);
  common::SharedLiveView view;
  common::SharedBackend backend;
};

}  // namespace vq::app::testing
