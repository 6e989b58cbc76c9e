/*
 * Runs requests through route_request_with on small route tables made for the tests, to fix the
 * order of what happens before a handler: the running game, the acceptance, a free place for long
 * work, the consent line, and then the action. The handlers mostly just count their calls in
 * handled, and consent_log() reads back what was written. The last test looks at the details an
 * optimisation puts in its consent line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/home_routes.h"
#include "app/replies.h"
#include "app/route_tables.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

using namespace vq::app::testing;

// The tables hold plain functions, which carry no state of their own, so the count lives here.
// SetUp() puts it back to 0 before each test.
int handled = 0;

bool always(const ServerContext&) { return true; }

HttpReply handle(const PostCall& call) {
  ++handled;
  return json_reply_status(call.request, call.context, base::Json{{"ok", true}, {"msg", "Hecho"}});
}

// Supplies the detalles part of the consent line; a body without value gives null there.
base::Json details(const PostCall& call) {
  return base::Json{{"value", call.body.value("value", base::Json())}};
}

HttpReply read(const HttpRequest& request, const ServerContext& context) {
  ++handled;
  return json_reply_status(request, context, base::Json{{"ok", true}});
}

// The first two rows differ only in path and label, yet a running game stops the first and not the
// second, so that choice does not come from the row. The third has no label and asks for no
// acceptance; the last needs both an acceptance and a free place.
constexpr PostRoute kRoutes[] = {
    PostRoute{"/api/slim/apply", always, handle, Work::brief, "windows ligero", details},
    PostRoute{"/api/rwc_apply", always, handle, Work::brief, "hilos de render", details},
    PostRoute{"/api/plain", always, handle},
    PostRoute{"/api/long", always, handle, Work::long_running, "prueba larga", details},
};

// Answers for /api/long_page when no place is free. It leaves handled alone, so the tests can tell
// it from read.
HttpReply read_now(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, base::Json{{"ok", true}, {"now", true}});
}

constexpr GetRoute kReads[] = {
    GetRoute{"/api/read", always, read},
    GetRoute{"/api/long_read", always, read, Work::long_running},
    GetRoute{"/api/long_page", always, read, Work::long_running, read_now},
};

class RouterConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handled = 0;
    context.data_dir = folder.path() / "data";
  }

  // Only the POST table is filled here; the empty braces before it are the GET table.
  HttpReply send(const std::string& path, const std::string& body, HeaderList headers = {}) {
    return route_request_with(post_with_token(path, body, std::move(headers)), context, {}, kRoutes);
  }

  // A missing file gives an empty string, so the tests that need no log at all ask whether the
  // file exists instead.
  std::string consent_log() {
    std::ifstream file(context.data_dir / "aceptaciones.log", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
  ServerContext context = full_context(recorded);
  TempFolder folder{"router-consent"};
};

TEST_F(RouterConsentTest, WithoutAcceptanceTheActionIsNotRunAndNothingIsLogged) {
  const HttpReply reply = send("/api/rwc_apply", "{\"value\":4}");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply_json(reply)["need_accept"], true);
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(std::filesystem::exists(context.data_dir / "aceptaciones.log"));
}

TEST_F(RouterConsentTest, AcceptedActionLogsItsLineThenRuns) {
  // The date sent in accept differs from the aviso_version expected in the log, so the line does
  // not simply copy what the page sent, and the action still runs.
  const HttpReply reply = send("/api/rwc_apply", "{\"accept\":\"2026-10-15\",\"value\":4}");
  EXPECT_EQ(reply_json(reply)["ok"], true);
  EXPECT_EQ(handled, 1);
  const std::string log = consent_log();
  EXPECT_NE(log.find("\"aviso_version\":\"2026-12-03\""), std::string::npos);
  EXPECT_NE(log.find("\"accion\":\"hilos de render\""), std::string::npos);
  EXPECT_NE(log.find("\"detalles\":{\"value\":4}"), std::string::npos);
}

TEST_F(RouterConsentTest, GameRunningComesBeforeConsent) {
  recorded->game_running = true;
  const base::Json reply = reply_json(send("/api/slim/apply", "{}"));
  EXPECT_EQ(reply["game_running"], true);
  // The body has no acceptance either, but the game's reply comes alone: nobody is asked to
  // confirm an action that cannot run now.
  EXPECT_FALSE(reply.contains("need_accept"));
  EXPECT_EQ(handled, 0);
}

TEST_F(RouterConsentTest, ARunningGameDoesNotStopAConsentRouteThatChangesNothingWhileItRuns) {
  recorded->game_running = true;
  send("/api/rwc_apply", "{\"accept\":\"2026-12-03\"}");
  EXPECT_EQ(handled, 1);
}

TEST_F(RouterConsentTest, NeedAcceptIsTranslatedLikeAnyReply) {
  const base::Json reply = reply_json(send("/api/rwc_apply", "{}", {{"x-lang", "en"}}));
  // The EN: prefix shows that the text went through the context's translation, which the x-lang
  // header asks for.
  EXPECT_EQ(reply["msg"], "EN:Confirma los cambios antes de aplicarlos.");
  EXPECT_EQ(reply["done"], base::Json::array());
}

TEST_F(RouterConsentTest, RoutesWithoutALabelNeedNoAcceptance) {
  send("/api/plain", "{}");
  EXPECT_EQ(handled, 1);
}

// With every place of long work taken, a long route is refused before its consent line is written
// and its handler runs; brief routes go on, and a freed place lets long work run again.
TEST_F(RouterConsentTest, LongWorkBeyondItsPlacesIsRefusedAtOnce) {
  // Each Place keeps one of the shared places until it is destroyed. Holding them in this vector
  // also frees the rest when the test ends, even on a failed check, so later tests find them
  // available.
  std::vector<std::unique_ptr<base::Place>> taken;
  for (int i = 0; i < kLongWorkAtOnce; ++i)
    taken.push_back(std::make_unique<base::Place>(long_work_places()));
  // The acceptance is in the body, so the lack of a place is the only reason left to refuse.
  const base::Json refused = reply_json(send("/api/long", "{\"accept\":\"2026-12-03\",\"value\":1}"));
  EXPECT_EQ(refused, busy_reply());
  EXPECT_EQ(refused["busy"], true);
  EXPECT_EQ(reply_json(route_request_with(get("/api/long_read"), context, kReads, {})), busy_reply());
  // A long read that can answer with what is known now does so instead.
  EXPECT_EQ(reply_json(route_request_with(get("/api/long_page"), context, kReads, {}))["now"], true);
  // Still 0 although /api/long_page answered, since read_now does not count.
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(std::filesystem::exists(context.data_dir / "aceptaciones.log"));

  // An English page reads the refusal in English, and the terms still come first.
  const base::Json english = reply_json(send("/api/long", "{}", {{"x-lang", "en"}}));
  EXPECT_EQ(english["need_accept"], true);
  EXPECT_EQ(reply_json(send("/api/long", "{\"accept\":\"2026-12-03\"}", {{"x-lang", "en"}}))["msg"],
            "EN:" + busy_reply()["msg"].get<std::string>());

  send("/api/plain", "{}");
  EXPECT_EQ(reply_json(route_request_with(get("/api/read"), context, kReads, {}))["ok"], true);
  // The two calls are /api/plain and /api/read, both brief, which need no place.
  EXPECT_EQ(handled, 2);

  // This frees exactly one place. The two long requests below run one after the other in it, so
  // the first must give it back for the second to succeed.
  taken.pop_back();
  EXPECT_EQ(reply_json(send("/api/long", "{\"accept\":\"2026-12-03\",\"value\":1}"))["ok"], true);
  EXPECT_EQ(reply_json(route_request_with(get("/api/long_read"), context, kReads, {}))["ok"], true);
  EXPECT_EQ(handled, 4);
  EXPECT_NE(consent_log().find("\"accion\":\"prueba larga\""), std::string::npos);
  // Only the places still in the vector remain taken; the finished requests hold none.
  EXPECT_EQ(long_work_places().taken(), kLongWorkAtOnce - 1);
}

}  // namespace
}  // namespace vq::app

namespace vq::app {
namespace {

// The consent line of an optimisation names what the plan will change, in the stored record's own
// writing of a missing value and a yes or no.
TEST(OptimizeConsentTest, DetailsNameTheStepsAndTheGameSettingsFromAndTo) {
  ServerContext context;
  bool kept = false;
  context.home.optimize_preview = [&kept](bool keep_fg) {
    kept = keep_fg;
    // Good entries are mixed with a number, a step without a name and a bare text. Each still
    // yields one item: null for a step's missing name, and "None: None → None" for a setting that
    // is not an object.
    return base::parse_json(R"({"steps": [{"name": "Modo de juego"}, 5, {"id": "x"}],
        "game_changes": [{"label": "Hilos de render", "from": null, "to": 14},
                           {"label": "Reflex", "from": false, "to": true}, "x"]})")
        .value();
  };
  const HttpRequest request{"POST", "/api/optimize/apply", {}, ""};
  const base::Json body = base::parse_json(R"({"profile": "equilibrado", "keep_fg": true})").value();
  EXPECT_EQ(optimize_consent_details(PostCall{request, context, body}),
            base::parse_json(R"({"perfil": "equilibrado", "windows_nvidia": ["Modo de juego", null, null],
                "juego": ["Hilos de render: None → 14", "Reflex: False → True", "None: None → None"]})")
                .value());
  // keep_fg from the body has to reach the preview, or the consent line could describe a plan
  // other than the one asked for.
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace vq::app
