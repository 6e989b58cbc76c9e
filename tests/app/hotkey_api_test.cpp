/*
 * Exercises the record hotkey's API with real hotkey slots, comparing three places that must agree
 * after each call: the reply, the stored preference and the slot itself. The slot has to be
 * published to the back end before a call can do anything. Two slots cannot hold the same
 * combination, and the tests use that to provoke a refusal.
 */
#include "app/hotkey_api.h"

#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "base/json.h"
#include "core/hotkeys.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

class HotkeyApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slot = core::make_hotkey("grabar", [] {});
    fixture.backend->record_hotkey.publish(slot);
  }
  // An empty combination clears the slot; a key left registered here could be refused to the next
  // test.
  void TearDown() override { (void)core::hotkey_set(slot, ""); }

  // A preference that was never stored reads as null instead of throwing.
  Json preference(const char* key) { return fixture.view->preferences.snapshot().value(key, Json()); }

  BackendFixture fixture{Json{{"record_hotkey", "Ctrl+0"}}};
  core::HotkeySlot slot;
};

TEST_F(HotkeyApiTest, AChangeStoresTheCanonicalFormAndRemembersAnExplicitF11) {
  Json reply = api_hotkey(*fixture.backend, Json{{"hotkey", "  alt+shift+f8 "}});
  EXPECT_EQ(reply["ok"], true) << reply["msg"];
  EXPECT_EQ(reply["hotkey"], "Alt+Shift+F8");
  EXPECT_EQ(preference("record_hotkey"), "Alt+Shift+F8");
  EXPECT_EQ(preference("hk_f11_ok"), false);

  // Case and outer spaces do not matter: ` f11 ` is stored as `F11`. Only this explicit choice
  // sets `hk_f11_ok`, which the previous change left false.
  reply = api_hotkey(*fixture.backend, Json{{"hotkey", " f11 "}});
  EXPECT_EQ(reply["hotkey"], "F11");
  EXPECT_EQ(preference("hk_f11_ok"), true);
  EXPECT_TRUE(fixture.backend->hotkey_result.lock()->ok);
}

TEST_F(HotkeyApiTest, ARefusedChangeRegistersThePreviousCombinationAgain) {
  ASSERT_EQ(api_hotkey(*fixture.backend, Json{{"hotkey", "Ctrl+Alt+F7"}})["ok"], true);
  // A second slot takes Ctrl+Alt+F6 first, so the API's own attempt at it is truly refused.
  const auto other = core::make_hotkey("otro", [] {});
  ASSERT_TRUE(core::hotkey_set(other, "Ctrl+Alt+F6").ok);

  const Json reply = api_hotkey(*fixture.backend, Json{{"hotkey", "Ctrl+Alt+F6"}});
  EXPECT_EQ(reply["ok"], false);
  // The reply and the preference both name the restored key, so the page and the next start see
  // what is in force.
  EXPECT_EQ(reply["hotkey"], "Ctrl+Alt+F7");
  EXPECT_EQ(preference("record_hotkey"), "Ctrl+Alt+F7");
  // The key told as working is the one in force again, not the refused one.
  EXPECT_TRUE(fixture.backend->hotkey_result.lock()->ok);

  // Without a key before, a refused one leaves none, and nothing that failed to register.
  ASSERT_EQ(api_hotkey(*fixture.backend, Json{{"hotkey", ""}})["ok"], true);
  const Json from_none = api_hotkey(*fixture.backend, Json{{"hotkey", "Ctrl+Alt+F6"}});
  EXPECT_EQ(from_none["ok"], false);
  EXPECT_EQ(from_none["hotkey"], nullptr);
  EXPECT_TRUE(fixture.backend->hotkey_result.lock()->ok);
  (void)core::hotkey_set(other, "");
}

TEST_F(HotkeyApiTest, PauseKeepsTheCombinationAndResumeRegistersTheStoredOne) {
  ASSERT_EQ(api_hotkey(*fixture.backend, Json{{"hotkey", "Ctrl+Alt+F5"}})["ok"], true);
  EXPECT_EQ(api_hotkey(*fixture.backend, Json{{"action", "pause"}}), (Json{{"ok", true}}));
  const Json reply = api_hotkey(*fixture.backend, Json{{"action", "resume"}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(core::hotkey_current(slot), "Ctrl+Alt+F5");
}

// The stored 5 is a number, not a combination. Resume still answers `ok` with an empty message,
// and the slot stays empty.
TEST_F(HotkeyApiTest, ResumeWithAStoredValueThatIsNoTextRegistersNothing) {
  fixture.view->preferences.lock()->operator[]("record_hotkey") = 5;
  EXPECT_EQ(api_hotkey(*fixture.backend, Json{{"action", "resume"}}), (Json{{"ok", true}, {"msg", ""}}));
  EXPECT_FALSE(core::hotkey_current(slot));
}

TEST(HotkeyApi, BeforeTheSlotExistsTheAnswerIsNotOk) {
  BackendFixture fixture;
  EXPECT_EQ(api_hotkey(*fixture.backend, Json{{"hotkey", "Ctrl+1"}}), (Json{{"ok", false}}));
}

}  // namespace
}  // namespace vq::app
