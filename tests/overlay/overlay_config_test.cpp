/*
 * Checks how the overlay's settings are put together: saved values laid over the defaults, changes
 * clamped or ignored, and one shortcut recognised however it is written. Settings go in and come
 * out as JSON, so a value of the wrong kind is an ordinary case here.
 */
#include "overlay/overlay_config.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::overlay {
namespace {

base::Json json(std::string_view text) { return *base::parse_json(text); }

TEST(OverlayConfig, SavedKeysOfTheRightKindOverTheDefaults) {
  // The hotkey is a number and x a string, so both fall back to their defaults, while the valid
  // keys beside them are kept.
  const base::Json saved = json(R"({"enabled": true, "hotkey": 5, "x": "0.5", "scale": 150, "logo": false})");
  const base::Json config = effective_overlay_config(&saved);
  EXPECT_EQ(config["enabled"], true);
  EXPECT_EQ(config["hotkey"], "Ctrl+Shift+L");
  EXPECT_EQ(config["x"], 0.01);
  EXPECT_EQ(config["scale"], 150);
  EXPECT_EQ(config["logo"], false);
  EXPECT_EQ(config["items"], json(R"(["fps", "low1", "ft", "ping"])"));
  EXPECT_EQ(effective_overlay_config(nullptr), default_overlay_config());
}

TEST(OverlayConfig, ChangesAreClampedAndUnknownItemsDropped) {
  struct Case {
    const char* body;
    const char* key;
    const char* expected;
  };
  // Numbers are rounded and held in range: 54.6 becomes 55 and 999.6 becomes 200. A wrong kind
  // leaves the old value. Items lose unknown names, non-strings and repeats, and keep their order.
  const Case cases[] = {
      {R"({"scale": 20})", "scale", "50"},
      {R"({"scale": 999.6})", "scale", "200"},
      {R"({"opacity": 10})", "opacity", "20"},
      {R"({"opacity": 54.6})", "opacity", "55"},
      {R"({"x": -3})", "x", "0.0"},
      {R"({"y": 1.5})", "y", "1.0"},
      {R"({"y": true})", "y", "0.02"},
      {R"({"items": ["ping", "nope", 3, "ping", "match", "ftgraph"]})", "items",
       R"(["ping","match","ftgraph"])"},
      {R"({"items": "fps"})", "items", R"(["fps","low1","ft","ping"])"},
  };
  for (const Case& c : cases) {
    const base::Json changed = apply_overlay_change(default_overlay_config(), json(c.body));
    EXPECT_EQ(changed[c.key], json(c.expected)) << c.body;
  }
}

TEST(OverlayConfig, CtrlShiftOIsFoundWhateverItsSpacingAndCase) {
  EXPECT_TRUE(is_ctrl_shift_o("Ctrl+Shift+O"));
  EXPECT_TRUE(is_ctrl_shift_o(" ctrl + SHIFT + o "));
  EXPECT_FALSE(is_ctrl_shift_o("Ctrl+Shift+L"));
  EXPECT_FALSE(is_ctrl_shift_o("Ctrl+Alt+Shift+O"));
}

}  // namespace
}  // namespace vq::overlay
