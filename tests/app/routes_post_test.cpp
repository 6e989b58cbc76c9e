/*
 * Exercises the POST routes with the right token in place: autostart, the client log, opening
 * addresses and the overlay, the PDF exports and quitting. Effects are read from Recorded, which
 * the actions of the context fill. Quitting has two stages: the route only puts a function into
 * after_sent, and whoever sends the reply must run it afterwards, so the tests call it by hand.
 * Exports draw on places shared by the whole process, so the test that takes them all also has to
 * give them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "app/route_tables.h"
#include "app/router.h"
#include "base/places.h"
#include "eventually.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

using namespace vq::app::testing;

class PostRoutesTest : public ::testing::Test {
 protected:
  // Built before context, which hands copies of this pointer to its actions.
  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
  ServerContext context = full_context(recorded);
};

TEST_F(PostRoutesTest, AutostartTakesTheFlagOn) {
  EXPECT_EQ(route_request(post_with_token("/api/autostart", "{\"on\":true}"), context).body,
            "{\"ok\":true,\"enabled\":true}");
  // Only a JSON true switches on. The number 1 and a body that does not parse both count as off,
  // and neither is reported as an error.
  EXPECT_EQ(route_request(post_with_token("/api/autostart", "{\"on\":1}"), context).body,
            "{\"ok\":true,\"enabled\":false}");
  EXPECT_EQ(route_request(post_with_token("/api/autostart", "not json"), context).body,
            "{\"ok\":true,\"enabled\":false}");
}

TEST_F(PostRoutesTest, AutostartWithoutTheTrayPromisesNoTray) {
  // This action speaks of the tray in every case, so any other msg in a reply was put there by the
  // route.
  context.actions.set_startup_enabled = [](bool on) {
    return base::Json{{"ok", true},
                      {"msg", "VQ Control se abrirá en la bandeja del sistema al iniciar Windows."},
                      {"enabled", on}};
  };
  for (const bool tray : {true, false}) {
    context.actions.tray_shown = [tray] { return tray; };
    const base::Json on =
        base::Json::parse(route_request(post_with_token("/api/autostart", "{\"on\":true}"), context).body);
    EXPECT_EQ(on["msg"], tray ? "VQ Control se abrirá en la bandeja del sistema al iniciar Windows."
                              : "VQ Control se abrirá sin ventana al iniciar Windows.");
  }
  // tray_shown is still the loop's last lambda and returns false, yet the text stays: the route
  // rewrites it only when autostart is switched on.
  const base::Json off =
      base::Json::parse(route_request(post_with_token("/api/autostart", "{\"on\":false}"), context).body);
  EXPECT_EQ(off["msg"], "VQ Control se abrirá en la bandeja del sistema al iniciar Windows.");
}

TEST_F(PostRoutesTest, ClientLogCutsByCharacters) {
  std::string message;
  // 1000 letters make 2000 bytes. The route keeps 800 characters of msg, here 1600 bytes, and 40
  // of where; a limit counted in bytes would keep only 400 of these letters.
  for (int i = 0; i < 1000; ++i) message += "\xC3\xA9";  // é, two bytes each
  const base::Json body = {{"where", std::string(50, 'w')}, {"msg", message}};
  const HttpReply reply = route_request(post_with_token("/api/clientlog", body.dump()), context);
  EXPECT_EQ(reply.body, "{\"ok\":true}");
  const auto lines = recorded->lines();
  ASSERT_EQ(lines.size(), 1u);
  std::string expected_message;
  for (int i = 0; i < 800; ++i) expected_message += "\xC3\xA9";
  EXPECT_EQ(lines[0], "[ventana] " + std::string(40, 'w') + ": " + expected_message);
}

TEST_F(PostRoutesTest, ClientLogWithoutTextsLogsEmptyParts) {
  // An array has no keys, and 3 and null are not strings. Each missing text becomes empty, and the
  // line is logged all the same.
  route_request(post_with_token("/api/clientlog", "[1]"), context);
  route_request(post_with_token("/api/clientlog", "{\"where\":3,\"msg\":null}"), context);
  EXPECT_EQ(recorded->lines(), (std::vector<std::string>{"[ventana] : ", "[ventana] : "}));
}

TEST_F(PostRoutesTest, OpenTheMakersAddresses) {
  // The names in the request are not those of the fields: "site" opens the download address and
  // "ai" the help address, while "mail" gets mailto: in front.
  EXPECT_EQ(route_request(post_with_token("/api/open", "{\"what\":\"site\"}"), context).body,
            "{\"ok\":true}");
  EXPECT_EQ(route_request(post_with_token("/api/open", "{\"what\":\"ai\"}"), context).body, "{\"ok\":true}");
  EXPECT_EQ(route_request(post_with_token("/api/open", "{\"what\":\"mail\"}"), context).body,
            "{\"ok\":true}");
  EXPECT_EQ(recorded->opened,
            (std::vector<std::string>{"download-address", "help-address", "mailto:someone-at-maker"}));
}

TEST_F(PostRoutesTest, OpenRefusesUnknownOrEmptyAddressesWithoutOpening) {
  // "donate" has a field in open_addresses, but full_context does not fill it. "SITE" shows that
  // the names are case-sensitive, and 7 and null stand for values that are not strings.
  for (const char* body : {"{\"what\":\"other\"}", "{\"what\":7}", "{\"what\":null}", "{\"what\":\"news\"}",
                           "{\"what\":\"donate\"}", "{\"what\":\"SITE\"}"}) {
    EXPECT_EQ(route_request(post_with_token("/api/open", body), context).body, "{\"ok\":false}") << body;
  }
  // open_result is true, so a call would have succeeded; the refusals come before the action and
  // not from it.
  EXPECT_TRUE(recorded->opened.empty());
}

TEST_F(PostRoutesTest, OpenReportsAShellRefusal) {
  // The address is known this time, so the false in the reply can only be the action's own result
  // handed on.
  recorded->open_result = false;
  EXPECT_EQ(route_request(post_with_token("/api/open", "{\"what\":\"site\"}"), context).body,
            "{\"ok\":false}");
}

TEST_F(PostRoutesTest, OpenWithoutWhatIsNotHereYet) {
  // A body without "what" is a different case from a wrong "what": it gets the pending reply, not
  // {"ok":false}.
  const base::Json reply =
      reply_json(route_request(post_with_token("/api/open", "{\"target\":\"game\"}"), context));
  EXPECT_EQ(reply["pending"], true);
  EXPECT_EQ(reply["path"], "/api/open");
}

TEST_F(PostRoutesTest, OverlayWindowOpensTheOverlayOnOurPort) {
  EXPECT_EQ(route_request(post_with_token("/api/overlay/window"), context).body, "{\"ok\":true}");
  // The port comes from context.port; the word in front is added by the recording action and is
  // not part of the address.
  EXPECT_EQ(recorded->opened, (std::vector<std::string>{"overlay http://127.0.0.1:18700/overlay?win=1"}));
  recorded->open_result = false;
  EXPECT_EQ(route_request(post_with_token("/api/overlay/window"), context).body, "{\"ok\":false}");
}

TEST_F(PostRoutesTest, QuitAnswersFirstAndQuitsFromAThreadAfterTheReplyIsSent) {
  HttpReply reply = route_request(post_with_token("/api/quit", "whatever"), context);
  EXPECT_EQ(reply.body, "{\"ok\":true}");
  // Quitting now could end the program before the browser has its answer, so nothing may happen
  // until after_sent runs.
  EXPECT_EQ(recorded->quits, 0);
  ASSERT_TRUE(reply.after_sent);
  reply.after_sent();
  // after_sent only starts a thread, so the count may still be zero when it returns.
  EXPECT_TRUE(test::eventually([&] { return recorded->quits != 0; }));
  EXPECT_EQ(recorded->quits, 1);
}

// The page prints from the browser instead whenever an export is refused, also when other long work
// holds every place of the server.
TEST_F(PostRoutesTest, AnExportRefusedForLongWorkOffersThePrintablePage) {
  // With gather set the report route has the action it needs, so the answer below is about the
  // places and not about a missing action.
  context.report.gather = [] { return base::Json::object(); };
  std::vector<std::unique_ptr<base::Place>> taken;
  for (int i = 0; i < kLongWorkAtOnce; ++i)
    taken.push_back(std::make_unique<base::Place>(long_work_places()));
  // No x-lang header is sent, so the language of msg follows lang in the body.
  for (const auto& [route, lang, msg] :
       {std::tuple{"/api/report/pdf", "es",
                   "VQ Control está terminando otras tareas largas; se abrirá la versión imprimible."},
        std::tuple{"/api/manual/pdf", "en",
                   "VQ Control is finishing other long tasks; opening printable view."}}) {
    const HttpReply reply = route_request(post_with_token(route, base::Json{{"lang", lang}}.dump()), context);
    EXPECT_EQ(base::Json::parse(reply.body), (base::Json{{"ok", false}, {"fallback", true}, {"msg", msg}}))
        << route;
  }
  // The refused exports must neither keep a place nor free one that they did not take: the count
  // is still that of the places held here.
  EXPECT_EQ(long_work_places().taken(), kLongWorkAtOnce);
}

TEST_F(PostRoutesTest, AQuitWhoseThreadCannotStartQuitsFromTheCallersThread) {
  context.start_thread = [](const std::string&, std::function<void()>) { return false; };
  HttpReply reply = route_request(post_with_token("/api/quit"), context);
  EXPECT_EQ(reply.body, "{\"ok\":true}");
  EXPECT_EQ(recorded->quits, 0);
  // With no thread to be had, after_sent calls on_exit itself, so the count is checked without
  // waiting. The reply has already promised the quit, so it cannot be dropped as a failed show is.
  reply.after_sent();
  EXPECT_EQ(recorded->quits, 1);
}

TEST_F(PostRoutesTest, AnEscapedExceptionOfTheQuitThreadIsLogged) {
  // An exception that leaves the function of a std::thread ends the whole process, so the quit
  // thread has to catch it and log its text.
  context.on_exit = [] { throw std::runtime_error("boom"); };
  HttpReply reply = route_request(post_with_token("/api/quit"), context);
  reply.after_sent();
  ASSERT_TRUE(test::eventually([&] { return !recorded->lines().empty(); }));
  ASSERT_EQ(recorded->lines().size(), 1u);
  EXPECT_NE(recorded->lines()[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace vq::app
