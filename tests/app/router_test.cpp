/*
 * Checks the rules that route_request applies around the single routes: matching of paths and
 * methods, the token on POST, the Host check, the refusal while a game runs, the reply language
 * and the common headers. No socket is involved: a test builds an HttpRequest with the helpers of
 * the test context, passes it with a ServerContext and looks at the HttpReply that comes back. The
 * actions of that context write to a shared Recorded, so a test can also see what a request set
 * off.
 */
#include "app/router.h"

#include <gtest/gtest.h>

#include "router_test_context.h"

namespace vq::app {
namespace {

using namespace vq::app::testing;

class RouterTest : public ::testing::Test {
 protected:
  // Must stand before context: members are built in this order, and full_context copies this
  // pointer into its lambdas.
  std::shared_ptr<Recorded> recorded = std::make_shared<Recorded>();
  ServerContext context = full_context(recorded);
};

TEST_F(RouterTest, UnknownApiPathGetsTheNotYetReply) {
  // The query is sent but must not come back: the echoed path ends before the question mark.
  const HttpReply reply = route_request(get("/api/nosuch?x=1"), context);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body,
            "{\"ok\":false,\"pending\":true,\"msg\":\"Todavía no está en VQ Control 2 (versión de prueba).\","
            "\"path\":\"/api/nosuch\"}");
}

TEST_F(RouterTest, APathThatIsNotUtf8IsStillAnsweredAsJson) {
  // 0xFF occurs nowhere in UTF-8, and 0xC3 opens a two-byte letter that never ends, so each
  // becomes a U+FFFD of its own (EF BF BD). JSON text has to be valid Unicode, so the raw bytes
  // could not be echoed.
  const HttpReply reply = route_request(get("/api/\xFF\xC3"), context);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply_json(reply)["path"], "/api/\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(RouterTest, UnknownPageIsNotFoundAndRoutesKeepTheirCase) {
  // The last two differ from served paths by case alone; a match that ignored case would turn
  // their 404 into 200.
  for (const char* path : {"/nosuch", "/API/version", "/Index.html"}) {
    const HttpReply reply = route_request(get(path), context);
    EXPECT_EQ(reply.status, 404) << path;
    EXPECT_EQ(reply_json(reply), base::Json({{"error", "no encontrado"}})) << path;
  }
}

TEST_F(RouterTest, OtherMethodsAreNotAllowedWithAnEmptyBody) {
  // HTTP method names are case-sensitive, so the lower-case get must not pass for GET.
  for (const char* method : {"HEAD", "PUT", "DELETE", "OPTIONS", "get"}) {
    HttpRequest request = get("/");
    request.method = method;
    const HttpReply reply = route_request(request, context);
    EXPECT_EQ(reply.status, 405) << method;
    EXPECT_EQ(reply.body, "") << method;
    EXPECT_EQ(header_of(reply, "Content-Type"), "text/plain");
    EXPECT_EQ(header_of(reply, "Cache-Control"), "no-store");
  }
}

TEST_F(RouterTest, PostWithoutTheRightTokenIsRefused) {
  // No token, a wrong one, and the right one with a blank after it. The last shows that the value
  // is compared whole, neither trimmed nor matched by its beginning.
  for (const HeaderList& headers :
       {HeaderList{}, HeaderList{{"X-Token", "nope"}}, HeaderList{{"X-Token", std::string(kToken) + " "}}}) {
    const HttpReply reply = route_request(post("/api/quit", "{}", headers), context);
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(reply.body, "{\"ok\":false,\"msg\":\"token inválido\"}");
  }
  EXPECT_EQ(recorded->quits, 0);
}

TEST_F(RouterTest, TokenHeaderNameIgnoresCaseAndAWrongOneDoesNotEndTheSearch) {
  // Both headers match the name and the first has the wrong value, so a search that stopped at the
  // first match would answer 403.
  const HttpReply reply = route_request(
      post("/api/clientlog", "{}", {{"X-Token", "wrong"}, {"x-token", std::string(kToken)}}), context);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply_json(reply), base::Json({{"ok", true}}));
}

TEST_F(RouterTest, UnknownPostPathGetsTheNotYetReplyEvenForAPage) {
  // /index.html is a page for GET only; a POST to it finds no route and falls through to the
  // pending reply.
  const HttpReply reply = route_request(post_with_token("/index.html"), context);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply_json(reply)["pending"], true);
  EXPECT_EQ(reply_json(reply)["path"], "/index.html");
}

// The browser sends the page's own name in Host; a foreign name means another site rebound its name
// to this machine and must not see the token.
TEST_F(RouterTest, ForeignHostIsRefused) {
  // Beside plain foreign names the list has one that merely begins with localhost, and our own
  // address with a port that is empty, not a number or six digits long. Comparing only the
  // beginning, or only the part before the colon, would let some of them in.
  for (const char* host : {"evil.invalid", "evil.invalid:18700", "127.0.0.2", "localhost.evil", "",
                           "[::1]:18700", "127.0.0.1:", "127.0.0.1:abc", "127.0.0.1:123456"}) {
    const HttpReply reply = route_request(get("/", {{"Host", host}}), context);
    EXPECT_EQ(reply.status, 403) << host;
    EXPECT_EQ(reply.body.find(kToken), std::string::npos) << host;
  }
  // The token is right, so the 403 comes from the host alone. The empty after_sent shows that no
  // quit was prepared.
  const HttpReply post_reply =
      route_request(post_with_token("/api/quit", "{}", {{"host", "evil.invalid"}}), context);
  EXPECT_EQ(post_reply.status, 403);
  EXPECT_FALSE(post_reply.after_sent);
}

