/*
 * Rates how far the graphics card limits the frame rate, reports the board's power figures beside
 * that verdict, and puts the power limit back to its factory value. The report is worked out from
 * the JSON passed in and touches no hardware. The restore goes through NVML's function table: it
 * checks the range, writes the limit, then polls until the card shows it. The action reply joins
 * the two callbacks it is given and words their outcome. NVML counts in milliwatts, while the
 * report and the messages use whole watts.
 */
#include "driver/gpu_power.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "base/rounding.h"

namespace vq::driver {
namespace {

using base::Json;
namespace api = sys::nvml_api;

// The maximum must be at least 2 % above the factory limit before the card counts as raisable:
// with a 300 W factory limit, 305 W is too little and 310 W is enough.
constexpr double kRaiseMargin = 1.02;
// Both figures compared with this slack are already rounded to whole watts, so a card at 449 W of
// 450 W still counts as being at its maximum.
constexpr double kAppliedSlackWatts = 1.0;
constexpr std::uint32_t kVerifySlackMilliwatts = 1000;
// Together with the 200 ms wait after each miss, this bounds a restore to about two seconds of
// waiting.
constexpr int kVerifyAttempts = 10;
constexpr std::chrono::milliseconds kVerifyWait{200};
// NVML's own return codes for the two refusals that get a message of their own; other failures are
// shown by number.
constexpr api::Status kNoPermission = 4;
constexpr api::Status kNotSupported = 3;

// The views point at string literals, so copies stay valid for the whole run; callers turn them
// into strings when they build the reply.
struct LimiterText {
  std::string_view level;
  std::string_view text;
};

// Without a verdict the text names what would give one: the first check, a check that rates the
// balance, or nothing when the check could not rate the parts.
constexpr LimiterText kNeverChecked{"none",
                                    "Pulsa «Revisar mi PC» en Optimizar: con tu procesador y tu tarjeta "
                                    "sabremos si la tarjeta gráfica es la que limita tus FPS."};
constexpr LimiterText kNoBalance{"none",
                                 "Pulsa «Revisar de nuevo» en Optimizar: con tu procesador y tu tarjeta "
                                 "sabremos si la tarjeta gráfica es la que limita tus FPS."};
constexpr LimiterText kPartsUnrated{
    "none",
    "No se sabe si la tarjeta gráfica es la que limita tus FPS: la revisión no "
    "reconoció tu procesador, tu tarjeta o tu resolución."};
constexpr LimiterText kBalanced{
    "medium",
    "Tu procesador y tu tarjeta van parejos: un overclock de la tarjeta podría subir un "
    "poco los FPS (alrededor de 2–5 %)."};
constexpr LimiterText kProcessorBound{
    "low",
    "Con tu equipo el que limita los FPS es el procesador: un overclock de la "
    "tarjeta casi no subiría tus FPS; no vale la pena."};

// Gives null for a non-object as well as for a missing key, so lookups can be chained without type
// checks. A key holding JSON null still gives a pointer. The result points into `object`, which
// must outlive it.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The limiter verdict: `current`, else `native` when `current` is not an object.
const Json* limiter_block(const Json& analysis_info) {
  const Json* balance = member(analysis_info, "balance");
  if (balance == nullptr) return nullptr;
  const Json* current = member(*balance, "current");
  if (current != nullptr && current->is_object()) return current;
  return member(*balance, "native");
}

// Tests from the least information to the most: no analysis, then an analysis without a balance
// object, then a balance whose verdict could not be read.
LimiterText no_verdict(const Json& analysis_info) {
  if (!analysis_info.is_object() || analysis_info.empty()) return kNeverChecked;
  const Json* balance = member(analysis_info, "balance");
  if (balance == nullptr || !balance->is_object()) return kNoBalance;
  return kPartsUnrated;
}

// Falls back to `no_verdict` when the limiter is missing or not a string. Past that test `block`
// cannot be null, because the limiter was found inside it.
std::pair<std::string, std::string> level_and_text(const Json& analysis_info) {
  const Json* block = limiter_block(analysis_info);
  const Json* limiter = block ? member(*block, "limiter") : nullptr;
  if (limiter == nullptr || !limiter->is_string()) {
    const LimiterText none = no_verdict(analysis_info);
    return {std::string(none.level), std::string(none.text)};
  }
  const std::string& word = limiter->get_ref<const std::string&>();
  if (word == "gpu") {
    const Json* render = member(*block, "render");
    // The resolution is only decoration in the sentence, so a missing one becomes a dash and the
    // verdict stands.
    const std::string shown = render && render->is_string() ? render->get<std::string>() : "–";
    return {
        "high",
        "Con tu procesador, tu tarjeta y tu resolución (" + shown +
            "), la tarjeta gráfica es la que limita tus FPS: un overclock automático suele dar alrededor de "
            "3–8 % más FPS."};
  }
  if (word == "balanced") return {std::string(kBalanced.level), std::string(kBalanced.text)};
  // Any other word lands here, not just one that names the processor.
  return {std::string(kProcessorBound.level), std::string(kProcessorBound.text)};
}

// Reads a milliwatt figure as whole watts: 320400 becomes 320. Missing, non-numeric, zero and
// negative figures count as unknown.
std::optional<double> watts(const Json& gpu_info, const char* key) {
  const Json* milliwatts = member(gpu_info, key);
  if (milliwatts == nullptr || !milliwatts->is_number() || milliwatts->get<double>() <= 0)
    return std::nullopt;
  const double value = base::round_half_away(milliwatts->get<double>() / 1000.0);
  // NaN and infinity both get past the `<= 0` test above, so they are stopped here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// An unknown figure is sent as null, which keeps it apart from a real 0; the percentage goes
// through here too.
Json watts_json(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

// Integer division drops the fraction: 319999 mW is shown as 319 W.
std::string whole_watts(std::uint32_t milliwatts) { return std::to_string(milliwatts / 1000); }

// The enforced limit, else the management limit.
std::optional<std::uint32_t> read_limit(const sys::Nvml& nvml) {
  std::uint32_t value = 0;
  // Entries of the function table can be null, so each is tested before its call; a failed call
  // falls through to the next source.
  if (nvml.entry.enforced_power_limit &&
      nvml.entry.enforced_power_limit(nvml.device, &value) == api::kSuccess) {
    return value;
  }
  if (nvml.entry.power_limit && nvml.entry.power_limit(nvml.device, &value) == api::kSuccess) return value;
  return std::nullopt;
}

// Subtracts the smaller from the larger, because an unsigned difference below zero would wrap to a
// huge number.
std::uint32_t distance(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

Json gpu_power_state(const Json& gpu_info, const Json& analysis_info, bool power_max_on) {
  const auto [level, text] = level_and_text(analysis_info);
  const std::optional<double> current = watts(gpu_info, "power_limit");
  const std::optional<double> factory = watts(gpu_info, "power_default");
  const std::optional<double> most = watts(gpu_info, "power_max");
  const std::optional<double> least = watts(gpu_info, "power_min");
  // An empty description means NVML gave nothing; the vendor then comes from the analysis, or
  // stays empty if that does not tell it.
  const bool nvidia = gpu_info.is_object() && !gpu_info.empty();
  std::string vendor = "nvidia";
  if (!nvidia) {
    const Json* told = member(analysis_info, "gpu_vendor");
    vendor = told && told->is_string() ? told->get<std::string>() : "";
  }
  const bool can_raise = nvidia && most && factory && *most >= kRaiseMargin * *factory;
  std::optional<double> extra;
  // A 320 W factory limit and a 400 W maximum give 25 %. The test above zero matters because
  // rounding can turn a tiny positive reading such as 400 mW into 0 W, which would then be the
  // divisor.
  if (most && factory && *factory > 0) extra = base::round_half_away((*most / *factory - 1.0) * 100.0);

  Json power = Json::object();
  power["current"] = watts_json(current);
  power["default"] = watts_json(factory);
  power["max"] = watts_json(most);
  power["min"] = watts_json(least);
  power["extra_pct"] = watts_json(extra);
  power["can_raise"] = can_raise;
  // `on` repeats the stored preference while `applied` compares the card's own figures, so the two
  // can differ.
  power["on"] = power_max_on;
  power["applied"] = current && most && *current >= *most - kAppliedSlackWatts;

  Json state = Json::object();
  state["vendor"] = vendor;
  state["level"] = level;
  state["text"] = text;
  state["warn"] = nullptr;
  state["power"] = std::move(power);
  const Json* max_clock = member(gpu_info, "max_clock");
  const Json* max_mem_clock = member(gpu_info, "max_mem_clock");
  state["max_clock"] = max_clock ? *max_clock : Json(nullptr);
  state["max_mem_clock"] = max_mem_clock ? *max_mem_clock : Json(nullptr);
  return state;
}

// Each check before `set_power_limit` returns without having changed the card. After the write,
// success depends on what the card reports back, not on the call's status alone.
PowerRestore restore_power_limit_on(const sys::Nvml& nvml, const Json& gpu_info,
                                    const std::function<void(std::chrono::milliseconds)>& wait) {
  if (!nvml.loaded || nvml.device == nullptr) return std::string("No hay tarjeta NVIDIA");
  const Json* factory_json = member(gpu_info, "power_default");
  // A negative, fractional or missing default is refused, and so is one beyond 32 bits, which the
  // cast below would silently cut down to a different limit.
  if (factory_json == nullptr || !factory_json->is_number_unsigned() ||
      factory_json->get<std::uint64_t>() > UINT32_MAX) {
    return std::string("El driver no informa el límite de potencia");
  }
  const auto factory = static_cast<std::uint32_t>(factory_json->get<std::uint64_t>());
  std::uint32_t least = 0;
  std::uint32_t most = 0;
  if (!nvml.entry.power_limit_constraints ||
      nvml.entry.power_limit_constraints(nvml.device, &least, &most) != api::kSuccess || most == 0) {
    return std::string("El driver no informa el rango de potencia");
  }
  // The range comes from the card at this moment, while the default comes from `gpu_info`; a
  // default outside the range is never sent.
  if (factory > most || factory < least) {
    return "Fuera del rango permitido (" + whole_watts(least) + "–" + whole_watts(most) + " W)";
  }
  if (!nvml.entry.set_power_limit) return std::string("El driver no permite cambiar el límite de potencia");
  const api::Status status = nvml.entry.set_power_limit(nvml.device, factory);
  if (status == kNoPermission) return std::string("Se necesita permiso de administrador");
  if (status == kNotSupported) {
    return std::string("El driver no permite cambiar el límite de potencia desde fuera en esta tarjeta");
  }
  if (status != api::kSuccess)
    return "NVML respondió con el código " + std::to_string(static_cast<std::int32_t>(status));
  // The first reading follows the write at once, so a card that settles immediately costs no wait.
  for (int attempt = 0; attempt < kVerifyAttempts; ++attempt) {
    const std::optional<std::uint32_t> limit = read_limit(nvml);
    // With a default of 320000 mW, a reading of 319500 passes and one of 318000 does not. The
    // default itself is returned, not the reading.
    if (limit && distance(*limit, factory) <= kVerifySlackMilliwatts) return factory;
    wait(kVerifyWait);
  }
  std::uint32_t last = 0;
  if (!nvml.entry.enforced_power_limit ||
      nvml.entry.enforced_power_limit(nvml.device, &last) != api::kSuccess)
    last = 0;
  return "El driver aceptó el cambio pero la tarjeta sigue en " + whole_watts(last) + " W";
}

Json gpu_power_action_reply(const Json& body, const std::function<void()>& forget_raised,
                            const std::function<PowerRestore()>& restore) {
  const Json* action = member(body, "action");
  // A body that is not an object, or an action that is not a string, becomes the empty word and
  // ends in the unknown-action reply.
  const std::string word = action && action->is_string() ? action->get<std::string>() : "";
  Json reply = Json::object();
  // Answered with an explanation and without calling either callback, so neither the card nor the
  // preferences change.
  if (word == "power_max") {
    reply["ok"] = false;
    reply["msg"] =
        "VQ Control ya no cambia el límite de potencia de la tarjeta; solo lo muestra. Si quieres subirlo, "
        "hazlo en "
        "la NVIDIA App o en MSI Afterburner.";
  } else if (word == "power_default") {
    // The mark is cleared before the restore is tried, and a failed restore does not set it again.
    forget_raised();
    const PowerRestore restored = restore();
    // The number alternative means success and carries milliwatts; the text alternative is the
    // reason, quoted in brackets in the failure message.
    if (const auto* milliwatts = std::get_if<std::uint32_t>(&restored)) {
      // The card is at its factory limit whether or not the preferences reached the disk: the program
      // never raises the limit, and start-up has already acted on a mark an earlier run left.
      reply["ok"] = true;
      reply["msg"] =
          fmt::format("Límite de potencia de vuelta al de fábrica ({} W).", whole_watts(*milliwatts));
    } else {
      reply["ok"] = false;
      reply["msg"] = "No se pudo cambiar ahora (" + std::get<std::string>(restored) +
                     "); al reiniciar el PC vuelve solo al de fábrica.";
    }
  } else {
    reply["ok"] = false;
    reply["msg"] = "Acción desconocida";
  }
  return reply;
}

}  // namespace vq::driver
