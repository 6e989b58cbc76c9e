/*
 * Applies the preference keys of a POST body to the live store, saves the store and builds the
 * reply. handle_prefs does this in that order, and apply_preferences supplies the message for a
 * save that succeeds. Lengths and delays pass through stored_seconds, which brings them into range
 * before they are stored.
 */
#include "app/prefs_api.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "base/saturate.h"

namespace vq::app {
namespace {

constexpr std::string_view kLightOnText =
    "Modo ligero mientras juegas: activado. Con el juego abierto, los sensores se leen cada 5 s y sin ping a "
    "Internet ni al router (FPS, frametime y ping al servidor siguen en vivo).";
constexpr std::string_view kLightOffText = "Modo ligero mientras juegas: desactivado.";
constexpr std::string_view kDelaySavedText = "Espera antes de grabar guardada.";
constexpr std::string_view kSaveFailedText = "No se pudieron guardar los ajustes.";

// A value that isn't a boolean counts as false, so 1 and "true" both store false.
bool flag_value(const base::Json& value) { return value.is_boolean() && value.get<bool>(); }

std::string duration_text(std::int64_t seconds) {
  if (seconds == 0) return "manual (hasta detener)";
  if (seconds < 60) return fmt::format("{} s", seconds);
  // Integer division gives whole minutes: 3600 reads as "60 min" and 90 as "1 min".
  return fmt::format("{} min", seconds / 60);
}

// Sets the keys of the body on the store, in their fixed order; the message of the reply.
std::string apply_preferences(base::Json& store, const base::Json& body) {
  if (!store.is_object()) store = base::Json::object();
  // Later keys replace the message of earlier ones: a body with rec_duration and light_play
  // answers with the text for light_play. The text for the delay is used only when no other key
  // left one.
  std::string msg;
  bool delay_sent = false;
  if (body.contains("tour_done")) store["tour_done"] = flag_value(body["tour_done"]);
  if (body.contains("alert_beep")) {
    const bool on = flag_value(body["alert_beep"]);
    store["alert_beep"] = on;
    store["alert_beep_user"] = true;
    msg = fmt::format("Pitido en tirones y picos de input lag: {}", on ? "activado" : "desactivado");
  }
  if (body.contains("rec_duration")) {
    const std::int64_t seconds =
        stored_seconds(body["rec_duration"], kMaxRecDurationSecs, kDefaultRecDurationSecs);
    store["rec_duration"] = seconds;
    msg = fmt::format("Duración de las capturas: {}", duration_text(seconds));
  }
  if (body.contains("light_play")) {
    const bool on = flag_value(body["light_play"]);
    store["light_play"] = on;
    msg = std::string(on ? kLightOnText : kLightOffText);
  }
  if (body.contains("rec_delay")) {
    store["rec_delay"] = stored_seconds(body["rec_delay"], kMaxRecDelaySecs, 0);
    delay_sent = true;
  }
  if (delay_sent && msg.empty()) msg = std::string(kDelaySavedText);
  return msg;
}

}  // namespace

std::int64_t stored_seconds(const base::Json& value, std::int64_t most, std::int64_t fallback) {
  std::int64_t seconds = 0;
  if (value.is_number_integer() && value.is_number_unsigned()) {
    // The limit is applied while the value is still unsigned; the largest 64-bit number cast first
    // would become -1 and end as 0 instead of most.
    seconds = static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), most));
  } else if (value.is_number_integer()) {
    seconds = value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    // A plain cast of a double outside the 64-bit range, such as 1e300, is undefined, so it is
    // saturated first.
    seconds = base::saturate_to_i64(value.get<double>());
  } else {
    return fallback;
  }
  // With most at 3600, -5 gives 0 and 5000 gives 3600.
  if (seconds < 1) return 0;
  return std::min(seconds, most);
}

base::Json handle_prefs(common::LiveView& view, const base::Json& body, const SavePreferences& save) {
  std::string msg;
  // The lock is a temporary that ends with this statement, so it is no longer held when save and
  // snapshot use the view.
  if (body.is_object()) msg = apply_preferences(*view.preferences.lock(), body);
  const std::error_code error = save(view);
  base::Json reply = base::Json::object();
  reply["ok"] = !error;
  reply["prefs"] = view.preferences.snapshot();
  reply["msg"] = error ? std::string(kSaveFailedText) : msg;
  return reply;
}

base::Json handle_prefs(common::LiveView& view, const base::Json& body) {
  return handle_prefs(view, body, [](common::LiveView& v) { return common::save_settings(v); });
}

}  // namespace vq::app