TEST_F(RouterTest, OwnHostWithOrWithoutPortIsServed) {
  // The port is not compared with the server's own: the context says 18700, yet LocalHost:8765 is
  // served.
  for (const char* host : {"127.0.0.1", "127.0.0.1:18700", "localhost", "LocalHost:8765"}) {
    const HttpReply reply = route_request(get("/", {{"Host", host}}), context);
    EXPECT_EQ(reply.status, 200) << host;
  }
  // A request without any Host header is served, which is why the other tests can call get() with
  // no headers.
  EXPECT_EQ(route_request(get("/"), context).status, 200);
}

TEST_F(RouterTest, ChangingActionWhileTheGameRunsIsRefusedBeforeConsent) {
  recorded->game_running = true;
  for (const char* path :
       {"/api/fix", "/api/optimize/apply", "/api/optimize/reapply_changed", "/api/slim/apply"}) {
    const HttpReply reply = route_request(post_with_token(path, "{}"), context);
    const base::Json body = reply_json(reply);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(body["game_running"], true) << path;
    EXPECT_EQ(body["ok"], false);
    EXPECT_EQ(body["done"], base::Json::array());
    // In alphabetical order "done" would come before "ok", so this also checks that the reply
    // keeps its written key order.
    EXPECT_EQ(body.begin().key(), "ok");
  }
  // For /api/gpuoc the body decides: power_max is held back while the game runs, reset is not. In
  // the same way /api/slim/clean goes on although /api/slim/apply does not.
  const base::Json power =
      reply_json(route_request(post_with_token("/api/gpuoc", "{\"action\":\"power_max\"}"), context));
  EXPECT_EQ(power["game_running"], true);
  const base::Json other =
      reply_json(route_request(post_with_token("/api/gpuoc", "{\"action\":\"reset\"}"), context));
  EXPECT_FALSE(other.contains("game_running"));
  const base::Json clean = reply_json(route_request(post_with_token("/api/slim/clean", "{}"), context));
  EXPECT_FALSE(clean.contains("game_running"));
}

TEST_F(RouterTest, ChangingActionWithTheGameClosedGoesOn) {
  const base::Json reply = reply_json(route_request(post_with_token("/api/fix", "{}"), context));
  EXPECT_FALSE(reply.contains("game_running"));
}

TEST_F(RouterTest, EnglishRequestsGetTranslatedReplies) {
  // The test's translator puts "EN:" before msg, so the prefix proves that a reply went through
  // it. Header name and value count in either case, and the 403 for a missing token is translated
  // too.
  const HttpReply reply = route_request(get("/api/nosuch", {{"X-Lang", "EN"}}), context);
  EXPECT_EQ(reply_json(reply)["msg"], "EN:Todavía no está en VQ Control 2 (versión de prueba).");
  const HttpReply refusal = route_request(post("/api/quit", "{}", {{"x-lang", "en"}}), context);
  EXPECT_EQ(reply_json(refusal)["msg"], "EN:token inválido");
}

TEST_F(RouterTest, WithoutATranslatorRepliesStaySpanish) {
  // With the action unset the router has to skip the call and send the text as it is, even to an
  // English request.
  context.actions.translate_json = nullptr;
  const HttpReply reply = route_request(get("/api/nosuch", {{"x-lang", "en"}}), context);
  EXPECT_EQ(reply_json(reply)["msg"], "Todavía no está en VQ Control 2 (versión de prueba).");
}

TEST_F(RouterTest, MetricsPollsSetTheEnglishFlag) {
  // The flag outlives the request. /api/version comes without x-lang and leaves it true; the next
  // metrics poll without the header turns it off.
  route_request(get("/api/metrics?tab=live", {{"x-lang", "en"}}), context);
  EXPECT_TRUE(ui_english());
  route_request(get("/api/version", {}), context);
  EXPECT_TRUE(ui_english());
  route_request(get("/api/metrics?tab=live"), context);
  EXPECT_FALSE(ui_english());
}

TEST_F(RouterTest, EveryReplyCarriesNoStore) {
  // Each request ends in a different way: page, API reply, 404, missing image, 403 and client log.
  // A branch that builds its reply without the common header is caught here.
  for (const HttpRequest& request : {get("/"), get("/api/version"), get("/nosuch"), get("/img/none.png"),
                                     post("/api/quit"), post_with_token("/api/clientlog")}) {
    EXPECT_EQ(header_of(route_request(request, context), "Cache-Control"), "no-store") << request.target;
  }
}

TEST_F(RouterTest, ARouteWhoseActionIsMissingGetsTheNotYetReply) {
  ServerContext bare = bare_context();
  // /api/autostart is in both lists because GET needs startup_status and POST needs
  // set_startup_enabled. /api/quit and /api/clientlog depend on on_exit and log, which sit in the
  // context itself and not among its actions.
  for (const char* path : {"/api/show", "/api/metrics", "/api/autostart"}) {
    EXPECT_EQ(reply_json(route_request(get(path), bare))["pending"], true) << path;
  }
  for (const char* path :
       {"/api/quit", "/api/clientlog", "/api/open", "/api/overlay/window", "/api/autostart"}) {
    EXPECT_EQ(reply_json(route_request(post_with_token(path), bare))["pending"], true) << path;
  }
}

}  // namespace
}  // namespace vq::app
