/*
 * Sends requests straight to route_request and checks what the capture, recording and preference
 * routes answer. The fixture swaps in capture and live actions bound to its own backend, so a
 * recording started through a route lands in the same recorder that the tests feed frames to. A
 * capture exists only after start, frames and stop have run in that order, and the later requests
 * look it up by the id the recorder reports. Replies are compared as the page receives them,
 * Spanish text included.
 */
#include <gtest/gtest.h>

#include "app/route_wiring.h"
#include "app/router.h"
#include "backend_fixture.h"
#include "base/json.h"
#include "common/translation.h"
#include "recorder/recording_lifecycle.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

// Member order matters: context is built from recorded, and recorder is a reference obtained from
// fixture, so each must be declared after what it uses.
class CaptureRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.captures = capture_actions(fixture.backend);
    context.live = live_actions(fixture.backend, nullptr);
  }

  // Returns the body alone and drops the status, so a test that cares about the status calls
  // route_request itself.
  Json post_json(const std::string& path, const Json& body) {
    return reply_json(route_request(post_with_token(path, base::json_compact(body)), context));
  }

  // Records `frames` frames of 16.6 ms under `name` and saves them; the capture's id.
  std::string record(const std::string& name, int frames) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(post_json("/api/record/start", Json{{"name", name}})["ok"], true);
    // Frames go directly into the recorder, with only the frame time set; the other fields keep
    // their defaults.
    for (int i = 0; i < frames; ++i) recorder::record_frame(recorder, frames::FrameRecord{.ft = 16.6});
    *fixture.clock += 60;
    EXPECT_EQ(post_json("/api/record/stop", Json::object())["ok"], true);
    // The stop reply is checked only for ok, so the id is taken from the recorder's last finished
    // capture.
    return recorder::recorder_status(recorder)["last"]["id"].get<std::string>();
  }

  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
  ServerContext context = full_context(recorded);
  BackendFixture fixture;
  recorder::Recorder& recorder = fixture.with_recorder();
};

TEST_F(CaptureRoutesTest, ARecordingIsListedOpenedExportedRenamedAndDeleted) {
  const std::string id = record("Ranked 1", 40);

  const Json list = reply_json(route_request(get("/api/captures"), context));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], id);

  // The id in the query is decoded, so an escaped character reaches the same capture.
  std::string encoded;
  // Only underscores are escaped: an id such as a_b would be sent as a%5Fb.
  for (const char c : id) encoded += c == '_' ? std::string("%5F") : std::string(1, c);
  // An id without an underscore would come out unchanged, and the requests below would no longer
  // test decoding.
  ASSERT_NE(encoded, id);
  const HttpReply detail = route_request(get("/api/capture?id=" + encoded), context);
  EXPECT_EQ(detail.status, 200);
  EXPECT_EQ(reply_json(detail)["name"], "Ranked 1");

  const HttpReply csv = route_request(get("/api/capture.csv?id=" + encoded), context);
  EXPECT_EQ(csv.status, 200);
  // The file name carries the decoded id, not the escaped form that came in the query.
  EXPECT_EQ(csv.headers, (HeaderList{{"Content-Type", "text/csv; charset=utf-8"},
                                     {"Content-Disposition", "attachment; filename=\"" + id + ".csv\""}}));
  // The trailing 0 and comma belong to the first data row, so this also shows that rows exist and
  // are numbered from zero.
  EXPECT_TRUE(
      csv.body.starts_with("frame,tiempo_s,frametime_ms,fps,gpu_busy_ms,cpu_busy_ms,input_lag_ms\n0,"));

  EXPECT_EQ(post_json("/api/capture/rename", Json{{"id", id}, {"name", "Final"}}),
            (Json{{"ok", true}, {"msg", "Nombre actualizado."}}));
  EXPECT_EQ(reply_json(route_request(get("/api/captures"), context))[0]["name"], "Final");

  EXPECT_EQ(post_json("/api/capture/delete", Json{{"id", id}}),
            (Json{{"ok", true}, {"msg", "Captura eliminada."}}));
  // With nothing left the list is an empty array, not null.
  EXPECT_EQ(reply_json(route_request(get("/api/captures"), context)), Json::array());
}

TEST_F(CaptureRoutesTest, UnknownCapturesAnswer404AndDeleteAllCounts) {
  // The last target has no id at all and must be answered like an unknown one.
  for (const char* target : {"/api/capture?id=nada", "/api/capture.csv?id=nada", "/api/capture"}) {
    const HttpReply reply = route_request(get(target), context);
    EXPECT_EQ(reply.status, 404) << target;
    EXPECT_EQ(reply_json(reply), (Json{{"error", "no existe"}})) << target;
  }
  EXPECT_EQ(post_json("/api/capture/rename", Json{{"id", "nada"}, {"name", "x"}})["msg"], "No existe.");
  EXPECT_EQ(post_json("/api/record/stop", Json::object()),
            (Json{{"ok", false}, {"msg", "No hay grabación activa."}}));

  record("a", 10);
  record("b", 10);
  EXPECT_EQ(post_json("/api/capture/delete_all", Json::object()),
            (Json{{"ok", true}, {"msg", "Se eliminaron 2 capturas."}}));
}

TEST_F(CaptureRoutesTest, TheRecordAndPreferenceRoutesNeedTheToken) {
  const HttpReply reply = route_request(post("/api/record/start", "{}"), context);
  EXPECT_EQ(reply.status, 403);
  // A refusal must come before the action runs: the status alone would not show that no recording
  // began.
  EXPECT_FALSE(recorder::is_recording(recorder));
  EXPECT_EQ(route_request(post("/api/prefs", "{}"), context).status, 403);
  EXPECT_EQ(post_json("/api/prefs", Json{{"rec_delay", 3}})["prefs"]["rec_delay"], 3);
}

TEST_F(CaptureRoutesTest, AnEnglishPageGetsTheRecordingRepliesInEnglish) {
  context.actions.translate_json = [](const Json& reply) { return common::translate_json(reply); };
  *fixture.view->snapshot.lock() = Json{{"fps", {{"presentmon", true}}}};
  const HttpRequest start = post_with_token("/api/record/start", "{}", {{"x-lang", "en"}});
  EXPECT_EQ(
      reply_json(route_request(start, context))["msg"],
      "Recording… (the game is not open: the sensors will be recorded, and the FPS of the app in front if it "
      "gives them.)");
  // Sent while the first recording still runs, so it also proves that the start above took effect
  // without a game open.
  const HttpRequest again = post_with_token("/api/record/start", "{}", {{"x-lang", "en"}});
  EXPECT_EQ(reply_json(route_request(again, context))["msg"], "A recording is already in progress.");
}

}  // namespace
}  // namespace vq::app
