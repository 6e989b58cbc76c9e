/*
 * Drives the overlay's settings calls against a real preference file in a temporary folder, with
 * the system side replaced by hooks that record what they are asked. Each test builds a Fixture,
 * sends JSON changes through overlay_action or the toggle, and then compares up to four places:
 * the reply, the live state, the file on disk and what the hooks saw. The hotkey cases lean on the
 * hook's own refusal list, and the fetch cases on a clock that moves only when a test moves it.
 */
#include "overlay/overlay_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/json.h"
#include "core/state_files.h"

namespace vq::overlay {
namespace {

namespace fs = std::filesystem;

// The parse result is dereferenced unchecked, so the text must be valid JSON.
base::Json json(std::string_view text) { return *base::parse_json(text); }

// A state over a preference file of its own, with a hotkey that refuses "Ctrl+Alt+F1" (and what a test
// adds to `refused`) and a clock the test moves.
struct Fixture {
  // Every fixture uses this same path and wipes it on the way in and out, so two of them must not
  // be alive at once.
  fs::path dir = fs::temp_directory_path() / "vq_overlay_settings_test";
  double clock = 100;
  int window_starts = 0;
  int repaints = 0;
  std::string registered;
  std::set<std::string, std::less<>> refused{"Ctrl+Alt+F1"};
  SharedOverlayState state;

  Fixture() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    OverlayHooks hooks;
    // A refusal also clears the registered key, as if the old one had been released first. A test
    // that still finds the former key here therefore proves it was registered again.
    hooks.set_hotkey = [this](std::string_view text) {
      if (refused.contains(text)) {
        registered.clear();
        return HotkeyOutcome{false, "Ese atajo ya lo usa otro programa."};
      }
      registered = std::string(text);
      return HotkeyOutcome{true, ""};
    };
    hooks.current_hotkey = [this] { return std::optional<std::string>(registered); };
    // The count is raised before the comparison, so the start always reports success.
    hooks.start_window = [this] { return ++window_starts > 0; };
    hooks.repaint = [this] { ++repaints; };
    hooks.now = [this] { return clock; };
    state = std::make_shared<OverlayState>(std::make_shared<common::LiveView>(dir / "ajustes.json"), hooks);
  }
  ~Fixture() { fs::remove_all(dir); }

  // Reads the file anew on each call, so it shows what reached the disk and not what the state
  // holds in memory.
  base::Json saved() { return core::read_json_file(dir / "ajustes.json").value_or(base::Json()); }
};

TEST(OverlaySettings, AChangeIsClampedSavedAndAnswered) {
  Fixture f;
  const base::Json reply =
      overlay_action(*f.state, json(R"({"scale": 500, "items": ["ping", "x"], "enabled": true})"));
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["msg"], kSaved);
  // 500 is cut to the upper limit of 200, and below, the unknown id "x" is dropped while "ping"
  // stays.
  EXPECT_EQ(reply["cfg"]["scale"], 200);
  EXPECT_EQ(reply["cfg"]["items"], json(R"(["ping"])"));
  EXPECT_EQ(f.saved()["overlay"], reply["cfg"]);
  EXPECT_TRUE(f.state->enabled.load());
  EXPECT_EQ(f.window_starts, 1);
  EXPECT_GT(f.repaints, 0);

  const base::Json view = overlay_settings_view(*f.state);
  EXPECT_EQ(view["cfg"], reply["cfg"]);
  EXPECT_EQ(view["move"], false);
  EXPECT_EQ(view["err"], nullptr);
  EXPECT_EQ(view["items"].size(), item_catalogue().size());
}

TEST(OverlaySettings, AChangeThatCouldNotBeSavedIsNotToldAsSaved) {
  Fixture f;
  // A folder with something in it now stands where the preference file belongs, so no file can be
  // written or renamed over that path.
  fs::create_directories(f.dir / "ajustes.json" / "ocupado");
  const base::Json reply = overlay_action(*f.state, json(R"({"scale": 120})"));
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["msg"], kNotSaved);
}

TEST(OverlaySettings, AHotkeyIsRegisteredBeforeItIsReportedAndCtrlShiftOIsRemembered) {
  Fixture f;
  const base::Json taken = overlay_action(*f.state, json(R"({"hotkey": "Ctrl+Shift+O"})"));
  EXPECT_EQ(taken["ok"], true);
  EXPECT_EQ(f.registered, "Ctrl+Shift+O");
  EXPECT_TRUE(f.state->hotkey_ok.load());
  EXPECT_EQ(f.saved()["ov_hk_o_ok"], true);
  EXPECT_EQ(f.saved()["overlay"]["hotkey"], "Ctrl+Shift+O");
  EXPECT_EQ(overlay_status(*f.state), json(R"({"on": false, "hotkey": "Ctrl+Shift+O", "err": null})"));

  // The hook accepts the empty text, since it is not in the refusal list, yet hotkey_ok must end
  // false: having no key counts as a successful change but not as a working hotkey.
  const base::Json none = overlay_action(*f.state, json(R"({"hotkey": ""})"));
  EXPECT_EQ(none["ok"], true);
  EXPECT_FALSE(f.state->hotkey_ok.load());
}

