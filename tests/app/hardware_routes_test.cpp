/*
 * Runs the guide route through the router against a fixture back end, first with no analysis and
 * then with one stored by hand. The route reads the latest analysis on each request, so the same
 * context gives a generic board before and the detected brand after.
 */
#include "app/hardware_routes.h"

#include <gtest/gtest.h>

#include "app/router.h"
#include "backend_fixture.h"
#include "common/translation.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

TEST(HardwareRoutes, TheGuideFollowsTheLatestAnalysis) {
  BackendFixture fixture;
  ServerContext context = full_context(std::make_shared<Recorded>());
  add_hardware_actions(context.actions, fixture.backend);
  context.actions.translate_json = [](const Json& reply) { return common::translate_json(reply); };

  const Json before = reply_json(route_request(get("/api/guide?topic=tpm"), context));
  EXPECT_EQ(before["board"], "tu placa base");
  EXPECT_EQ(before["found"], false);
  EXPECT_EQ(before["can_reboot_fw"], false);

  *fixture.backend->analysis.lock() =
      Json{{"info", Json{{"board", Json{{"Manufacturer", "ASRock"}, {"Product", "B650M Pro RS"}}},
                         {"cpu", "AMD Ryzen 5 7600"},
                         {"firmware", "UEFI"}}}};
  // `%62` is the percent code of `b`, so the topic is found only if the query value is decoded:
  // `secure%62oot` becomes `secureboot`.
  const Json guide = reply_json(route_request(get("/api/guide?topic=secure%62oot"), context));
  EXPECT_EQ(guide["topic"], "secureboot");
  EXPECT_EQ(guide["found"], true);
  EXPECT_EQ(guide["brand"], "ASRock");
  EXPECT_EQ(guide["can_reboot_fw"], true);
  EXPECT_EQ(reply_json(route_request(get("/api/guide"), context))["title"], "");

  // The `x-lang` header turns the texts into English, but `topic` stays the untranslated key.
  const Json english = reply_json(route_request(get("/api/guide?topic=tpm", {{"x-lang", "en"}}), context));
  EXPECT_EQ(english["title"], "Enable TPM 2.0");
  EXPECT_EQ(english["steps"][1]["text"], "Press F6 to switch from Easy Mode to Advanced Mode.");
  EXPECT_EQ(english["topic"], "tpm");
}

TEST(HardwareRoutes, NoGuideRouteWithoutTheAction) {
  EXPECT_EQ(reply_json(route_request(get("/api/guide?topic=tpm"), bare_context()))["pending"], true);
}

}  // namespace
}  // namespace vq::app
