/*
 * Builds a JSON object that describes how the game's picture reaches the screen, with a list of
 * warnings. display_path_measure reads the display object once into a PathFacts, fills the output
 * keys from it or straight from the JSON, and passes the same facts to display_warnings.
 * card_names_match decides whether two names mean the same card, which two of the warnings depend
 * on. Nothing is kept between calls, and absent facts turn into null, false or empty text, so the
 * keys stay the same.
 */
#include "engine/display_path.h"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "base/json_lookup.h"
#include "base/unicode.h"

namespace vq::engine {
namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";
constexpr std::string_view kNoPresentMode = "—";
// A fragment, looked for anywhere in the mode label and with this exact case; a label that spells
// it in lower case raises no warning.
constexpr std::string_view kComposedMode = "Compos";

constexpr std::string_view kForegroundAppText =
    "No es un juego soportado (Black Ops 7, Modern Warfare 4 o Battlefield 6): se mide la app que está al "
    "frente "
    "({}). Si das clic en otra app que dibuja cuadros, VQ Control pasa a medir esa. OBS, TikTok LIVE Studio, "
    "Discord y los navegadores ya no cuentan.";
constexpr std::string_view kOtherStatsCardText =
    "El juego corre en {}, pero la temperatura y el uso salen de {}.";
// The placeholders take, in this order, the monitor's card, the game's card and the game's card
// again. The text is formatted through fmt::runtime, so a placeholder without an argument shows up
// as an exception at run time, not as a build error.
constexpr std::string_view kMonitorOnOtherCardText =
    "El monitor del juego está conectado a {}, pero el juego corre en {}: cada cuadro se copia de una "
    "tarjeta a "
    "otra (menos FPS y más input lag). Conecta ese monitor a {} o mueve el juego a un monitor conectado a "
    "ella.";
constexpr std::string_view kSwapChainsText =
    "El juego tiene {} superficies de dibujo; se mide la que más cuadros presenta (la del juego).";
constexpr std::string_view kComposedText =
    "Windows está componiendo la imagen del juego con el escritorio (no es pantalla completa exclusiva). Con "
    "monitores de distinto Hz el juego puede ir más lento de lo que daría solo.";

using base::member_or_null;

// Drops the prefix wherever it occurs, not just at the front: for \\.\DISPLAY2 the first step
// skips four characters and the rest is copied one by one, giving DISPLAY2.
std::string without_device_prefix(std::string_view name) {
  std::string text;
  for (std::size_t at = 0; at < name.size();) {
    if (name.substr(at).starts_with(kDevicePrefix)) {
      at += kDevicePrefix.size();
    } else {
      text += name[at++];
    }
  }
  return text;
}

// "DISPLAY2 · 2560×1440 · 165 Hz".
base::Json monitor_text(const base::Json* monitor) {
  // Without a monitor the key becomes null, not a line of separators with nothing between them.
  if (!monitor) return nullptr;
  const std::optional<std::string_view> name = base::json_text(base::json_member(monitor, "name"));
  return fmt::format("{} · {}×{} · {} Hz", without_device_prefix(name.value_or("")),
                     base::json_compact(member_or_null(monitor, "width")),
                     base::json_compact(member_or_null(monitor, "height")),
                     base::json_compact(member_or_null(monitor, "hz")));
}

base::Json warning(std::string_view level, std::string text) {
  base::Json entry = base::Json::object();
  entry["level"] = level;
  entry["text"] = std::move(text);
  return entry;
}

// The views borrow text from the display object and the caller's mode label, so a PathFacts must
// not outlive the call that built it.
struct PathFacts {
  std::optional<std::string_view> name, kind, game_gpu, stats_gpu, adapter;
  std::optional<std::int64_t> monitors;
  std::uint64_t swap_chains;
  std::string_view present_mode;
};

base::Json display_warnings(const PathFacts& facts) {
  base::Json warns = base::Json::array();
  if (facts.kind == "app") {
    warns.push_back(
        warning("yellow", fmt::format(fmt::runtime(kForegroundAppText), facts.name.value_or(""))));
  }
  // Both names have to be known before they are compared, because card_names_match also answers
  // false for an empty name and an absent one would read as another card.
  if (facts.game_gpu && facts.stats_gpu && !card_names_match(*facts.game_gpu, *facts.stats_gpu)) {
    warns.push_back(
        warning("yellow", fmt::format(fmt::runtime(kOtherStatsCardText), *facts.game_gpu, *facts.stats_gpu)));
  }
  if (facts.game_gpu && facts.adapter && !card_names_match(*facts.game_gpu, *facts.adapter)) {
    warns.push_back(warning("red", fmt::format(fmt::runtime(kMonitorOnOtherCardText), *facts.adapter,
                                               *facts.game_gpu, *facts.game_gpu)));
  }
  if (facts.swap_chains >= 2) {
    warns.push_back(warning("info", fmt::format(fmt::runtime(kSwapChainsText), facts.swap_chains)));
  }
  // An absent monitor count is taken as 0, so composition is reported just when at least two
  // monitors are known.
  if (facts.monitors.value_or(0) >= 2 && facts.present_mode.find(kComposedMode) != std::string_view::npos) {
    warns.push_back(warning("info", std::string(kComposedText)));
  }
  return warns;
}

}  // namespace