// A combination the system refuses is told, and the one before goes on working and stays saved: the
// refused one is never kept as the overlay's key. The rest of the change is kept.
TEST(OverlaySettings, ARefusedHotkeyIsNotKeptAndTheOneBeforeWorksOn) {
  Fixture f;
  ASSERT_EQ(overlay_action(*f.state, json(R"({"hotkey": "Ctrl+Alt+F2"})"))["ok"], true);
  // Refusing this key too takes the loop through the one combination that has a remembered flag of
  // its own, which the last check needs to find absent.
  f.refused.insert("Ctrl+Shift+O");
  for (const char* key : {"Ctrl+Alt+F1", "Ctrl+Shift+O"}) {
    const base::Json refused = overlay_action(*f.state, base::Json{{"hotkey", key}, {"scale", 120}});
    EXPECT_EQ(refused["ok"], false) << key;
    EXPECT_EQ(refused["msg"], "Ese atajo ya lo usa otro programa.") << key;
    EXPECT_EQ(refused["cfg"]["hotkey"], "Ctrl+Alt+F2") << key;
    EXPECT_EQ(refused["cfg"]["scale"], 120) << key;
    EXPECT_EQ(f.saved()["overlay"]["hotkey"], "Ctrl+Alt+F2") << key;
    EXPECT_EQ(f.registered, "Ctrl+Alt+F2") << key;
    EXPECT_TRUE(f.state->hotkey_ok.load()) << key;
    EXPECT_EQ(overlay_settings_view(*f.state)["cfg"]["hotkey"], "Ctrl+Alt+F2") << key;
  }
  // Refused, Ctrl+Shift+O was not chosen: the start-up may still move it away.
  EXPECT_FALSE(f.saved().contains("ov_hk_o_ok"));
}

TEST(OverlaySettings, ARefusedHotkeyAfterNoneLeavesNone) {
  Fixture bare;
  ASSERT_EQ(overlay_action(*bare.state, json(R"({"hotkey": ""})"))["ok"], true);
  const base::Json refused = overlay_action(*bare.state, json(R"({"hotkey": "Ctrl+Alt+F1"})"));
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(refused["cfg"]["hotkey"], "");
  EXPECT_FALSE(bare.state->hotkey_ok.load());
  EXPECT_EQ(overlay_status(*bare.state)["hotkey"], "");
}

TEST(OverlaySettings, MovingShowsItAndTheToggleSavesTheShownFlag) {
  Fixture f;
  (void)overlay_action(*f.state, json(R"({"move": true})"));
  // Being moved is enough to show the overlay while the saved flag stays off, so the first toggle
  // turns that flag on rather than hiding anything.
  EXPECT_TRUE(overlay_on(*f.state));
  EXPECT_FALSE(f.state->enabled.load());
  toggle_overlay(*f.state);
  EXPECT_TRUE(f.state->enabled.load());
  EXPECT_EQ(f.saved()["overlay"]["enabled"], true);
  toggle_overlay(*f.state);
  EXPECT_EQ(f.saved()["overlay"]["enabled"], false);
}

TEST(OverlaySettings, StreamingRowsAndFramesCountAsFetches) {
  Fixture f;
  publish_overlay_state(f.state);
  *f.state->view->snapshot.lock() = json(R"({"ov": [{"id": "fps"}, {"id": "ping"}]})");
  EXPECT_EQ(obs_overlay_data(*f.state, "ping"), json(R"({"rows": [{"id": "ping"}]})"));
  // overlay_polled_within takes no state and answers for the published one, so these checks count
  // only when that is this fixture's. The clock goes from 100 to 107, one second past the window
  // of 6.
  if (overlay_state() == f.state) {
    EXPECT_TRUE(overlay_polled_within(6.0));
    f.clock += 7;
    EXPECT_FALSE(overlay_polled_within(6.0));
  }
  *f.state->frame.lock() = OverlayFrame{3, 1, 1, {1, 2, 3, 4}};
  // The frame is number 3 with one pixel: a caller holding 0 gets the header plus 4 bytes, and one
  // already holding 3 gets nothing.
  EXPECT_EQ(overlay_frame_bytes(*f.state, 0).size(), kFrameHeaderBytes + 4);
  EXPECT_EQ(overlay_frame_bytes(*f.state, 3), "");
  f.state->fetched_at.store(0);
}

}  // namespace
}  // namespace vq::overlay
