/*
 * Sends preference bodies to handle_prefs and checks the stored value, the message and the file
 * written. Each test, and each row of the table, builds its own BackendFixture, so nothing saved
 * by one case shows in the next.
 */
#include "app/prefs_api.h"

#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "base/json.h"
#include "file_helpers.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

TEST(PrefsApi, RecordingLengthsAreStoredAsWholeSecondsAndShownInTheirUnit) {
  struct Case {
    Json sent;
    std::int64_t stored;
    std::string msg;
  };
  // Zero and less mean manual, and "abc" or null gives 30. Fractions are cut, so 59.9 is stored as
  // 59. The top is 3600, where 7200, the largest unsigned 64-bit number and 1e300 all end. From 60
  // s on the message counts whole minutes, so 90 is stored as 90 but shown as 1 min.
  const Case cases[] = {
      {0, 0, "Duración de las capturas: manual (hasta detener)"},
      {-5, 0, "Duración de las capturas: manual (hasta detener)"},
      {"abc", 30, "Duración de las capturas: 30 s"},
      {nullptr, 30, "Duración de las capturas: 30 s"},
      {59.9, 59, "Duración de las capturas: 59 s"},
      {60, 60, "Duración de las capturas: 1 min"},
      {90, 90, "Duración de las capturas: 1 min"},
      {7200, 3600, "Duración de las capturas: 60 min"},
      {Json(18446744073709551615ull), 3600, "Duración de las capturas: 60 min"},
      {1e300, 3600, "Duración de las capturas: 60 min"},
  };
  for (const Case& c : cases) {
    BackendFixture fixture;
    const Json reply = handle_prefs(*fixture.view, Json{{"rec_duration", c.sent}});
    EXPECT_EQ(reply["prefs"]["rec_duration"], c.stored) << base::json_compact(c.sent);
    EXPECT_EQ(reply["msg"], c.msg) << base::json_compact(c.sent);
    EXPECT_EQ(reply["ok"], true);
  }
}

TEST(PrefsApi, MessagesFollowTheKeysOrderAndTheDelayOnlyWhenAlone) {
  BackendFixture fixture;
  Json reply = handle_prefs(*fixture.view, Json{{"rec_delay", 45}, {"rec_duration", 120}});
  EXPECT_EQ(reply["msg"], "Duración de las capturas: 2 min");
  // The delay has its own limit: 45 is stored as 30, and nothing in the message says so.
  EXPECT_EQ(reply["prefs"]["rec_delay"], 30);

  reply = handle_prefs(*fixture.view, Json{{"rec_delay", 5}});
  EXPECT_EQ(reply["msg"], "Espera antes de grabar guardada.");

  reply = handle_prefs(*fixture.view, Json{{"light_play", true}, {"alert_beep", "yes"}});
  EXPECT_TRUE(reply["msg"].get<std::string>().starts_with("Modo ligero mientras juegas: activado."));
  // "yes" is not a boolean, so alert_beep becomes false, yet alert_beep_user still records that a
  // choice was sent.
  EXPECT_EQ(reply["prefs"]["alert_beep"], false);
  EXPECT_EQ(reply["prefs"]["alert_beep_user"], true);

  reply = handle_prefs(*fixture.view, Json{{"tour_done", true}});
  EXPECT_EQ(reply["msg"], "");
  EXPECT_EQ(reply["prefs"]["tour_done"], true);
}

TEST(PrefsApi, TheStoreIsSavedEvenWhenNothingChangedAndOtherKeysStay) {
  BackendFixture fixture(Json::object(), Json{{"overlay", Json{{"enabled", true}}}});
  // An array holds no preference keys: the reply is ok with an empty message, and overlay is
  // written back as it was.
  const Json reply = handle_prefs(*fixture.view, Json::array({1, 2}));
  EXPECT_EQ(reply, (Json{{"ok", true}, {"prefs", Json{{"overlay", Json{{"enabled", true}}}}}, {"msg", ""}}));
  EXPECT_EQ(read_file(fixture.folder.path() / "ajustes.json"), R"({"overlay":{"enabled":true}})");
}

TEST(PrefsApi, AFailedSaveAnswersNotOkWithThePreferences) {
  BackendFixture fixture;
  // The third argument takes the place of the save. Its error turns ok to false, while the new
  // value stays in the reply.
  const Json reply = handle_prefs(*fixture.view, Json{{"light_play", false}}, [](common::LiveView&) {
    return std::make_error_code(std::errc::permission_denied);
  });
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["prefs"]["light_play"], false);
  EXPECT_EQ(reply["msg"], "No se pudieron guardar los ajustes.");
}

}  // namespace
}  // namespace vq::app