bool card_names_match(std::string_view a, std::string_view b) {
  // Must come before the search: an empty string is found at position 0 of any text, so a card
  // without a name would match every other.
  if (a.empty() || b.empty()) return false;
  const std::string lower_a = base::to_lower_utf8(a);
  const std::string lower_b = base::to_lower_utf8(b);
  // Searched both ways because either source may give the longer form: "Card X" matches "Vendor
  // Card X" whichever argument comes first.
  return lower_a.find(lower_b) != std::string::npos || lower_b.find(lower_a) != std::string::npos;
}

base::Json display_path_measure(const base::Json& game_display, std::uint64_t swap_chains,
                                std::string_view present_mode) {
  const base::Json* monitor = base::json_object(base::json_member(game_display, "monitor"));
  const PathFacts facts{
      .name = base::json_text(base::json_member(game_display, "name")),
      .kind = base::json_text(base::json_member(game_display, "kind")),
      .game_gpu = base::json_text(base::json_member(game_display, "game_gpu")),
      .stats_gpu = base::json_text(base::json_member(game_display, "stats_gpu")),
      .adapter = base::json_text(base::json_member(monitor, "adapter")),
      .monitors = base::json_int(base::json_member(game_display, "monitors")),
      .swap_chains = swap_chains,
      .present_mode = present_mode,
  };

  base::Json measure = base::Json::object();
  measure["process"] = fmt::format("{} (PID {})", facts.name.value_or(""),
                                   base::json_compact(member_or_null(&game_display, "pid")));
  measure["kind"] = member_or_null(&game_display, "kind");
  // A name that could not be read as text still leaves its key in place, holding null.
  measure["game_gpu"] = facts.game_gpu ? base::Json(*facts.game_gpu) : base::Json();
  measure["stats_gpu"] = facts.stats_gpu ? base::Json(*facts.stats_gpu) : base::Json();
  measure["monitor"] = monitor_text(monitor);
  measure["monitor_device"] = member_or_null(monitor, "name");
  measure["monitor_primary"] = base::json_bool(base::json_member(monitor, "primary")).value_or(false);
  measure["monitor_adapter"] = member_or_null(monitor, "adapter");
  measure["monitors"] = member_or_null(&game_display, "monitors");
  // An empty label and the dash both mean that no mode is known, and both go out as null.
  const bool no_mode = present_mode.empty() || present_mode == kNoPresentMode;
  measure["mode"] = no_mode ? base::Json() : base::Json(present_mode);
  measure["swapchains"] = swap_chains;
  measure["warns"] = display_warnings(facts);
  return measure;
}

}  // namespace vq::engine
