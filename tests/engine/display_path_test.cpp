/*
 * Checks the description of the path a game's picture takes: which card draws it, which card the
 * readings come from, which monitor shows it and how it is presented. The tests feed
 * display_path_measure a small JSON object, a swap chain count and a present mode, then compare
 * either the whole compact JSON or its list of warnings. Comparing the text also fixes the order
 * of the keys. The card name comparison behind the warnings is tested by itself at the end.
 */
#include "engine/display_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace vq::engine {
namespace {

// The parse result is dereferenced unchecked, so the text passed in must be valid JSON.
base::Json game_display(const char* json) { return *base::parse_json(json); }

// Keeps the order of the warnings, so one comparison covers their number, order and severity.
std::vector<std::string> warning_levels(const base::Json& measure) {
  std::vector<std::string> levels;
  for (const base::Json& warn : measure["warns"]) levels.push_back(warn["level"].get<std::string>());
  return levels;
}

TEST(DisplayPath, DescribesWhatIsMeasuredAndOnWhichMonitor) {
  const base::Json object = game_display(
      R"({"pid":77,"kind":"game","name":"cod25-cod.exe","game_gpu":"NVIDIA GeForce RTX 4070",)"
      R"("stats_gpu":"RTX 4070","luid":"0x0_0x1","monitor":{"name":"\\\\.\\DISPLAY2",)"
      R"("adapter":"NVIDIA GeForce RTX 4070","primary":false,"width":2560,"height":1440,"hz":165,"max_hz":165},)"
      R"("monitors":1})");
  // The label drops the device prefix from the monitor's name, while monitor_device keeps the name
  // whole. No warning arises: the kind is game, "RTX 4070" is contained in the game card's name,
  // the adapter is the same card, and there is one swap chain.
  EXPECT_EQ(base::json_compact(display_path_measure(object, 1, "Hardware: Independent Flip")),
            R"j({"process":"cod25-cod.exe (PID 77)","kind":"game","game_gpu":"NVIDIA GeForce RTX 4070",)j"
            R"("stats_gpu":"RTX 4070","monitor":"DISPLAY2 · 2560×1440 · 165 Hz",)"
            R"("monitor_device":"\\\\.\\DISPLAY2","monitor_primary":false,)"
            R"("monitor_adapter":"NVIDIA GeForce RTX 4070","monitors":1,"mode":"Hardware: Independent Flip",)"
            R"("swapchains":1,"warns":[]})");
}

TEST(DisplayPath, WithoutAMonitorOrAPresentModeTheirKeysAreNull) {
  const base::Json measure = display_path_measure(game_display(R"({"pid":5,"monitors":0})"), 0, "—");
  // A missing name leaves only the PID part, and a dash as present mode becomes null.
  // monitor_primary falls back to false instead of null, and a missing kind or card raises no
  // warning.
  EXPECT_EQ(
      base::json_compact(measure),
      R"j({"process":" (PID 5)","kind":null,"game_gpu":null,"stats_gpu":null,"monitor":null,)j"
      R"("monitor_device":null,"monitor_primary":false,"monitor_adapter":null,"monitors":0,"mode":null,)"
      R"("swapchains":0,"warns":[]})");
  EXPECT_TRUE(display_path_measure(game_display(R"({"pid":5})"), 0, "")["mode"].is_null());
}

TEST(DisplayPath, WarnsAboutEveryDetourOfThePicture) {
  // Sets off each warning at once: an app instead of a game, readings from another card, a monitor
  // on a third card, three swap chains, and a composed image with two monitors.
  const base::Json everything = game_display(
      R"({"pid":9,"kind":"app","name":"blender.exe","game_gpu":"AMD Radeon RX 7800 XT","stats_gpu":"NVIDIA RTX 4070",)"
      R"("monitor":{"name":"\\\\.\\DISPLAY1","adapter":"Intel(R) UHD Graphics 770","width":1920,"height":1080,)"
      R"("hz":60},"monitors":2})");
  const base::Json measure = display_path_measure(everything, 3, "Composed: Flip");
  // The order is fixed and is not by severity: the red one, for frames copied between cards, comes
  // third.
  EXPECT_EQ(warning_levels(measure), (std::vector<std::string>{"yellow", "yellow", "red", "info", "info"}));
  const base::Json& warns = measure["warns"];
  // The texts are shown to the user, so they are compared in full, with the names and counts
  // filled in.
  EXPECT_EQ(
      warns[0]["text"],
      "No es un juego soportado (Black Ops 7, Modern Warfare 4 o Battlefield 6): se mide la app que está al "
      "frente (blender.exe). Si das clic en otra app que dibuja cuadros, VQ Control pasa a medir esa. OBS, "
      "TikTok LIVE Studio, Discord y los navegadores ya no cuentan.");
  EXPECT_EQ(
      warns[1]["text"],
      "El juego corre en AMD Radeon RX 7800 XT, pero la temperatura y el uso salen de NVIDIA RTX 4070.");
  EXPECT_EQ(
      warns[2]["text"],
      "El monitor del juego está conectado a Intel(R) UHD Graphics 770, pero el juego corre en AMD Radeon RX "
      "7800 XT: cada cuadro se copia de una tarjeta a otra (menos FPS y más input lag). Conecta ese monitor "
      "a "
      "AMD Radeon RX 7800 XT o mueve el juego a un monitor conectado a ella.");
  EXPECT_EQ(warns[3]["text"],
            "El juego tiene 3 superficies de dibujo; se mide la que más cuadros presenta (la del juego).");
  EXPECT_EQ(
      warns[4]["text"],
      "Windows está componiendo la imagen del juego con el escritorio (no es pantalla completa exclusiva). "
      "Con monitores de distinto Hz el juego puede ir más lento de lo que daría solo.");

  // A composed image on a single monitor, one swap chain and a card named within the other: no warning.
  const base::Json quiet = game_display(
      R"({"pid":9,"kind":"game","game_gpu":"NVIDIA GeForce RTX 4070","stats_gpu":"geforce rtx 4070",)"
      R"("monitor":{"adapter":"NVIDIA GeForce RTX 4070 "},"monitors":1})");
  // Each condition stops just short of its warning. Case is ignored between the card names, the
  // adapter's trailing space still leaves the game card's name contained in it, and composing only
  // matters with more than one monitor.
  EXPECT_TRUE(display_path_measure(quiet, 1, "Composed: Flip")["warns"].empty());
  // Two swap chains alone.
  EXPECT_EQ(warning_levels(display_path_measure(quiet, 2, "")), (std::vector<std::string>{"info"}));
}

TEST(DisplayPath, CardNamesMatchWhenOneContainsTheOther) {
  struct Case {
    const char* a;
    const char* b;
    bool match;
  };
  // Containment has to work in both directions, since either side may carry the longer name. Blank
  // names need a rule of their own: a plain substring search would find them in any name and
  // report a match.
  for (const Case& c : std::vector<Case>{{"NVIDIA GeForce RTX 4070", "rtx 4070", true},
                                         {"rtx 4070", "NVIDIA GeForce RTX 4070", true},
                                         {"NVIDIA GeForce RTX 4070", "AMD Radeon", false},
                                         {"", "", false},
                                         {"", "AMD Radeon", false}}) {
    EXPECT_EQ(card_names_match(c.a, c.b), c.match) << c.a << " / " << c.b;
  }
  // An empty card name raises its warning.
  const base::Json blank = game_display(R"({"pid":1,"game_gpu":"","stats_gpu":"RTX"})");
  // A missing stats_gpu would keep this quiet; a card name that is present but blank counts as a
  // mismatch. The absent kind and monitor add nothing to the list.
  EXPECT_EQ(warning_levels(display_path_measure(blank, 1, "")), (std::vector<std::string>{"yellow"}));
}

}  // namespace
}  // namespace vq::engine
